/*
 * Carries item records between the inventory tables and the lists shown on screen. Reading walks a
 * table's rows and builds one record per row; writing goes the other way, finding the row by id
 * first and the list entry second. The two halves are independent, so a missing row does not stop
 * the list from being updated, and the table can be used before Initialize has made the list.
 */
#include "playerdata/equipment/InventoryDataSource.h"

#include <optional>

#include <vector>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"
#include "tables/E_ArcherInventory.h"
#include "tables/E_ArmorInventory.h"
#include "tables/E_HelmetInventory.h"
#include "tables/E_OrbInventory.h"
#include "tables/E_WarriorInventory.h"
#include "tables/E_WeaponInventory.h"

namespace {
// Gathers the row pointers before the callers build records from them. A missing table gives an
// empty result, and entities of another class are skipped.
template <class Row>
std::vector<Row*> RowsOf(engine::DbTable* table) {
    std::vector<Row*> rows;
    if (!table) return rows;
    for (engine::DbEntity* e : table->Rows())
        if (auto* r = dynamic_cast<Row*>(e)) rows.push_back(r);
    return rows;
}
}  // namespace

template <class T, class Row>
engine::DbTable* DataSource<T, Row>::DBTable() const {
    return engine::TableDatabase::Instance().TableByName(TableName());
}

template <class T, class Row>
void DataSource<T, Row>::Initialize() {
    // The list object is made once and refilled later, so whoever holds Items() keeps seeing the
    // current contents.
    if (!m_DataSource) m_DataSource = std::make_shared<List>();
    m_DataSource->BeginUpdate();
    m_DataSource->Clear();
    for (Row* row : RowsOf<Row>(DBTable())) m_DataSource->Add(CreateItem(row));
    m_DataSource->EndUpdate();
}

template <class T, class Row>
std::shared_ptr<EquipItemList> DataSource<T, Row>::Get() {
    // Copying entry by entry turns each pointer to T into a pointer to the base record; the list
    // types themselves do not convert. Before Initialize the result is an empty list, not null.
    std::vector<std::shared_ptr<EquipTileItem>> items;
    if (m_DataSource)
        for (const auto& item : *m_DataSource) items.push_back(item);
    return std::make_shared<EquipItemList>(std::move(items));
}

template <class T, class Row>
std::shared_ptr<EquipTileItem> DataSource<T, Row>::GetUsingItem() {
    // The record is built anew and is not the object in m_DataSource, so changes made to it reach
    // the list only through UpdateEntity.
    for (Row* row : RowsOf<Row>(DBTable()))
        if (row->f_isUsing()) return CreateItem(row);
    return nullptr;
}

template <class T, class Row>
template <class Keep>
std::shared_ptr<EquipItemList> DataSource<T, Row>::BuildList(Keep keep) const {
    std::vector<std::shared_ptr<EquipTileItem>> items;
    // A record is built for every row, kept or not (building one writes its level back).
    for (Row* row : RowsOf<Row>(DBTable())) {
        std::shared_ptr<T> item = CreateItem(row);
        // The filter needs the finished record, because the id, prefab and grade it tests are
        // filled in while the record is built.
        if (keep(*item)) items.push_back(std::move(item));
    }
    return std::make_shared<EquipItemList>(std::move(items));
}

template <class T, class Row>
std::shared_ptr<EquipItemList> DataSource<T, Row>::GetWithout(const EquipTileItem& target) {
    const std::string id = target.Id;
    return BuildList([&id](const T& item) { return item.Id != id && !item.IsUsing; });
}

template <class T, class Row>
std::shared_ptr<EquipItemList> DataSource<T, Row>::GetUpgradeMergedItem(const EquipTileItem& target,
                                                                        bool withSelected) {
    // withSelected lifts only the id test. For an idle target A of grade 1, with idle B of the
    // same prefab and grade and idle C of grade 2, the list holds B alone, or A and B with
    // withSelected. A target in use stays out either way.
    const std::string id = target.Id;
    engine::SceneObject* prefab = target.Prefab.Get();
    const int grade = target.Uniqueness;
    return BuildList([&](const T& item) {
        return (withSelected || item.Id != id) && !item.IsUsing && item.Prefab.Get() == prefab &&
               item.Uniqueness == grade;
    });
}

template <class T, class Row>
void DataSource<T, Row>::Remove(const EquipTileItem& target) {
    // Rows are collected first and deleted after the loop, so the table does not change while it
    // is being walked. An id that cannot be parsed matches no row, but the list is still searched.
    std::vector<engine::DbEntity*> doomed;
    // The id is read once; rows are compared by their id, not by writing each one out as text.
    const std::optional<engine::EntityId> wanted = engine::EntityId::TryFromText(target.Id);
    if (engine::DbTable* table = DBTable(); table && wanted)
        for (engine::DbEntity* e : table->Rows())
            if (e->Id() == *wanted)
                if (auto* row = dynamic_cast<Row*>(e); row && !row->f_isUsing()) doomed.push_back(row);
    // A copy of the id: the target may be one of the records dropped below.
    const std::string id = target.Id;
    if (!doomed.empty()) doomed.front()->Table().Delete(doomed);
    if (!m_DataSource) return;
    m_DataSource->BeginUpdate();
    // Walking backwards keeps the indexes valid: removing entry 2 of 4 shifts only entry 3, which
    // was already visited. Every entry with the id goes, and an empty list ends the loop at once.
    for (size_t i = m_DataSource->size(); i-- > 0;)
        if ((*m_DataSource)[i]->Id == id) m_DataSource->RemoveAt(i);
    m_DataSource->EndUpdate();
}

template <class T, class Row>
void DataSource<T, Row>::UpdateEntity(const EquipTileItem& record) {
    // The cast comes before any write, so a record of the wrong kind leaves both row and list
    // untouched.
    const auto* item = dynamic_cast<const T*>(&record);
    if (!item) {
        engine::Log::Error("{0}: UpdateEntity with a record of another kind ({1})", TableName(), record.Name);
        return;
    }
    Row* found = nullptr;
    const std::optional<engine::EntityId> wanted = engine::EntityId::TryFromText(item->Id);
    if (engine::DbTable* table = DBTable(); table && wanted)
        for (engine::DbEntity* e : table->Rows())
            if (e->Id() == *wanted) {
                found = dynamic_cast<Row*>(e);
                if (found) break;
            }
    if (found) {
        // The record's values overwrite the row's as they stand; the level is not worked out again
        // from the experience here.
        found->f_level(item->Level);
        found->f_uniqueness(item->Uniqueness);
        found->f_isUsing(item->IsUsing);
        found->f_exp(item->Exp);
        found->f_isNew(item->IsNew);
        WriteKindColumns(*found, *item);
    } else {
        engine::Log::Error("{0}", std::string(TableName()) + " Table에서 " + item->Name + "에 해당하는 값을 찾을 수 없음");
    }
    if (m_DataSource)
        for (size_t i = 0; i < m_DataSource->size(); ++i) {
            const std::shared_ptr<T>& entry = (*m_DataSource)[i];
            if (entry->Id != item->Id) continue;
            // When the caller passes the list's own record there is nothing to copy. Otherwise the
            // values go into the existing entry, so lists handed out by Get, which share that
            // object, show them too.
            if (entry.get() != item) entry->Copy(*item);
            // Same record object again: the list reports the change to its views.
            m_DataSource->Set(i, entry);
            // Only the first entry with the id is updated, and returning here skips the error
            // below.
            return;
        }
    // Reached when no entry has the id, and also when the list has not been made yet.
    engine::Log::Error("{0}", std::string(ListLogPrefix()) + item->Name + "에 해당하는 값을 찾을 수 없음");
}

// ---- the six kinds ----

void WeaponInventoryDataSource::WriteKindColumns(E_WeaponInventory& row, const EquipTileItemWeapon& item) const {
    // Critical damage and attack range are not written: they never change after creation.
    row.f_element(Equip::ToKey(item.Element));
    row.f_damage(item.m_Damage);
    row.f_criticalProb(item.m_CriticalProb);
    row.f_attackSpeed(item.m_AttackSpeed);
    row.f_special(item.Special);
}

void ArmorInventoryDataSource::WriteKindColumns(E_ArmorInventory& row, const EquipTileItemArmor& item) const {
    row.f_special(item.Special);
    row.f_health(item.m_Health);
    row.f_meleeDefense(item.m_MeleeDefense);
    row.f_ldDefense(item.m_LdDefense);
}

void HelmetInventoryDataSource::WriteKindColumns(E_HelmetInventory& row, const EquipTileItemHelmet& item) const {
    row.f_special(item.Special);
    row.f_property(item.m_Property);
}

void OrbInventoryDataSource::WriteKindColumns(E_OrbInventory& row, const EquipTileItemOrb& item) const {
    // The element is stored as its key text from Equip::ToKey, as it is for weapons.
    row.f_element(Equip::ToKey(item.Element));
    row.f_special(item.Special);
}

void WarriorInventoryDataSource::WriteKindColumns(E_WarriorInventory& row, const EquipTileItemWarrior& item) const {
    // Only the two ratios are written; the record's critical chance and attack speed do not go
    // back to the row from here.
    row.f_damageRatio(item.m_DamageRatio);
    row.f_healthRatio(item.m_HealthRatio);
}

void ArcherInventoryDataSource::WriteKindColumns(E_ArcherInventory& row, const EquipTileItemArcher& item) const {
    row.f_damageRatio(item.m_DamageRatio);
    row.f_healthRatio(item.m_HealthRatio);
}

// The template bodies live in this source file, so each kind must be instantiated here for other
// files to link against it. A new kind needs its own line.
template class DataSource<EquipTileItemWeapon, E_WeaponInventory>;
template class DataSource<EquipTileItemArmor, E_ArmorInventory>;
template class DataSource<EquipTileItemHelmet, E_HelmetInventory>;
template class DataSource<EquipTileItemOrb, E_OrbInventory>;
template class DataSource<EquipTileItemWarrior, E_WarriorInventory>;
template class DataSource<EquipTileItemArcher, E_ArcherInventory>;
