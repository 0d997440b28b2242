#pragma once
// What every item kind does with its inventory row when the record is built: the template
// through the row's "template" relation, the identity from the template, and the experience
// that decides the level (written back into the row).
#include <string>

#include "engine/db/Entity.h"
#include "engine/platform/Log.h"
#include "playerdata/equipment/EquipTileItem.h"

namespace item_rows {

// The template row of `row`, or none (logged) when the row is missing or has no template.
template <class Tmpl, class Row>
Tmpl* TemplateOf(Row* row, const char* table) {
    if (!row) {
        engine::Log::Error("{0}: an item record was asked for without a row", table);
        return nullptr;
    }
    auto* tpl = dynamic_cast<Tmpl*>(row->GetRelation("template"));
    if (!tpl) engine::Log::Error("{0} row {1} has no template", table, row->IdText());
    return tpl;
}

inline void ReadIdentity(EquipTileItem& item, const engine::DbEntity& row, const std::string& name,
                         const engine::TemplateRef& prefab, const engine::PictureRef& icon) {
    item.Id = row.IdText();
    item.Name = name;
    item.Prefab = prefab.Resolve();
    item.Icon = icon.name;
}

// What every kind's row holds alike: the identity (from the template when there is one, else
// the row's id alone), level, grade and the in-use and new marks.
template <class Row, class Tmpl>
void ReadCommon(EquipTileItem& item, const Row& row, const Tmpl* tpl) {
    if (tpl) ReadIdentity(item, row, tpl->f_name(), tpl->f_prefab(), tpl->f_icon());
    else item.Id = row.IdText();
    item.Level = row.f_level();
    item.Uniqueness = row.f_uniqueness();
    item.IsUsing = row.f_isUsing();
    item.IsNew = row.f_isNew();
}

// Experience from the row; the level follows from it and goes back into the row.
template <class Row>
void ReadExp(EquipTileItem& item, Row& row) {
    item.Exp = row.f_exp();
    item.Level = item.LevelFromExp(item.Exp);
    row.f_level(item.Level);
}

// The last step of every kind's reading: the grade's tables, then the experience on them.
template <class Row>
void ReadCurve(EquipTileItem& item, Row& row) {
    item.InitLevelUpTotalExp(item.Uniqueness);
    ReadExp(item, row);
}

}  // namespace item_rows
