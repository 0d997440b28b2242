// Item records built over their inventory rows, and the minions' own row access.
#include <gtest/gtest.h>

#include "tests/playerdata/InventoryFixture.h"

using namespace playerdata_testing;

namespace {

class ItemRowsTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        LoadEquipment();
    }
};

TEST_F(ItemRowsTest, RecordsReadTheirRowAndTemplateAndWriteTheLevelBack) {
    E_WeaponInventory* row = AddWeapon("Sword", 1, 1);
    row->f_exp(ExpFor<EquipTileItemWeapon>(1, 6) + 1);
    row->f_level(99);  // stale: the experience decides
    row->f_element("e");
    row->f_special("D_0.05,");
    EquipTileItemWeapon item(row);
    EXPECT_EQ(item.Id, row->IdText());
    EXPECT_EQ(item.Name, "Sword");
    EXPECT_EQ(item.Icon, "sword");
    EXPECT_EQ(item.Prefab.Get(), engine::TemplateRegistry::Instance().Get("SwordTpl"));
    EXPECT_EQ(item.Element, Equip::Element::ELECTRONIC);
    EXPECT_EQ(item.Level, 6);
    EXPECT_EQ(row->f_level(), 6);
    EXPECT_EQ(item.MaxLevel(), 30);
    EXPECT_EQ(item.m_Damage, 100);
    EXPECT_EQ(item.Special, "D_0.05,");

    E_OrbInventory* orb = AddOrb("C", 0, 1);
    orb->f_element("F");
    EquipTileItemOrb o(orb);
    EXPECT_EQ(orb->f_element(), "P");  // the template's element wins
    EXPECT_EQ(o.Element, Equip::Element::POISON);
    EXPECT_FLOAT_EQ(o.m_DamageRatio, 2.f);

    auto* loose = new E_HelmetInventory(E_HelmetInventory::MetaDefault());
    EquipTileItemHelmet h(loose);  // no template: logged, identity from the row only
    EXPECT_EQ(h.Id, loose->IdText());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "has no template"));
}

TEST_F(ItemRowsTest, MinionLoadSaveAndOwnership) {
    E_WarriorInventory* row = AddWarrior("W2a", 2, 1, false);
    EquipTileItemWarrior item(row);
    EXPECT_FALSE(item.IsHaving);
    EXPECT_EQ(item.MaxLevel(), 11);

    item.SetHaving(true);
    EXPECT_TRUE(row->f_isHaving());
    EXPECT_FALSE(item.IsHaving);  // the record keeps its flag

    item.Exp = 400;  // level 2 from 300 at grade 2
    item.Level = 5;  // as held
    item.Save();
    EXPECT_EQ(row->f_exp(), 400);
    EXPECT_EQ(row->f_level(), 5);
    item.Load();
    EXPECT_EQ(item.Level, 5);  // taken as stored
    EXPECT_TRUE(item.IsHaving);
    EXPECT_EQ(EquipTileItemWarrior(row).Level, 2);  // a new record recomputes it

    // A duplicate of an owned minion turns into experience; a first copy does not.
    struct Case {
        int grade;
        bool owned;
        int gain;
    };
    for (Case c : {Case{0, true, 80}, Case{1, true, 160}, Case{2, true, 240}, Case{3, true, 320}, Case{2, false, 0}}) {
        E_ArcherInventory* a = AddArcher("A0", c.grade, 1, c.owned);
        EquipTileItemArcher archer(a);
        const int before = a->f_exp();
        archer.UpdateImmediately();
        EXPECT_EQ(a->f_exp(), before + c.gain) << c.grade;
        EXPECT_TRUE(a->f_isHaving());
    }
}

}  // namespace
