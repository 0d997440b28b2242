// The inventory service: main and best items, the repair of empty tables, minions for battle,
// new marks, integrity, and the minion and orb numbers that follow the main equipment.
#include <gtest/gtest.h>

#include "engine/platform/Culture.h"
#include "engine/platform/Files.h"
#include "tests/playerdata/InventoryFixture.h"
#include "tests/playerdata/ScriptedRandom.h"

using namespace playerdata_testing;

namespace {

class InventoryDatabaseTest : public InventoryTest {
protected:
    // The inventory tables start out empty here. Each test adds its rows before the first Db()
    // call, since making the service already reads them and can grant missing gear.
    void SetUp() override {
        InventoryTest::SetUp();
        LoadEquipment();
    }
};

// The mark decides, not the strength: the first row is grade 0 level 1 and still wins over a
// marked grade 3 level 10 that comes later in the table.
TEST_F(InventoryDatabaseTest, MainItemIsTheFirstInUseInTableOrder) {
    FullGear();
    AddWeapon("Axe", 3, 10, true);
    E_WeaponInventory* first = E_WeaponInventory::GetEntity(0);
    E_WeaponInventory* second = E_WeaponInventory::GetEntity(1);
    EXPECT_EQ(Db().MainWeapon(), first);
    EXPECT_TRUE(second->f_isUsing());  // the other one stays marked
}

// Once the only mark is cleared, the grade 1 Robe beats the grade 0 Plate and receives the mark.
// From then on the mark is found first, so the grade 3 Plate added later is not considered.
TEST_F(InventoryDatabaseTest, WithoutAnItemInUseTheBestIsMarkedAndKept) {
    FullGear();
    E_ArmorInventory* main = E_ArmorInventory::GetEntity(0);
    main->f_isUsing(false);
    E_ArmorInventory* better = AddArmor("Robe", 1, 1);
    EXPECT_EQ(Db().MainArmor(), better);
    EXPECT_TRUE(better->f_isUsing());
    AddArmor("Plate", 3, 5);  // better still, but the mark decides now
    EXPECT_EQ(Db().MainArmor(), better);
    EXPECT_FALSE(engine::Files::Exists(dir->File("Inventory.dat")));  // marked in memory only
}

// Grade outranks level: grade 3 level 1 beats grade 2 level 30. Among the orbs, level 7 beats
// level 5 within grade 2, level 9 loses because it is only grade 1, and of the two equal orbs the
// earlier row wins.
TEST_F(InventoryDatabaseTest, BestItemGradeFirstThenLevelThenTableOrder) {
    FullGear();
    AddWeapon("Axe", 2, 30);
    E_WeaponInventory* ur = AddWeapon("Axe", 3, 1);
    EXPECT_EQ(Db().GetBestWeapon(), ur);

    AddOrb("C", 2, 5);
    E_OrbInventory* earlier = AddOrb("B", 2, 7);
    AddOrb("C", 2, 7);  // as good, but later in table order
    AddOrb("C", 1, 9);
    EXPECT_EQ(Db().GetBestOrb(), earlier);
}

// Every other gear table has an item in use, so a single repair is expected. Db() alone must
// trigger it, because the minions' numbers are worked out while the service is being made and they
// read the main helmet.
TEST_F(InventoryDatabaseTest, AnEmptyHelmetTableIsRepairedInsideTheFirstInstance) {
    AddWeapon("Sword", 0, 1, true);
    AddArmor("Plate", 0, 1, true);
    AddOrb("B", 0, 1, true);
    AddWarrior("W0", 0, 1, true, true);
    ASSERT_EQ(E_HelmetInventory::CountEntities(), 0);

    Db();  // the minions' numbers need the main helmet
    ASSERT_EQ(E_HelmetInventory::CountEntities(), 1);
    E_HelmetInventory* granted = E_HelmetInventory::GetEntity(0);
    EXPECT_EQ(granted->f_uniqueness(), 2);
    EXPECT_TRUE(granted->f_isUsing());
    EXPECT_TRUE(granted->f_isNew());
    EXPECT_EQ(crashLines, std::vector<std::string>{"GetBestHelmet : itemList.Count == 0. R등급 무기 지급"});
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].first, "UI_MAIN_EQUIP_ERROR");
    EXPECT_FLOAT_EQ(toasts[0].second, 4.f);
    // The granted helmet is already marked as in use, so this call finds it and grants nothing
    // more. The toast count below confirms it.
    EXPECT_EQ(Db().MainHelmet(), granted);
    EXPECT_EQ(toasts.size(), 1u);  // repaired once
    EXPECT_FALSE(engine::Files::Exists(dir->File("Inventory.dat")));
}

// Each gear table is repaired exactly once, in the order weapon, armour, helmet, orb. The exact
// list of lines would show a second grant for a table that has already been filled. Minion tables
// are not filled this way: their getters return null and log an error, so callers have to handle
// null.
TEST_F(InventoryDatabaseTest, EveryEmptyGearTableGetsItsLine) {
    Db().CheckIntegrity();
    EXPECT_EQ(crashLines, (std::vector<std::string>{"weaponList.Count == 0. R등급 무기 지급",
                                                    "GetBestArmor : itemList.Count == 0. R등급 무기 지급",
                                                    "GetBestHelmet : itemList.Count == 0. R등급 무기 지급",
                                                    "GetBestOrb : itemList.Count == 0. R등급 무기 지급"}));
    EXPECT_EQ(toasts.size(), 4u);
    for (int n : {E_WeaponInventory::CountEntities(), E_ArmorInventory::CountEntities(),
                  E_HelmetInventory::CountEntities(), E_OrbInventory::CountEntities()})
        EXPECT_EQ(n, 1);
    // No minion rows: no best minion, logged, nothing indexed.
    EXPECT_EQ(Db().MainWarrior(), nullptr);
    EXPECT_EQ(Db().ReadMainArcher(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "no minion row to pick the best from"));
}

// The check must not choose again when a marked item exists. The grade 3 Axe and the grade 2
// warrior are both stronger than the marked rows, so a check that looked for the best would move
// the marks.
TEST_F(InventoryDatabaseTest, CheckIntegrityOnACompleteInventoryChangesNothing) {
    FullGear();
    AddWeapon("Axe", 3, 20);
    AddWarrior("W0", 0, 1, true, true);
    AddWarrior("W2a", 2, 5, false);
    AddArcher("A0", 0, 1, true, true);
    Db().CheckIntegrity();
    EXPECT_EQ(E_WeaponInventory::CountEntities(), 2);
    EXPECT_FALSE(E_WeaponInventory::GetEntity(1)->f_isUsing());
    EXPECT_FALSE(E_WarriorInventory::GetEntity(1)->f_isUsing());
    EXPECT_TRUE(crashLines.empty());
    EXPECT_TRUE(toasts.empty());
}

// Neither row is in use, so the best is picked: grade 2 level 1 beats grade 0 level 3 without
// regard to ownership. The pick is marked in the table, just as with gear. The random draw differs
// in that it takes owned minions only.
TEST_F(InventoryDatabaseTest, MainMinionIsTheBestEvenWhenNotOwned) {
    FullGear();
    AddWarrior("W0", 0, 3, true);
    E_WarriorInventory* best = AddWarrior("W2a", 2, 1, false);
    EXPECT_EQ(Db().MainWarrior(), best);
    EXPECT_TRUE(best->f_isUsing());
    auto record = Db().ReadMainWarrior();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Id, best->IdText());
    EXPECT_EQ(record->Prefab.Get(), engine::TemplateRegistry::Instance().Get("W2aTpl"));
}

// Only A2 is owned, so five draws that all return it show that A0 is left out of the pool. A
// minion's id is looked up among its own kind only, so an archer's id finds no warrior.
TEST_F(InventoryDatabaseTest, RandomOwnedMinionAndMinionsById) {
    FullGear();
    AddArcher("A0", 0, 1, false);
    E_ArcherInventory* owned = AddArcher("A2", 2, 1, true);
    E_WarriorInventory* warrior = AddWarrior("W0", 0, 1, true);
    for (int i = 0; i < 5; ++i) {
        auto a = Db().ReadRandomArcher();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Id, owned->IdText());
    }
    // Made only after the archer draws, so the recorded calls hold just the warrior draw. Its
    // range, 0 to 1, has the number of owned warriors as its upper bound.
    ScriptedRandom random;
    random.ints = {0};
    EXPECT_EQ(Db().ReadRandomWarrior()->Id, warrior->IdText());
    EXPECT_EQ(random.calls, std::vector<std::string>{"int(0,1)"});

    EXPECT_EQ(Db().ReadArcherById(owned->IdText())->Id, owned->IdText());
    EXPECT_EQ(Db().ReadWarriorById(owned->IdText()), nullptr);  // an archer's id

    warrior->f_isHaving(false);
    EXPECT_EQ(Db().ReadRandomWarrior(), nullptr);  // nothing to draw from
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "owns no minion"));
}

// Each kind is asked separately: a new orb does not make the weapons or warriors report one. The
// warrior added at the end is not owned, and its mark counts all the same.
TEST_F(InventoryDatabaseTest, NewMarks) {
    FullGear();
    EXPECT_FALSE(Db().IsOrbHavingNew());
    E_OrbInventory::GetEntity(0)->f_isNew(true);
    EXPECT_TRUE(Db().IsOrbHavingNew());
    EXPECT_FALSE(Db().IsWeaponHavingNew());
    EXPECT_FALSE(Db().IsWarriorHavingNew());
    AddWarrior("W0", 0, 1, false)->f_isNew(true);
    EXPECT_TRUE(Db().IsWarriorHavingNew());
}

// Damage is weapon damage times attack speed times the minion's ratio plus the helmet's bonuses.
// The warrior gets both bonuses, 100 * 1.2 * (0.5 + 0.10 + 0.05) = 78. The archer gets only the MD
// one, 100 * 1.2 * (0.5 + 0.10) = 72. Health is the armour's 800 * 0.7 = 560 for both.
TEST_F(InventoryDatabaseTest, MinionNumbersFollowTheMainEquipment) {
    AddWeapon("Sword", 0, 1, true);  // damage 100, attack speed 1.2 at N level 1
    AddArmor("Plate", 0, 1, true);   // health 800
    AddHelmet("Cap", 0, 1, true, "MD_0.10,MMD_0.05,");
    AddOrb("B", 0, 1, true);
    AddWarrior("W0", 0, 1, true, true);  // damage ratio 0.5, health ratio 0.7
    AddArcher("A0", 0, 1, true, true);

    Db();  // every minion template is refreshed when the service is made
    // A reference and not a copy, so the refresh further down shows through it without fetching
    // the template again.
    const ActorInfo& w = Fighter("W0Tpl")->m_Info;
    EXPECT_NEAR(w.Damage, 100.f * 1.2f * 0.65f, 1e-3f);
    EXPECT_NEAR(w.Damage, 78.f, 1e-3f);
    EXPECT_NEAR(w.Health, 560.f, 1e-3f);
    EXPECT_EQ(w.MaxHealth, w.Health);
    EXPECT_EQ(w.MeleeDefense, 0.f);
    const ActorInfo& a = Fighter("A0Tpl")->m_Info;
    EXPECT_NEAR(a.Damage, 72.f, 1e-3f);
    EXPECT_NEAR(a.Health, 560.f, 1e-3f);

    auto* equip = engine::TemplateRegistry::Instance().Get("W0Tpl")->GetComponent<EquipWarrior>();
    EXPECT_EQ(equip->Id, E_WarriorInventory::GetEntity(0)->IdText());
    EXPECT_EQ(equip->Name, "W0");
    EXPECT_EQ(equip->MinionWarrior(), Fighter("W0Tpl"));

    // A stronger helmet, then the spawn-time refresh without a component.
    E_HelmetInventory::GetEntity(0)->f_property("MD_0.10,MMD_0.05,MR_0.04,MLR_0.02,");
    // The new property text reaches the minions only through a refresh. The MR bonus of 0.04 goes
    // to both kinds, while MLR adds 0.02 for the archer alone, which makes 0.06.
    Db().ReadMainWarrior()->UpdateMinionInfo();
    EXPECT_NEAR(w.MeleeDefense, 0.04f, 1e-6f);
    EXPECT_NEAR(w.LdDefense, 0.04f, 1e-6f);
    auto archer = Db().ReadMainArcher();
    archer->UpdateMinionInfo(nullptr);
    EXPECT_NEAR(a.LdDefense, 0.06f, 1e-6f);
}

// The text depends on the main weapon as well as on the orb: 100 damage * 1.5 gives the 150 in
// front of the percentage. The culture is fixed first so that the decimal point in 150.0% does not
// vary with the machine.
TEST_F(InventoryDatabaseTest, OrbDamageTextUsesTheMainWeapon) {
    engine::Culture::SetCurrent("en-US");
    FullGear();
    auto orb = Db().ReadMainOrbItem();  // B: ratio 1.5
    ASSERT_TRUE(orb);
    EXPECT_EQ(orb->Element, Equip::Element::ELECTRONIC);
    EXPECT_EQ(orb->GetDamageRatioText(), "150 (<color=#00FF00>150.0%</color>)");
    Orb* component = Db().ReadMainOrb();
    ASSERT_TRUE(component);
    EXPECT_FLOAT_EQ(component->m_DamageRatio, 1.5f);
    EXPECT_EQ(component->Id, orb->Id);
}

// The components returned are the ones on the registered templates, filled with the row's values,
// so the numbers are written to a shared object. The Sword template says 10 damage and the row
// says 100, which shows that the row wins.
TEST_F(InventoryDatabaseTest, ComponentsForBattleCarryTheRowsNumbers) {
    FullGear();
    Weapon* weapon = Db().ReadMainWeapon();
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon, engine::TemplateRegistry::Instance().Get("SwordTpl")->GetComponent<Weapon>());
    EXPECT_FLOAT_EQ(weapon->damage, 100.f);
    EXPECT_FLOAT_EQ(weapon->attackSpeed, 1.2f);
    EXPECT_EQ(weapon->Name, "Sword");
    Armor* armor = Db().ReadMainArmor();
    ASSERT_TRUE(armor);
    EXPECT_FLOAT_EQ(armor->health, 800.f);
    EXPECT_EQ(Db().ConvertEntityToWeapon(nullptr), nullptr);
}

}  // namespace

namespace {

// Skips LoadEquipment on purpose: this test reads the default tables and not the small set of test
// rows.
class ShippedInventoryTest : public InventoryTest {};

TEST_F(ShippedInventoryTest, TheDefaultDataNeedsNoRepair) {
    // The tables must be in place before InventoryDatabase::Instance() is called, because making
    // the service reads them.
    engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
    InventoryDatabase& db = InventoryDatabase::Instance();
    // Counted after the service has been made, so it covers only what CheckIntegrity does. A
    // repair during creation would show up in the crash lines and toasts instead.
    const int weapons = E_WeaponInventory::CountEntities();
    db.CheckIntegrity();
    EXPECT_TRUE(crashLines.empty());
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(E_WeaponInventory::CountEntities(), weapons);
    EXPECT_NE(db.ReadMainWarrior(), nullptr);
    EXPECT_NE(db.ReadMainArcher(), nullptr);
    EXPECT_NE(db.ReadRandomWarrior(), nullptr);  // the starter minions are owned
    EXPECT_NE(db.ReadRandomArcher(), nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_NE(db.GotchaRandomEquip(0, false), nullptr);
}

}  // namespace
