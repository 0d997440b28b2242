// The lobby's inventory component: the snapshot of the main equipment and balances, and the
// looted-gold hand-over with its 0.3 s wait.
#include <gtest/gtest.h>

#include "playerdata/Inventory.h"
#include "tests/playerdata/InventoryFixture.h"

using namespace playerdata_testing;

namespace {

// Both event keys are recorded before any component exists, because the first event is already
// sent while the component is being created.
class InventoryComponentTest : public InventoryTest {
protected:
    // The order matters: the base set-up registers the templates, LoadEquipment loads the tables
    // that name them, and FullGear looks its templates up in those tables.
    void SetUp() override {
        InventoryTest::SetUp();
        LoadEquipment();
        FullGear();
        Record("UPDATE_GOLD");
        Record("PLAY_GOLD_GETTER_ANIMATION");
    }
    Inventory* Create() { return Scene().CreateObject("Inventory").AddComponent<Inventory>(); }
};

TEST_F(InventoryComponentTest, SnapshotOfTheMainEquipmentAndBalances) {
    // FullGear leaves the orb marked as in use. With the mark cleared, creating the component has
    // to pick an orb itself, and the row shows the mark again below.
    E_OrbInventory::GetEntity(0)->f_isUsing(false);  // the best orb gets marked
    Inventory* inventory = Create();
    EXPECT_EQ(inventory->MainWeapon(), engine::TemplateRegistry::Instance().Get("SwordTpl")->GetComponent<Weapon>());
    EXPECT_NE(inventory->MainArmor(), nullptr);
    EXPECT_NE(inventory->MainHelmet(), nullptr);
    ASSERT_NE(inventory->MainOrb(), nullptr);
    EXPECT_TRUE(E_OrbInventory::GetEntity(0)->f_isUsing());
    EXPECT_EQ(inventory->Gold(), 12000);
    inventory->SetGold(5);
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), 12000);  // only the copy changes
}

TEST_F(InventoryComponentTest, NoLootedGoldNoEventAndTheParameterUntouched) {
    Create();
    StepSeconds(1.f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(StaticParams::HasValue("LOOTED_GOLD"));
    // A stored zero must behave like a missing value: no event on creation and none after the
    // wait.
    StaticParams::SetValue("LOOTED_GOLD", 0);
    Create();
    StepSeconds(1.f);
    EXPECT_TRUE(events.empty());
}

TEST_F(InventoryComponentTest, LootedGoldIsHandedOverAfterThreeTenths) {
    StaticParams::SetValue("LOOTED_GOLD", 500);
    Inventory* inventory = Create();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, "UPDATE_GOLD");
    EXPECT_EQ(events[0].value.AsInt(), 11500);
    EXPECT_EQ(inventory->Gold(), 11500);
    StepSeconds(0.25f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(StaticParams::GetValue("LOOTED_GOLD", 0).AsInt(), 500);
    StepSeconds(0.1f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].key, "PLAY_GOLD_GETTER_ANIMATION");
    EXPECT_EQ(events[1].value.AsInt(), 500);
    EXPECT_EQ(StaticParams::GetValue("LOOTED_GOLD", 1).AsInt(), 0);
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), 12000);  // the account held it all along
}

// Only the first event has gone out when the owner is destroyed. The amount is cleared at the end
// of the wait, so it is still 500 here and a later component can hand it over.
TEST_F(InventoryComponentTest, LeavingWithinTheWaitKeepsTheAmountForNextTime) {
    StaticParams::SetValue("LOOTED_GOLD", 500);
    Inventory* inventory = Create();
    engine::Destroy(&inventory->Owner());
    StepSeconds(1.f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(StaticParams::GetValue("LOOTED_GOLD", 0).AsInt(), 500);
}

}  // namespace
