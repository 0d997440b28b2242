/*
 * Checks the enemy lookup that serves one major stage at a time from a map filled by Prepare. The
 * rows nest three deep: one root with a fixed id, its stages in order, and the enemies of each
 * stage. A lookup lower-cases the key it is given and hands out a copy, so callers may change what
 * they get. Without a preparation it loads the first stage itself and logs a warning.
 */
#include "tests/playerdata/RowCells.h"
#include "playerdata/StageUnitDatabase.h"
#include "tests/playerdata/PlayerDataTest.h"

using namespace RowCells;

class StageUnitTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        engine::DbTable& root = Table("StageActorData");
        engine::DbEntity* data =
            root.Factory().NewEntity(root, engine::EntityId::FromText(StageUnitDatabase::kStageActorDataId));
        // Major-stage index 0: "slime" and "GOBLIN" (stored with capitals); index 1: "slime".
        AddEnemy(AddStage(*data), "slime", 50, 3);
        // Row 0 is the stage made on the line above; AddStage here would open a second stage and
        // shift the next one to index 2.
        AddEnemy(*Table("AllStageActorData").Rows()[0], "GOBLIN", 70, 4);
        AddEnemy(AddStage(*data), "slime", 500, 30);
        StageUnitDatabase::Instance().Prepare(0);
    }
    engine::DbEntity& AddStage(engine::DbEntity& data) { return *Table("AllStageActorData").NewNestedRow(data); }
    void AddEnemy(engine::DbEntity& stage, const std::string& name, float health, float damage) {
        engine::DbEntity* e = Table("EnemyInfo").NewNestedRow(stage);
        e->SetName(name);
        Column<engine::FloatColumn>(*e, "health").Set(e->RowIndex(), health);
        Column<engine::FloatColumn>(*e, "damage").Set(e->RowIndex(), damage);
        Column<engine::FloatColumn>(*e, "moveSpeed").Set(e->RowIndex(), 2.5f);
    }
};

TEST_F(StageUnitTest, KeysAreLowerCasedAndEachCallGivesItsOwnCopy) {
    auto& db = StageUnitDatabase::Instance();
    auto a = db.GetEnemyInfo("Slime");
    auto b = db.GetEnemyInfo("slime");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Health, 50);
    // Only health was stored; it fills both the current and the maximum value.
    EXPECT_EQ(a->MaxHealth, 50);
    EXPECT_EQ(a->Damage, 3);
    EXPECT_EQ(a->MoveSpeed, 2.5f);
    EXPECT_EQ(a->MeleeDefense, 0);     // not carried by the copy
    EXPECT_EQ(a->ProjectileDegree, 20);
    a->Health = 1;
    EXPECT_EQ(db.GetEnemyInfo("slime")->Health, 50);
    // A name stored with capitals is never found.
    EXPECT_FALSE(db.GetEnemyInfo("GOBLIN"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "goblin에 해당하는 enemyInfo가 DB에 없음"));
}

TEST_F(StageUnitTest, PrepareReplacesTheMapAndABadIndexLeavesItEmpty) {
    auto& db = StageUnitDatabase::Instance();
    db.Prepare(1);
    EXPECT_EQ(db.GetEnemyInfo("slime")->Health, 500);
    // SetUp made two stages, so 5 is out of range; the map of index 1 is dropped, not kept.
    db.Prepare(5);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "major-stage index 5"));
    EXPECT_FALSE(db.GetEnemyInfo("slime"));
}

TEST_F(StageUnitTest, TheFirstLookupWithoutAPreparationUsesTheFirstStage) {
    auto& db = StageUnitDatabase::Instance();
    db.ForgetPreparationForTests();
    db.Prepare(1);
    // Slime has 500 health at index 1 and 50 at index 0, so reading 50 below proves that the
    // lookup fell back to the first stage. The second lookup finds the map already loaded, hence a
    // single warning.
    db.ForgetPreparationForTests();
    log->Clear();
    EXPECT_EQ(db.GetEnemyInfo("slime")->Health, 50);
    EXPECT_EQ(db.GetEnemyInfo("slime")->Health, 50);
    size_t warnings = 0;
    for (auto& line : log->lines)
        if (line.text == "StageUnitDatabase가 DB를 로드하지 못했음. 임시로 스테이지 1의 정보 로드") ++warnings;
    EXPECT_EQ(warnings, 1u);
}
