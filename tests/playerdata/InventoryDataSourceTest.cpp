// The equipment screen's list sources: lists in table order, material and fuse-partner lists,
// deletes, and write-backs into the row and the list entry.
#include <gtest/gtest.h>

#include "playerdata/equipment/InventoryDataSource.h"
#include "tests/playerdata/InventoryFixture.h"

using namespace playerdata_testing;

namespace {

class InventoryDataSourceTest : public InventoryTest {
protected:
    // The rows must exist before Initialize, which builds the records from the table. The set
    // covers the cases the tests need: a is in use, b and c share template and grade but not
    // level, and d has the same template at another grade.
    void SetUp() override {
        InventoryTest::SetUp();
        LoadEquipment();
        a = AddWeapon("Sword", 1, 3, true);
        b = AddWeapon("Axe", 1, 2);
        c = AddWeapon("Axe", 1, 5);
        d = AddWeapon("Axe", 2, 1);
        source.Initialize();
    }
    // Lists are compared by id text and not by pointer, since Initialize and GetWithout make new
    // records for the same rows. The order is kept, so each comparison also checks table order.
    static std::vector<std::string> Ids(const EquipItemList& list) {
        std::vector<std::string> ids;
        for (const auto& item : list) ids.push_back(item->Id);
        return ids;
    }
    static std::vector<std::string> Ids(std::initializer_list<E_WeaponInventory*> rows) {
        std::vector<std::string> ids;
        for (auto* r : rows) ids.push_back(r->IdText());
        return ids;
    }
    // Finds the record the source now holds for a row. It returns null once the record has been
    // dropped, and the tests dereference the result directly, so ask only for rows that are still
    // listed.
    std::shared_ptr<EquipTileItem> Record(E_WeaponInventory* row) {
        const auto list = source.Get();
        for (const auto& item : *list)
            if (item->Id == row->IdText()) return item;
        return nullptr;
    }
    WeaponInventoryDataSource source;
    E_WeaponInventory *a, *b, *c, *d;
};

// With b as the target, b drops out as the target and a because it is in use, which leaves c and
// d. With a as the target both reasons hit the same item, so three remain.
TEST_F(InventoryDataSourceTest, MaterialListLeavesOutTheTargetAndItemsInUse) {
    EXPECT_EQ(Ids(*source.GetWithout(*Record(b))), Ids({c, d}));
    EXPECT_EQ(Ids(*source.GetWithout(*Record(a))), Ids({b, c, d}));
    EXPECT_EQ(source.GetUsingItem()->Id, a->IdText());
}

// b is level 2 and c is level 5, so level plays no part in the match. The flag decides whether the
// item itself is listed too: d has no partner at grade 2, so with the flag set it stands alone.
TEST_F(InventoryDataSourceTest, FusePartnersShareTemplateAndGrade) {
    EXPECT_EQ(Ids(*source.GetUpgradeMergedItem(*Record(b), false)), Ids({c}));
    EXPECT_EQ(Ids(*source.GetUpgradeMergedItem(*Record(b), true)), Ids({b, c}));
    EXPECT_EQ(Ids(*source.GetUpgradeMergedItem(*Record(d), true)), Ids({d}));  // the other grade
}

// Whoever holds the list from Items() keeps a valid one after a second Initialize, because only
// its contents are replaced. Get() makes a new list on each call, but the lists point to the same
// records, so a change to a record shows in both.
TEST_F(InventoryDataSourceTest, InitializeReusesItsListAndGetSharesTheRecords) {
    const auto list = source.Items();
    const auto firstRecord = (*list)[0];
    source.Initialize();
    EXPECT_EQ(source.Items(), list);
    EXPECT_NE((*list)[0], firstRecord);  // new records
    EXPECT_EQ((*list)[0]->Id, firstRecord->Id);
    auto one = source.Get(), two = source.Get();
    EXPECT_NE(one, two);
    EXPECT_EQ((*one)[2], (*two)[2]);
    EXPECT_EQ(Ids(*one), Ids({a, b, c, d}));
}

// The list and the table are handled separately. For an idle item both the record and the row go,
// taking the table from 4 rows to 3. For an item in use only the record goes, so the list ends
// with two entries while the table still has three rows.
TEST_F(InventoryDataSourceTest, RemoveDeletesIdleRowsAndDropsTheRecord) {
    auto before = source.Get();
    int changes = 0;
    source.Items()->OnChange.AddListener([&] { ++changes; });
    // Copied now because Remove deletes the row, after which b must not be read.
    const std::string bId = b->IdText();
    source.Remove(*Record(b));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Ids(*source.Get()), Ids({a, c, d}));
    EXPECT_EQ(before->Count(), 4);  // an earlier list still shows it
    EXPECT_EQ((*before)[1]->Id, bId);
    EXPECT_EQ(E_WeaponInventory::CountEntities(), 3);

    source.Remove(*Record(a));  // in use: the row stays
    EXPECT_EQ(E_WeaponInventory::CountEntities(), 3);
    EXPECT_EQ(Ids(*source.Get()), Ids({c, d}));
}

// The edited item is a separate record, so nothing changes in the row or the list until
// UpdateEntity. It then writes into the existing list entry instead of replacing it, which is why
// the list fetched at the start shows the new values.
TEST_F(InventoryDataSourceTest, UpdateEntityWritesTheRowAndTheListEntry) {
    auto shown = source.Get();
    // Leaving out a gives b, c, d, so index 1 is c. In the full list the same row sits at index 2,
    // which is the entry checked at the end.
    auto item = std::dynamic_pointer_cast<EquipTileItemWeapon>(source.GetWithout(*Record(a))->at(1));  // c, new record
    ASSERT_TRUE(item);
    item->Exp += 40;
    item->UpdateLevel();
    item->m_CriticalDamage = 9.f;
    item->m_CriticalProb = 0.25f;
    item->IsNew = true;
    item->Special = "D_0.05,";
    // Held to show that the 9 set on the record does not reach the row, although the critical
    // probability set beside it does.
    const float critDamageBefore = c->f_criticalDamageRatio();
    int changes = 0;
    source.Items()->OnChange.AddListener([&] { ++changes; });
    source.UpdateEntity(*item);

    EXPECT_EQ(c->f_exp(), item->Exp);
    EXPECT_EQ(c->f_level(), item->Level);
    EXPECT_FLOAT_EQ(c->f_criticalProb(), 0.25f);
    EXPECT_FLOAT_EQ(c->f_criticalDamageRatio(), critDamageBefore);  // never written
    EXPECT_TRUE(c->f_isNew());
    EXPECT_EQ(c->f_special(), "D_0.05,");
    const auto& entry = (*shown)[2];
    EXPECT_EQ(entry->Exp, item->Exp);
    EXPECT_EQ(entry->Level, item->Level);
    EXPECT_EQ(changes, 1);  // the list views hear of it
}

// UpdateEntity has two steps, the row and the list entry, and a miss in one does not stop the
// other. The orb has lost its row but still has its entry, so its level becomes 3 there. The
// stranger has neither and gives one message for each step, naming it by Name and not by Id.
TEST_F(InventoryDataSourceTest, MissesAreLoggedAndTheOtherStepStillRuns) {
    OrbInventoryDataSource orbs;
    AddOrb("B", 0, 1);
    orbs.Initialize();
    auto orb = (*orbs.Get())[0];
    E_OrbInventory::MetaDefault()->Delete({E_OrbInventory::GetEntity(0)});
    orb->Level = 3;
    orbs.UpdateEntity(*orb);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "OrbInventory Table에서 B에 해당하는 값을 찾을 수 없음"));
    EXPECT_EQ((*orbs.Get())[0]->Level, 3);

    EquipTileItemWeapon stranger;
    stranger.Id = "nobody";
    stranger.Name = "Ghost";
    source.UpdateEntity(stranger);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "WeaponInventory Table에서 Ghost에 해당하는 값을 찾을 수 없음"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "m_WeaponDataSource에서 Ghost에 해당하는 값을 찾을 수 없음"));
}

// Two of the five rows are owned, yet all five are listed. Writing a record back stores its
// numbers, here the damage ratio 0.9, but not its ownership flag, so row 0 stays unowned although
// the record says otherwise.
TEST_F(InventoryDataSourceTest, MinionSourcesListEveryRowAndLeaveOwnershipAlone) {
    for (const char* w : {"W0", "W2a", "W2b", "W0", "W2a"}) AddWarrior(w, 0, 1, false);
    E_WarriorInventory::GetEntity(1)->f_isHaving(true);
    E_WarriorInventory::GetEntity(3)->f_isHaving(true);
    WarriorInventoryDataSource warriors;
    warriors.Initialize();
    ASSERT_EQ(warriors.Get()->Count(), 5);
    auto record = std::dynamic_pointer_cast<EquipTileItemWarrior>((*warriors.Get())[0]);
    record->IsHaving = true;
    record->m_DamageRatio = 0.9f;
    warriors.UpdateEntity(*record);
    EXPECT_FALSE(E_WarriorInventory::GetEntity(0)->f_isHaving());
    EXPECT_FLOAT_EQ(E_WarriorInventory::GetEntity(0)->f_damageRatio(), 0.9f);
}

}  // namespace
