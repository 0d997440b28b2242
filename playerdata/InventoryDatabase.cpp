/*
 * Finds equipment rows in the in-memory tables, applies the main-item and best-item rules, and
 * turns the chosen row into a component or an item record. A read starts with a table lookup by
 * name and passes through RowsOf; for main items it ends in MainOf, which falls back to BestGear
 * or BestMinion. So a plain read can change data: it may mark a row in use or, through BestGear,
 * add one. The save must be loaded before the minion templates are refreshed, since the refresh
 * works on the loaded rows.
 */
#include "playerdata/InventoryDatabase.h"

#include <vector>

#include "engine/db/TableDatabase.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "foundation/ScreenNotices.h"
#include "tables/E_ArcherInventory.h"
#include "tables/E_ArmorInventory.h"
#include "tables/E_HelmetInventory.h"
#include "tables/E_OrbInventory.h"
#include "tables/E_WarriorInventory.h"
#include "tables/E_WeaponInventory.h"

std::unique_ptr<InventoryDatabase> InventoryDatabase::s_Instance;

namespace {

// The rows of a table in table order, as their row class.
template <class Row>
std::vector<Row*> RowsOf(engine::DbTable* table) {
    // The list is a snapshot of pointers to rows the table holds: a row added later is not in it.
    // A missing table gives an empty list, so callers can pass a failed lookup straight in, and
    // rows of another class are left out.
    std::vector<Row*> rows;
    if (!table) return rows;
    rows.reserve(table->Rows().size());
    for (engine::DbEntity* e : table->Rows())
        if (auto* r = dynamic_cast<Row*>(e)) rows.push_back(r);
    return rows;
}

// Highest grade, then highest level; the first in table order of equals.
template <class Row>
Row* BestOf(const std::vector<Row*>& rows) {
    // Stays null for an empty list. For (grade, level) rows (2, 10), (3, 1), (3, 5), (3, 5) the
    // choice moves to the second, then the third, and stays there: both comparisons are strict, so
    // an equal row never replaces an earlier one.
    Row* best = nullptr;
    for (Row* r : rows) {
        if (!best) {
            best = r;
            continue;
        }
        const int u = r->f_uniqueness(), bu = best->f_uniqueness();
        if (u > bu || (u == bu && r->f_level() > best->f_level())) best = r;
    }
    return best;
}

template <class Row>
Row* FirstInUse(const std::vector<Row*>& rows) {
    for (Row* r : rows)
        if (r->f_isUsing()) return r;
    return nullptr;
}

// The main-item rule over a table and its best-item rule.
template <class Row, class Best>
Row* MainOf(engine::DbTable* table, Best best) {
    // The best-item rule is passed as a callable so that it runs, and an empty gear table gets
    // repaired, only when no row is in use.
    if (Row* using_ = FirstInUse(RowsOf<Row>(table))) return using_;
    Row* row = best();
    // From now on FirstInUse finds this row, so a better item gained later does not take its place
    // by itself.
    if (row) row->f_isUsing(true);
    return row;
}

template <class Row>
bool AnyNew(engine::DbTable* table) {
    for (Row* r : RowsOf<Row>(table))
        if (r->f_isNew()) return true;
    return false;
}

template <class Item, class Row>
std::shared_ptr<Item> RecordOf(Row* row) {
    return row ? std::make_shared<Item>(row) : nullptr;
}

}  // namespace

InventoryDatabase::InventoryDatabase() {
    // A seed of its own from the clock: the choice of kind is not the engine's random stream.
    const double now = engine::Clock::UtcNow();
    // Whole milliseconds feed the seed, so 12.5 s gives 12500 before the mix, and two services
    // made within one second can still differ.
    random.Seed(static_cast<uint64_t>(now * 1000.0) ^ 0x5DEECE66Dull);
}

InventoryDatabase& InventoryDatabase::Instance() {
    if (!s_Instance) {
        s_Instance.reset(new InventoryDatabase());
        s_Instance->Initialize();
    }
    return *s_Instance;
}

void InventoryDatabase::ResetForTests() { s_Instance.reset(); }

void InventoryDatabase::Initialize() {
    Database::Initialize();
    UpdateAllMinionsPrefab();
}

// The upper bound is left out: NextKind(6) gives 0 to 5. The test source is a plain pointer and is
// not owned here.
int InventoryDatabase::NextKind(int n) { return m_KindSource ? m_KindSource->Range(0, n) : random.Range(0, n); }

// ---- tables ----

engine::DbTable* InventoryDatabase::LookUp(const char* name, bool logMiss) {
    engine::DbTable* table = engine::TableDatabase::Instance().TableByName(name);
    if (!table && logMiss) {
        const std::string line = std::string(name) + " DB에 없음";
        engine::Log::Error("{0}", line);
        ScreenNotices::CrashLog(line);
    }
    return table;
}

engine::DbTable* InventoryDatabase::WeaponTable() { return LookUp("WeaponInventory", true); }
engine::DbTable* InventoryDatabase::ArmorTable() { return LookUp("ArmorInventory", true); }
engine::DbTable* InventoryDatabase::HelmetTable() { return LookUp("HelmetInventory", true); }
engine::DbTable* InventoryDatabase::OrbTable() { return LookUp("OrbInventory", true); }
// Passing false keeps a missing minion table quiet here; BestMinion and RandomOwned log their own
// line when they end up without rows.
engine::DbTable* InventoryDatabase::WarriorTable() { return LookUp("WarriorInventory", false); }
engine::DbTable* InventoryDatabase::ArcherTable() { return LookUp("ArcherInventory", false); }

// ---- main and best items ----

E_WeaponInventory* InventoryDatabase::MainWeapon() {
    return MainOf<E_WeaponInventory>(WeaponTable(), [this] { return GetBestWeapon(); });
}
E_ArmorInventory* InventoryDatabase::MainArmor() {
    return MainOf<E_ArmorInventory>(ArmorTable(), [this] { return GetBestArmor(); });
}
E_HelmetInventory* InventoryDatabase::MainHelmet() {
    return MainOf<E_HelmetInventory>(HelmetTable(), [this] { return GetBestHelmet(); });
}
E_OrbInventory* InventoryDatabase::MainOrb() {
    return MainOf<E_OrbInventory>(OrbTable(), [this] { return GetBestOrb(); });
}
E_WarriorInventory* InventoryDatabase::MainWarrior() {
    return MainOf<E_WarriorInventory>(WarriorTable(), [this] { return GetBestWarrior(); });
}
E_ArcherInventory* InventoryDatabase::MainArcher() {
    return MainOf<E_ArcherInventory>(ArcherTable(), [this] { return GetBestArcher(); });
}

namespace {
// The best row of a gear table; an empty table is repaired first with a grade-2 grant.
template <class Row, class Table, class Grant>
Row* BestGear(Table table, Grant grant, const char* crashLine) {
    std::vector<Row*> rows = RowsOf<Row>(table());
    // A missing table also lands in the repair: the grant then creates nothing, the second read is
    // empty again and the result is null. The crash line and the toast come out either way.
    if (rows.empty()) {
        grant();
        ScreenNotices::CrashLog(crashLine);
        // The first list was taken before the grant, so the new row shows only after reading the
        // table again.
        rows = RowsOf<Row>(table());
        ScreenNotices::ShowToastWithLocalizedKey("UI_MAIN_EQUIP_ERROR", 4.f);
    }
    return BestOf(rows);
}

template <class Row>
Row* BestMinion(engine::DbTable* table, const char* kind) {
    std::vector<Row*> rows = RowsOf<Row>(table);
    // There is no repair for minions: their random draw only marks existing rows and cannot fill
    // an empty table.
    if (rows.empty()) {
        engine::Log::Error("{0}: no minion row to pick the best from", kind);
        return nullptr;
    }
    return BestOf(rows);
}
}  // namespace

E_WeaponInventory* InventoryDatabase::GetBestWeapon() {
    // The arguments fix the grade at exactly 2, with no grade roll. After the repair the new row
    // is the only candidate, so BestOf picks it.
    return BestGear<E_WeaponInventory>([this] { return WeaponTable(); }, [this] { GotchaRandomWeapon(2, true); },
                                       "weaponList.Count == 0. R등급 무기 지급");
}
E_ArmorInventory* InventoryDatabase::GetBestArmor() {
    return BestGear<E_ArmorInventory>([this] { return ArmorTable(); }, [this] { GotchaRandomArmor(2, true); },
                                      "GetBestArmor : itemList.Count == 0. R등급 무기 지급");
}
E_HelmetInventory* InventoryDatabase::GetBestHelmet() {
    return BestGear<E_HelmetInventory>([this] { return HelmetTable(); }, [this] { GotchaRandomHelmet(2, true); },
                                       "GetBestHelmet : itemList.Count == 0. R등급 무기 지급");
}
E_OrbInventory* InventoryDatabase::GetBestOrb() {
    return BestGear<E_OrbInventory>([this] { return OrbTable(); }, [this] { GotchaRandomOrb(2, true); },
                                    "GetBestOrb : itemList.Count == 0. R등급 무기 지급");
}
E_WarriorInventory* InventoryDatabase::GetBestWarrior() {
    return BestMinion<E_WarriorInventory>(WarriorTable(), "WarriorInventory");
}
E_ArcherInventory* InventoryDatabase::GetBestArcher() {
    return BestMinion<E_ArcherInventory>(ArcherTable(), "ArcherInventory");
}

// ---- conversions ----

Weapon* InventoryDatabase::ConvertEntityToWeapon(E_WeaponInventory* row) {
    if (!row) return nullptr;
    // The item exists only for this call; the returned component lives on the template and
    // outlives it. If the conversion yields null, the cast passes null on.
    EquipTileItemWeapon item(row);
    return dynamic_cast<Weapon*>(item.ConvertToEquip());
}
Armor* InventoryDatabase::ConvertEntityToArmor(E_ArmorInventory* row) {
    if (!row) return nullptr;
    EquipTileItemArmor item(row);
    return dynamic_cast<Armor*>(item.ConvertToEquip());
}
Helmet* InventoryDatabase::ConvertEntityToHelmet(E_HelmetInventory* row) {
    if (!row) return nullptr;
    EquipTileItemHelmet item(row);
    return dynamic_cast<Helmet*>(item.ConvertToEquip());
}
Orb* InventoryDatabase::ConvertEntityToOrb(E_OrbInventory* row) {
    if (!row) return nullptr;
    EquipTileItemOrb item(row);
    return dynamic_cast<Orb*>(item.ConvertToEquip());
}

// Goes through the main-item rule, so asking for the record can mark a row in use or add one, just
// as asking for the component can.
std::shared_ptr<EquipTileItemWeapon> InventoryDatabase::ReadMainWeaponItem() {
    return RecordOf<EquipTileItemWeapon>(MainWeapon());
}
std::shared_ptr<EquipTileItemArmor> InventoryDatabase::ReadMainArmorItem() {
    return RecordOf<EquipTileItemArmor>(MainArmor());
}
std::shared_ptr<EquipTileItemHelmet> InventoryDatabase::ReadMainHelmetItem() {
    return RecordOf<EquipTileItemHelmet>(MainHelmet());
}
std::shared_ptr<EquipTileItemOrb> InventoryDatabase::ReadMainOrbItem() { return RecordOf<EquipTileItemOrb>(MainOrb()); }
std::shared_ptr<EquipTileItemWarrior> InventoryDatabase::ReadMainWarrior() {
    return RecordOf<EquipTileItemWarrior>(MainWarrior());
}
std::shared_ptr<EquipTileItemArcher> InventoryDatabase::ReadMainArcher() {
    return RecordOf<EquipTileItemArcher>(MainArcher());
}

// ---- minions for battle ----

namespace {
template <class Item, class Row>
std::shared_ptr<Item> RandomOwned(engine::DbTable* table, const char* kind) {
    std::vector<Row*> owned;
    for (Row* r : RowsOf<Row>(table))
        if (r->f_isHaving()) owned.push_back(r);
    if (owned.empty()) {
        engine::Log::Error("{0}: the player owns no minion of this kind to draw", kind);
        return nullptr;
    }
    // With three owned minions the index is 0, 1 or 2.
    const int i = engine::Random::Range(0, static_cast<int>(owned.size()));
    return std::make_shared<Item>(owned[static_cast<size_t>(i)]);
}

// Takes the first row with that id, owned or not; an unknown id gives null without a log line.
template <class Item, class Row>
std::shared_ptr<Item> ById(engine::DbTable* table, const std::string& id) {
    for (Row* r : RowsOf<Row>(table))
        if (r->IdText() == id) return std::make_shared<Item>(r);
    return nullptr;
}
}  // namespace

std::shared_ptr<EquipTileItemWarrior> InventoryDatabase::ReadRandomWarrior() {
    return RandomOwned<EquipTileItemWarrior, E_WarriorInventory>(WarriorTable(), "ReadRandomWarrior");
}
std::shared_ptr<EquipTileItemArcher> InventoryDatabase::ReadRandomArcher() {
    return RandomOwned<EquipTileItemArcher, E_ArcherInventory>(ArcherTable(), "ReadRandomArcher");
}
std::shared_ptr<EquipTileItemWarrior> InventoryDatabase::ReadWarriorById(const std::string& minionId) {
    return ById<EquipTileItemWarrior, E_WarriorInventory>(WarriorTable(), minionId);
}
std::shared_ptr<EquipTileItemArcher> InventoryDatabase::ReadArcherById(const std::string& minionId) {
    return ById<EquipTileItemArcher, E_ArcherInventory>(ArcherTable(), minionId);
}

// ---- new marks ----

bool InventoryDatabase::IsWeaponHavingNew() {
    engine::DbTable* table = WeaponTable();
    // LookUp has already logged the missing table by name; this adds a second crash-report line.
    // The helmet, orb and minion checks below rely on AnyNew giving false for a null table.
    if (!table) {
        ScreenNotices::CrashLog("WeaponTable is null");
        return false;
    }
    return AnyNew<E_WeaponInventory>(table);
}
bool InventoryDatabase::IsArmorHavingNew() {
    engine::DbTable* table = ArmorTable();
    if (!table) {
        ScreenNotices::CrashLog("ArmorTable is null");
        return false;
    }
    return AnyNew<E_ArmorInventory>(table);
}
bool InventoryDatabase::IsHelmetHavingNew() { return AnyNew<E_HelmetInventory>(HelmetTable()); }
bool InventoryDatabase::IsOrbHavingNew() { return AnyNew<E_OrbInventory>(OrbTable()); }
bool InventoryDatabase::IsWarriorHavingNew() { return AnyNew<E_WarriorInventory>(WarriorTable()); }
bool InventoryDatabase::IsArcherHavingNew() { return AnyNew<E_ArcherInventory>(ArcherTable()); }

// ---- integrity and minion templates ----

void InventoryDatabase::CheckIntegrity() {
    // Only the side effects count here: each call may mark a row in use, and the four gear calls
    // may also add one.
    ConvertEntityToWeapon(MainWeapon());
    ConvertEntityToArmor(MainArmor());
    ConvertEntityToHelmet(MainHelmet());
    ConvertEntityToOrb(MainOrb());
    ReadMainWarrior();
    ReadMainArcher();
}

void InventoryDatabase::UpdateAllMinionsPrefab() {
    // The returned component is not needed, as the conversion itself does the work. Gear rows
    // added by a repair on the way do not touch the minion list being walked.
    for (E_WarriorInventory* row : RowsOf<E_WarriorInventory>(WarriorTable())) {
        EquipTileItemWarrior item(row);
        item.ConvertToEquip();
    }
    for (E_ArcherInventory* row : RowsOf<E_ArcherInventory>(ArcherTable())) {
        EquipTileItemArcher item(row);
        item.ConvertToEquip();
    }
}
