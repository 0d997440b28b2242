/*
 * Checks stage progress and named timers through their database classes; the stage cells are then
 * read by column name, so the result is not judged by the code that wrote it. Stage setters find a
 * row by its major-stage number, change it in memory and leave saving to the caller. Timer setters
 * find a row by its exact name and leave the database to be written when the frame ends, which
 * Step brings about. In both, a key without a row is logged and nothing is changed.
 */
#include "tests/playerdata/RowCells.h"
#include "playerdata/StageClearDatabase.h"
#include "playerdata/TimerData.h"
#include "tests/playerdata/PlayerDataTest.h"

using namespace RowCells;

class StageProgressTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        for (int stage : {1, 2, 3}) SetInt(*Table("StageClear").NewRow(), "majorStage", stage);
    }
    // The lookup's result is dereferenced unchecked, so pass a stage that has a row: 1 to 3.
    engine::DbEntity& Row(int stage) { return *StageClearDatabase::Instance().FindEntityWithMajorStage(stage); }
};

TEST_F(StageProgressTest, ReachedStagesOnlyGrowInEachModeOnItsOwnColumn) {
    auto& db = StageClearDatabase::Instance();
    struct Case {
        bool legend;
        int minor;
        int normalAfter, legendAfter;
    } cases[] = {
        {false, 15, 15, 0}, {false, 12, 15, 0},  // smaller: kept
        {false, 15, 15, 0},                      // equal: kept
        {true, 10, 15, 10}, {true, 12, 15, 12}, {true, 3, 15, 12},
        {false, 20, 20, 12},
    };
    // The cases share the row of stage 3 and build on each other, so their order matters: legend
    // 10, 12, 3 leaves 12, while normal stays at 15 until 20 arrives. Both columns are read after
    // each call, to catch a write to the wrong mode.
    for (const Case& c : cases) {
        if (c.legend) db.SetMaxReachLegendMinorStage(3, c.minor);
        else db.SetMaxReachMinorStage(3, c.minor);
        EXPECT_EQ(GetInt(Row(3), "maxReachMinorStage"), c.normalAfter) << c.minor;
        EXPECT_EQ(GetInt(Row(3), "maxReachLegendMinorStage"), c.legendAfter) << c.minor;
    }
    EXPECT_EQ(GetInt(Row(2), "maxReachMinorStage"), 0);
    EXPECT_FALSE(SaveFileExists());  // the caller saves
}

TEST_F(StageProgressTest, RewardMarksAndTheStageRecords) {
    auto& db = StageClearDatabase::Instance();
    db.SetMaxReachMinorStage(1, 45);
    db.SetReceiveReward(1);
    db.SetMaxReachLegendMinorStage(2, 7);
    db.SetReceiveLegendReward(2);

    std::vector<MajorStageInfo> list(3);
    // Records are matched to rows by majorStage, so it has to be filled in before the call; index
    // 0 stands for stage 1.
    for (int i = 0; i < 3; ++i) list[static_cast<size_t>(i)].majorStage = i + 1;
    db.InitMajorStageList(list);
    EXPECT_EQ(list[0].maxReachMinorStage, 45);
    EXPECT_TRUE(list[0].receiveReward);
    EXPECT_FALSE(list[0].receiveLegendReward);
    EXPECT_EQ(list[1].maxReachLegendMinorStage, 7);
    EXPECT_TRUE(list[1].receiveLegendReward);
    EXPECT_FALSE(list[1].receiveReward);

    // Lists of pointers serve as well; a stage without a row is logged and left alone.
    MajorStageInfo missing;
    missing.majorStage = 9;
    // A value set beforehand shows that a record without a row is not reset to 0.
    missing.maxReachMinorStage = 4;
    std::vector<MajorStageInfo*> pointers{&list[0], &missing};
    db.InitMajorStageList(pointers);
    EXPECT_EQ(missing.maxReachMinorStage, 4);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "major stage 9"));
    db.SetMaxReachMinorStage(9, 3);  // no row: logged, nothing breaks
}

TEST_F(StageProgressTest, FirstRowOfAStageWins) {
    // SetUp already made a row for stage 1, so this one comes second; the setter and the lookup
    // must both settle on the earlier row.
    engine::DbEntity* second = Table("StageClear").NewRow();
    SetInt(*second, "majorStage", 1);
    StageClearDatabase::Instance().SetMaxReachMinorStage(1, 5);
    EXPECT_EQ(GetInt(*second, "maxReachMinorStage"), 0);
    EXPECT_EQ(GetInt(Row(1), "maxReachMinorStage"), 5);
}

class TimerTest : public PlayerDataTest {};

TEST_F(TimerTest, EverySetterWritesTheWholeDatabaseAtTheEndOfTheFrame) {
    Table("Timer").NewRow()->SetName("HEART");
    auto& timers = TimerData::Instance();
    EXPECT_EQ(timers.GetRewardCount("HEART"), 0);
    EXPECT_FALSE(timers.HasSaveFile());
    timers.SetRewardCount("HEART", 3);
    EXPECT_FALSE(timers.HasSaveFile());
    Step();
    EXPECT_TRUE(timers.HasSaveFile());
    EXPECT_EQ(timers.GetRewardCount("HEART"), 3);

    // The file holds the whole database, the timer included.
    auto bytes = engine::Files::ReadBytes(SavePath());
    ASSERT_TRUE(bytes);
    // Compared before the next setter runs: Save gives the present memory, and a later change
    // would make it differ from the file.
    EXPECT_EQ(*bytes, Db().Save());

    // The getters show these values at once, without a Step.
    timers.SetStartTime("HEART", 100);
    timers.SetTime("HEART", 400);
    EXPECT_EQ(timers.GetStartTime("HEART"), 100);
    EXPECT_EQ(timers.GetTime("HEART"), 400);
}

TEST_F(TimerTest, AKeyWithoutARowReadsZeroAndWritesNothing) {
    Table("Timer").NewRow()->SetName("HEART");
    auto& timers = TimerData::Instance();
    timers.SetTime("heart", 5);  // names are exact
    EXPECT_FALSE(timers.HasSaveFile());
    EXPECT_EQ(timers.GetTime("heart"), 0);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "heart"));
}
