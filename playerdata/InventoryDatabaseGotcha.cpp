// Random equipment creation of the inventory service. Draw order (the tests pin it): template
// index, grade roll (unless fixed), the stat spreads in column order, the special-property
// count, then its picks and values. Minions: grade first, then the template of that grade.
#include <vector>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/equipment/EquipSpecialProperty.h"
#include "playerdata/equipment/EquipUtil.h"
#include "tables/E_ArcherInventory.h"
#include "tables/E_ArcherTemplate.h"
#include "tables/E_ArmorInventory.h"
#include "tables/E_ArmorTemplate.h"
#include "tables/E_HelmetInventory.h"
#include "tables/E_HelmetTemplate.h"
#include "tables/E_OrbInventory.h"
#include "tables/E_OrbTemplate.h"
#include "tables/E_WarriorInventory.h"
#include "tables/E_WarriorTemplate.h"
#include "tables/E_WeaponInventory.h"
#include "tables/E_WeaponTemplate.h"

namespace {

// A fixed grade skips the roll, so it uses up no random number. Otherwise minUniq is a floor: with
// minUniq 2, a roll of 1 gives 2 and a roll of 3 gives 3.
int Grade(int minUniq, bool fixedUniquness) {
    if (fixedUniquness) return minUniq;
    const int roll = EquipUtil::GetRandomUniqueness();
    return roll > minUniq ? roll : minUniq;
}

template <class Row>
std::vector<Row*> RowsOf(const char* tableName) {
    // A missing table gives an empty list without a log line; DrawTemplate or DrawMinion then
    // reports that it has nothing to draw from.
    std::vector<Row*> rows;
    if (engine::DbTable* table = engine::TableDatabase::Instance().TableByName(tableName))
        for (engine::DbEntity* e : table->Rows())
            if (auto* r = dynamic_cast<Row*>(e)) rows.push_back(r);
    return rows;
}

// A template among all but the last one of `templates` (index range (0, n - 1), max excluded;
// with a single template that one).
template <class Tmpl>
Tmpl* DrawTemplate(const std::vector<Tmpl*>& templates, const char* tableName) {
    if (templates.empty()) {
        engine::Log::Error("{0} has no template row to create an item from", tableName);
        return nullptr;
    }
    // With five templates this is Range(0, 4), so indexes 0 to 3 can come up. Row order matters: a
    // template appended at the end makes the one before it drawable and is itself left out.
    const int i = engine::Random::Range(0, static_cast<int>(templates.size()) - 1);
    return templates[static_cast<size_t>(i)];
}

// Least and greatest number of special properties by grade; any other grade counts as 0.
struct Counts {
    int min, max;
};
// A grade-2 item asks for one or two properties, grade 3 for exactly two, and a grade outside 1 to
// 3 for none.
Counts GearCounts(int g) {
    switch (g) {
        case 1: return {0, 1};
        case 2: return {1, 2};
        case 3: return {2, 2};
        default: return {0, 0};
    }
}
// Both bounds are one above those of GearCounts at every grade, so even an unlisted grade asks for
// one property.
Counts RingCounts(int g) {
    switch (g) {
        case 1: return {1, 2};
        case 2: return {2, 3};
        case 3: return {3, 3};
        default: return {1, 1};
    }
}

// The rows of a new item: appended at the end of the inventory, named like its template.
template <class Row, class Tmpl>
Row* NewRow(engine::DbTable* table, Tmpl* tpl, int grade) {
    // The table holds the row from here on, so it is already part of the inventory while its
    // fields are still being filled. Callers therefore check the template and the table before
    // calling NewRow.
    Row* row = new Row(table);
    row->f_name(tpl->f_name());
    row->f_template(tpl);
    row->f_level(1);
    row->f_exp(0);
    row->f_uniqueness(grade);
    return row;
}

}  // namespace

std::string InventoryDatabase::GetWeaponSpecialProperty(E_WeaponInventory*, int uniqueness) {
    // The grade alone sets the bounds; the keys are chosen first and get their values in a second
    // step. If no keys come back, the text is empty and the item is still created.
    const Counts c = GearCounts(uniqueness);
    auto keys = EquipSpecialProperty::GetWeaponSpecialProperty(c.min, c.max);
    return keys ? EquipSpecialProperty::AssignValuesToWeaponSpecialProperty(*keys) : std::string();
}

std::string InventoryDatabase::GetArmorSpecialProperty(E_ArmorInventory*, int uniqueness) {
    const Counts c = GearCounts(uniqueness);
    auto keys = EquipSpecialProperty::GetArmorSpecialProperty(c.min, c.max);
    return keys ? EquipSpecialProperty::AssignValuesToArmorSpecialProperty(*keys) : std::string();
}

std::string InventoryDatabase::GetRingSpecialProperty(E_HelmetInventory*, int uniqueness) {
    const Counts c = RingCounts(uniqueness);
    auto keys = EquipSpecialProperty::GetRingSpecialProperty(c.min, c.max);
    return keys ? EquipSpecialProperty::AssignValuesToRingSpecialProperty(*keys) : std::string();
}

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomEquip(int minUniq, bool fixedUniquness) {
    // The number is cast straight to the kind, so this relies on the six enumerators having the
    // values 0 to 5. It comes from NextKind, apart from the engine's random stream that later
    // picks the template.
    switch (static_cast<Equip::Type>(NextKind(6))) {
        case Equip::Type::WEAPON: return GotchaRandomWeapon(minUniq, fixedUniquness);
        case Equip::Type::ARMOR: return GotchaRandomArmor(minUniq, fixedUniquness);
        case Equip::Type::HELMET: return GotchaRandomHelmet(minUniq, fixedUniquness);
        case Equip::Type::ORB: return GotchaRandomOrb(minUniq, fixedUniquness);
        case Equip::Type::WARRIOR: return GotchaRandomWarrior(minUniq, fixedUniquness);
        case Equip::Type::ARCHER: return GotchaRandomArcher(minUniq, fixedUniquness);
    }
    return nullptr;
}

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomEquipWithoutMinion(int minUniq, bool fixedUniquness) {
    // Relies on weapon, armour and helmet lying within 0 to 3; the default branch turns the number
    // left over into an orb.
    switch (static_cast<Equip::Type>(NextKind(4))) {
        case Equip::Type::WEAPON: return GotchaRandomWeapon(minUniq, fixedUniquness);
        case Equip::Type::ARMOR: return GotchaRandomArmor(minUniq, fixedUniquness);
        case Equip::Type::HELMET: return GotchaRandomHelmet(minUniq, fixedUniquness);
        default: return GotchaRandomOrb(minUniq, fixedUniquness);
    }
}

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomMinion(int minUniq, bool fixedUniquness) {
    // 0 gives a warrior and 1 an archer.
    return NextKind(2) == 0 ? GotchaRandomWarrior(minUniq, fixedUniquness) : GotchaRandomArcher(minUniq, fixedUniquness);
}

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomWeapon(int minUniq, bool fixedUniquness) {
    engine::DbTable* inventory = WeaponTable();
    auto* tpl = DrawTemplate(RowsOf<E_WeaponTemplate>("WeaponTemplate"), "WeaponTemplate");
    // Checked before NewRow, so a failure adds no row. The template index has already been drawn
    // by then, even when only the inventory is missing.
    if (!tpl || !inventory) return nullptr;
    const int g = Grade(minUniq, fixedUniquness);
    auto* row = NewRow<E_WeaponInventory>(inventory, tpl, g);
    // Damage is stored as a whole number: the spread is taken on a float and the cast cuts the
    // fraction, so 57.9 becomes 57.
    row->f_damage(static_cast<int>(EquipUtil::GetDistributedValue(static_cast<float>(tpl->f_damage()))));
    row->f_criticalProb(EquipUtil::GetDistributedValue(tpl->f_criticalProb()));
    row->f_criticalDamageRatio(EquipUtil::GetDistributedValue(tpl->f_criticalDamageRatio()));
    row->f_attackSpeed(EquipUtil::GetDistributedValue(tpl->f_attackSpeed()));
    // Range and element are copied unchanged and use no random number, so they do not shift the
    // draw order.
    row->f_attackRange(tpl->f_attackRange());
    row->f_element(tpl->f_element());
    row->f_special(GetWeaponSpecialProperty(row, g));
    row->f_isNew(true);
    return std::make_shared<EquipTileItemWeapon>(row);
}

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomArmor(int minUniq, bool fixedUniquness) {
    engine::DbTable* inventory = ArmorTable();
    auto* tpl = DrawTemplate(RowsOf<E_ArmorTemplate>("ArmorTemplate"), "ArmorTemplate");
    if (!tpl || !inventory) return nullptr;
    const int g = Grade(minUniq, fixedUniquness);
    auto* row = NewRow<E_ArmorInventory>(inventory, tpl, g);
    // Three spreads in this order, then the special text; swapping lines changes which random
    // number each stat gets from the same seed.
    row->f_health(EquipUtil::GetDistributedValue(tpl->f_health()));
    row->f_meleeDefense(EquipUtil::GetDistributedValue(tpl->f_meleeDefense()));
    row->f_ldDefense(EquipUtil::GetDistributedValue(tpl->f_ldDefense()));
    row->f_special(GetArmorSpecialProperty(row, g));
    row->f_isNew(true);
    return std::make_shared<EquipTileItemArmor>(row);
}

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomHelmet(int minUniq, bool fixedUniquness) {
    engine::DbTable* inventory = HelmetTable();
    auto* tpl = DrawTemplate(RowsOf<E_HelmetTemplate>("HelmetTemplate"), "HelmetTemplate");
    if (!tpl || !inventory) return nullptr;
    const int g = Grade(minUniq, fixedUniquness);
    auto* row = NewRow<E_HelmetInventory>(inventory, tpl, g);
    // A helmet has no spread stats: after template and grade, the property text is the only thing
    // drawn.
    row->f_property(GetRingSpecialProperty(row, g));
    row->f_isNew(true);
    return std::make_shared<EquipTileItemHelmet>(row);
}

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomOrb(int minUniq, bool fixedUniquness) {
    engine::DbTable* inventory = OrbTable();
    // Inactive templates are removed before the draw, so the one left out is the last active
    // template. With rows 1, 3 and 4 of four active, only 1 and 3 can come up.
    std::vector<E_OrbTemplate*> active;
    for (E_OrbTemplate* t : RowsOf<E_OrbTemplate>("OrbTemplate"))
        if (t->f_isActivate()) active.push_back(t);
    auto* tpl = DrawTemplate(active, "OrbTemplate (active)");
    if (!tpl || !inventory) return nullptr;
    const int g = Grade(minUniq, fixedUniquness);
    auto* row = NewRow<E_OrbInventory>(inventory, tpl, g);
    row->f_element(tpl->f_element());
    row->f_isNew(true);
    return std::make_shared<EquipTileItemOrb>(row);
}

namespace {
// A minion of the rolled grade: its existing inventory row (named like the template) is marked
// new; nothing is created and the owned flag is left alone.
template <class Item, class Row, class Tmpl>
std::shared_ptr<EquipTileItem> DrawMinion(engine::DbTable* inventory, const char* templateTable, int minUniq,
                                          bool fixedUniquness) {
    // The grade is needed first, because it decides which templates are candidates; no other grade
    // is tried if that list is empty.
    const int g = Grade(minUniq, fixedUniquness);
    std::vector<Tmpl*> ofGrade;
    for (Tmpl* t : RowsOf<Tmpl>(templateTable))
        if (t->f_uniqueness() == g) ofGrade.push_back(t);
    if (ofGrade.empty()) {
        engine::Log::Error("{0} has no template of grade {1}", templateTable, g);
        return nullptr;
    }
    // Here the full size is the bound, so three candidates give index 0, 1 or 2 and the last one
    // can be drawn, unlike in DrawTemplate.
    Tmpl* tpl = ofGrade[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ofGrade.size())))];
    if (inventory)
        for (engine::DbEntity* e : inventory->Rows()) {
            auto* row = dynamic_cast<Row*>(e);
            // The name is the only link used between template and inventory row, so both tables
            // must spell it alike; the first match wins.
            if (!row || row->f_name() != tpl->f_name()) continue;
            row->f_isNew(true);
            return std::make_shared<Item>(row);
        }
    // Also reached when the inventory table is missing, which WarriorTable and ArcherTable do not
    // log.
    engine::Log::Error("{0}: no inventory row named {1}", templateTable, tpl->f_name());
    return nullptr;
}
}  // namespace

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomWarrior(int minUniq, bool fixedUniquness) {
    return DrawMinion<EquipTileItemWarrior, E_WarriorInventory, E_WarriorTemplate>(WarriorTable(), "WarriorTemplate",
                                                                                  minUniq, fixedUniquness);
}

std::shared_ptr<EquipTileItem> InventoryDatabase::GotchaRandomArcher(int minUniq, bool fixedUniquness) {
    return DrawMinion<EquipTileItemArcher, E_ArcherInventory, E_ArcherTemplate>(ArcherTable(), "ArcherTemplate",
                                                                               minUniq, fixedUniquness);
}
