#pragma once
// The one service over the six equipment inventories (weapon, armour, helmet, orb, warrior,
// archer). It picks the main (equipped) item of each kind, falling back to the best item, which
// it then marks in use; repairs an empty weapon, armour, helmet or orb table by granting a
// grade-2 item (crash-report line, toast); hands the main items to battle as filled equipment
// components and to the screens as item records; picks the minions battle spawns; answers
// whether a kind holds new items; and creates random equipment.
//
// Ties go to table order: the first row in use is the main one, and of equal grade and level
// the earlier row is the best. Nothing here saves; callers save the database when they want
// their changes kept. Every item record returned is new and belongs to the caller; every
// component returned is the one on the item's template, shared by all items of the template.
#include <memory>
#include <string>

#include "engine/db/Table.h"
#include "engine/platform/Random.h"
#include "playerdata/Database.h"
#include "playerdata/equipment/Equip.h"
#include "playerdata/equipment/EquipTileItem.h"
#include "playerdata/equipment/EquipTileItemGear.h"
#include "playerdata/equipment/EquipTileItemMinion.h"

class E_WeaponInventory;
class E_ArmorInventory;
class E_HelmetInventory;
class E_OrbInventory;
class E_WarriorInventory;
class E_ArcherInventory;

class InventoryDatabase : public Database {
public:
    // Made on first use and stored before Initialize runs: Initialize reaches Instance again
    // through the minion stat formulas and must find this same service.
    static InventoryDatabase& Instance();

    // Base load, then UpdateAllMinionsPrefab (which reads the main weapon, armour and helmet,
    // so an empty one of those tables is repaired right here).
    void Initialize() override;

    // ---- tables, looked up by name on every read ----
    // A missing weapon, armour, helmet or orb table is logged (developer and crash-report log)
    // as "<name> DB에 없음"; a missing minion table is not.
    engine::DbTable* WeaponTable();
    engine::DbTable* ArmorTable();
    engine::DbTable* HelmetTable();
    engine::DbTable* OrbTable();
    engine::DbTable* WarriorTable();
    engine::DbTable* ArcherTable();

    // ---- main item: the first row in use, else the best one, marked in use (in memory) ----
    E_WeaponInventory* MainWeapon();
    E_ArmorInventory* MainArmor();
    E_HelmetInventory* MainHelmet();
    E_OrbInventory* MainOrb();
    E_WarriorInventory* MainWarrior();
    E_ArcherInventory* MainArcher();

    // ---- best item: highest grade, then highest level, then table order ----
    // An empty weapon, armour, helmet or orb table first gets a grade-2 item, a crash-report
    // line and the toast "UI_MAIN_EQUIP_ERROR" (4 s). An empty minion table gives none (logged).
    E_WeaponInventory* GetBestWeapon();
    E_ArmorInventory* GetBestArmor();
    E_HelmetInventory* GetBestHelmet();
    E_OrbInventory* GetBestOrb();
    E_WarriorInventory* GetBestWarrior();
    E_ArcherInventory* GetBestArcher();

    // ---- components for battle (none when the row or its template's component is missing) ----
    Weapon* ConvertEntityToWeapon(E_WeaponInventory* row);
    Armor* ConvertEntityToArmor(E_ArmorInventory* row);
    Helmet* ConvertEntityToHelmet(E_HelmetInventory* row);
    Orb* ConvertEntityToOrb(E_OrbInventory* row);
    Weapon* ReadMainWeapon() { return ConvertEntityToWeapon(MainWeapon()); }
    Armor* ReadMainArmor() { return ConvertEntityToArmor(MainArmor()); }
    Helmet* ReadMainHelmet() { return ConvertEntityToHelmet(MainHelmet()); }
    Orb* ReadMainOrb() { return ConvertEntityToOrb(MainOrb()); }

    // ---- item records of the main rows ----
    std::shared_ptr<EquipTileItemWeapon> ReadMainWeaponItem();
    std::shared_ptr<EquipTileItemArmor> ReadMainArmorItem();
    std::shared_ptr<EquipTileItemHelmet> ReadMainHelmetItem();
    std::shared_ptr<EquipTileItemOrb> ReadMainOrbItem();
    std::shared_ptr<EquipTileItemWarrior> ReadMainWarrior();
    std::shared_ptr<EquipTileItemArcher> ReadMainArcher();

    // ---- minions for battle ----
    // A uniformly drawn owned minion (engine random source); none (logged) when none is owned.
    std::shared_ptr<EquipTileItemWarrior> ReadRandomWarrior();
    std::shared_ptr<EquipTileItemArcher> ReadRandomArcher();
    // The row whose 22-character id text is `minionId`, or none.
    std::shared_ptr<EquipTileItemWarrior> ReadWarriorById(const std::string& minionId);
    std::shared_ptr<EquipTileItemArcher> ReadArcherById(const std::string& minionId);

    // ---- new marks ----
    bool IsWeaponHavingNew();
    bool IsArmorHavingNew();
    bool IsHelmetHavingNew();
    bool IsOrbHavingNew();
    bool IsWarriorHavingNew();
    bool IsArcherHavingNew();

    // Runs the main-item rule for all six kinds: afterwards every kind with rows has one in use
    // and no weapon, armour, helmet or orb table is empty.
    void CheckIntegrity();
    // Converts every warrior and archer row (owned or not) into its template's component, which
    // writes the minion fighter's stats from the main equipment.
    void UpdateAllMinionsPrefab();

    // ---- random creation ----
    // The grade: exactly minUniq when fixed, else the larger of minUniq and the grade roll.
    // A weapon, armour, helmet or orb is a new row (appended, marked new, not in use) from a
    // template drawn among all but the last template row; a minion is an existing row of a
    // template of the rolled grade, marked new. None (logged) when the design data lacks what
    // the draw needs.
    std::shared_ptr<EquipTileItem> GotchaRandomEquip(int minUniq, bool fixedUniquness);
    std::shared_ptr<EquipTileItem> GotchaRandomEquipWithoutMinion(int minUniq, bool fixedUniquness);
    std::shared_ptr<EquipTileItem> GotchaRandomWeapon(int minUniq, bool fixedUniquness);
    std::shared_ptr<EquipTileItem> GotchaRandomArmor(int minUniq, bool fixedUniquness);
    std::shared_ptr<EquipTileItem> GotchaRandomHelmet(int minUniq, bool fixedUniquness);
    std::shared_ptr<EquipTileItem> GotchaRandomOrb(int minUniq, bool fixedUniquness);
    std::shared_ptr<EquipTileItem> GotchaRandomWarrior(int minUniq, bool fixedUniquness);
    std::shared_ptr<EquipTileItem> GotchaRandomArcher(int minUniq, bool fixedUniquness);
    // Warrior or archer with equal chance (the kind generator), then that draw.
    std::shared_ptr<EquipTileItem> GotchaRandomMinion(int minUniq, bool fixedUniquness);

    // Special-property text of a new item of grade `uniqueness` (the row is not read).
    std::string GetWeaponSpecialProperty(E_WeaponInventory* item, int uniqueness);
    std::string GetArmorSpecialProperty(E_ArmorInventory* item, int uniqueness);
    std::string GetRingSpecialProperty(E_HelmetInventory* item, int uniqueness);

    // The generator of the choice of kind, seeded from the clock when the service is made.
    engine::RandomGenerator random;
    // Tests: a scripted source for the choice of kind instead of `random`.
    void SetKindSourceForTests(engine::IRandomSource* source) { m_KindSource = source; }
    // Tests: forget the service, so the next Instance makes a new one.
    static void ResetForTests();

private:
    InventoryDatabase();
    int NextKind(int n);
    engine::DbTable* LookUp(const char* name, bool logMiss);

    static std::unique_ptr<InventoryDatabase> s_Instance;
    engine::IRandomSource* m_KindSource = nullptr;
};
