/*
 * Runs the mission service against an in-memory database, with the clock fixed at noon on 31
 * January 2024. The tests seed rows through the fixture, call the service, then read the table
 * cells back, so they check stored state as well as returned values. The daily tests start with
 * ConsistDailyMission, which must run before a daily row can be updated or found. Saving is
 * deferred: a change reaches the save file only when Step runs a frame, so the tests look for the
 * file on either side of a Step.
 */
#include <set>

#include "playerdata/MissionDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "tests/playerdata/MissionTestData.h"

using namespace RowCells;

TEST_F(MissionTest, FirstStartOfADayMakesFiveRowsAndSaves) {
    MissionDatabase::Instance().ConsistDailyMission();
    EXPECT_EQ(DailyNames(), (std::vector<std::string>{"MissionClearAll_20240131", "Mission_20240131_0",
                                                      "Mission_20240131_1", "Mission_20240131_2",
                                                      "Mission_20240131_3"}));
    // Row 0 is the clear-all mission. Its max of 4 matches the four drawn missions, and it listens
    // for their completion event instead of a gameplay key.
    const auto& rows = Table("MissionDaily").Rows();
    engine::DbEntity& all = *rows[0];
    EXPECT_EQ(GetText(all, "type"), "MISSION");
    EXPECT_EQ(GetText(all, "titleKey"), "MISSION_MISSION");
    EXPECT_EQ(GetInt(all, "max"), 4);
    EXPECT_EQ(GetTexts(all, "reward"), (std::vector<std::string>{"gem_3", "gold_20000", "weapon_0"}));
    EXPECT_EQ(GetTexts(all, "listenEvents"), std::vector<std::string>{"CLEAR_DAILY_MISSION"});

    // Four different candidates, each copied whole, with no progress.
    std::set<std::string> kinds;
    for (size_t i = 1; i < rows.size(); ++i) {
        engine::DbEntity& r = *rows[i];
        std::string kind = GetText(r, "type");
        kinds.insert(kind);
        // The digit ending the type ties a row back to its candidate: KIND3 gives n = 3, so max
        // must be 13, the key KEY3 and the reward gold_300. A row mixing cells of two candidates
        // would fail.
        int n = kind.back() - '0';
        EXPECT_EQ(GetText(r, "titleKey"), "MISSION_" + kind);
        EXPECT_EQ(GetInt(r, "max"), 10 + n);
        EXPECT_EQ(GetTexts(r, "listenEvents"), std::vector<std::string>{"KEY" + std::to_string(n)});
        EXPECT_EQ(GetTexts(r, "reward"), std::vector<std::string>{"gold_" + std::to_string(100 * n)});
        EXPECT_EQ(GetInt(r, "value"), 0);
        EXPECT_FALSE(GetBool(r, "isComplete"));
        EXPECT_FALSE(GetBool(r, "isReceived"));
    }
    // The set drops repeats, so a size of 4 proves that no candidate was drawn twice.
    EXPECT_EQ(kinds.size(), 4u);
    // The candidates keep their table order.
    EXPECT_EQ(MissionDatabase::Instance().GetAllMissionEntity("DailyCandidate"), candidates);
    // The candidates share the Mission table with the achievements but must not leak into the
    // achievement list, which is empty here because that group has no rows.
    auto pool = MissionDatabase::Instance().AllAchievementList();
    EXPECT_TRUE(pool.empty());
    EXPECT_FALSE(SaveFileExists()) << "written once, at the end of the frame";
    Step();
    EXPECT_TRUE(SaveFileExists());
}

TEST_F(MissionTest, SecondStartOnTheSameDayChangesNothingAndDoesNotSave) {
    auto& db = MissionDatabase::Instance();
    db.ConsistDailyMission();
    db.UpdateDailyMission("Mission_20240131_2", 3);
    // A copy of the row pointers, so the later comparison fails if rows are added, removed or
    // reordered, even when their names stay the same.
    std::vector<engine::DbEntity*> before = Table("MissionDaily").Rows();
    Step();
    // The first Step wrote the file. Removing it means that a file found later can only come from
    // a new save.
    engine::Files::Remove(SavePath());

    clock->Advance(11 * 3600);  // 23:00, still the 31st
    db.ConsistDailyMission();
    Step();
    EXPECT_EQ(Table("MissionDaily").Rows(), before);
    EXPECT_EQ(GetInt(db.FindDailyMission("Mission_20240131_2"), "value"), 3);
    EXPECT_FALSE(SaveFileExists());

    // The next day replaces them, progress and claims included.
    SetLocalDate(2024, 2, 1);
    db.ConsistDailyMission();
    EXPECT_EQ(DailyNames().front(), "MissionClearAll_20240201");
    EXPECT_EQ(DailyNames().size(), 5u);
    // The progress of 3 stored on the 31st must not carry over into the new rows.
    for (engine::DbEntity* r : Table("MissionDaily").Rows()) EXPECT_EQ(GetInt(*r, "value"), 0);
    Step();
    EXPECT_TRUE(SaveFileExists());
}

// A new draw needs four candidates. With fewer, the service must leave the old rows in place and
// log an error, because clearing them first would leave the player with no daily missions.
TEST_F(MissionTest, AShortCandidatePoolKeepsYesterdaysMissions) {
    auto& db = MissionDatabase::Instance();
    db.ConsistDailyMission();
    auto yesterday = DailyNames();
    std::vector<engine::DbEntity*> drop(Table("Mission").Rows());
    // Takes the rows to keep out of the deletion list, which leaves C3, C4 and C5 to be deleted.
    // The list is a copy, so deleting rows cannot disturb it.
    std::erase_if(drop, [](engine::DbEntity* r) { return r->Name() != "C0" && r->Name() != "C1" && r->Name() != "C2"; });
    Db().DeleteRows(drop);  // three candidates left
    engine::Files::Remove(SavePath());
    SetLocalDate(2024, 2, 1);
    db.ConsistDailyMission();
    // The names still carry 20240131 although the clock now says 1 February.
    EXPECT_EQ(DailyNames(), yesterday);
    EXPECT_FALSE(SaveFileExists());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "DailyCandidate"));
}

TEST_F(MissionTest, UpdatesPinAtMaxAndMarksLogUnknownNames) {
    AddMission(*achievements, "Kill", "KILL_ENEMY", 1, 10, {"KILL_ENEMY_COUNT"});
    auto& db = MissionDatabase::Instance();
    db.UpdateAchievement("Kill", 9);
    EXPECT_FALSE(GetBool(db.FindAchievement("Kill"), "isComplete"));
    // The amount is added, not assigned: 9 + 5 = 14, which is pinned at the max of 10 and sets
    // isComplete. Assigning would have left 5.
    db.UpdateAchievement("Kill", 5);
    EXPECT_EQ(GetInt(db.FindAchievement("Kill"), "value"), 10);
    EXPECT_TRUE(GetBool(db.FindAchievement("Kill"), "isComplete"));
    db.UpdateAchievement("Kill", 1);
    EXPECT_EQ(GetInt(db.FindAchievement("Kill"), "value"), 10);

    // Counting ignores names silently; marking logs them.
    log->Clear();
    db.UpdateAchievement("Nobody", 1);
    // Kill exists, but as an achievement. The daily update looks only among the daily rows, so the
    // name counts as unknown here.
    db.UpdateDailyMission("Kill", 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
    db.MarkAchievementReceived("Nobody");
    db.MarkDailyMissionReceived("Nobody");
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains("Nobody 이름에 해당하는 도전과제 없음"));
    // Find returns a reference and so has no way to report a missing row except by throwing.
    EXPECT_THROW(db.FindDailyMission("Nobody"), std::invalid_argument);
}

// Each kind shows its lowest-level achievement that is not yet received. Once all of a kind are
// received, its highest level stays on show, so a kind never vanishes from the list.
TEST_F(MissionTest, FoldedAchievementsShowOnePerKind) {
    // Kind A at levels 2, 1, 3 (table order differs from level order); kind B at one level.
    AddMission(*achievements, "A2", "A", 2, 5, {});
    AddMission(*achievements, "A1", "A", 1, 5, {});
    AddMission(*achievements, "B1", "B", 1, 5, {});
    AddMission(*achievements, "A3", "A", 3, 5, {});
    auto& db = MissionDatabase::Instance();
    // Asks the service again on each call, so every check sees the marks made just before it.
    auto names = [&] {
        std::vector<std::string> out;
        for (E_Mission* m : db.AchievementList()) out.push_back(m->Name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"A1", "B1"}));
    // A1 has no progress, yet receiving it moves the kind on to A2: folding goes by isReceived,
    // not by isComplete.
    db.MarkAchievementReceived("A1");
    EXPECT_EQ(names(), (std::vector<std::string>{"A2", "B1"}));
    db.MarkAchievementReceived("A2");
    db.MarkAchievementReceived("A3");
    db.MarkAchievementReceived("B1");
    EXPECT_EQ(names(), (std::vector<std::string>{"A3", "B1"}));

    // Equal levels: the first open one, or the last received one.
    AddMission(*achievements, "C1a", "C", 1, 5, {});
    AddMission(*achievements, "C1b", "C", 1, 5, {});
    EXPECT_EQ(names().back(), "C1a");
    db.MarkAchievementReceived("C1a");
    db.MarkAchievementReceived("C1b");
    EXPECT_EQ(names().back(), "C1b");
}

// An achievement counts when it is complete, not received and the one shown for its kind; a daily
// row needs no such folding.
TEST_F(MissionTest, HasCompleteMissionLooksAtDailyRowsAndShownAchievements) {
    AddMission(*achievements, "A1", "A", 1, 1, {});
    AddMission(*achievements, "A2", "A", 2, 1, {});
    auto& db = MissionDatabase::Instance();
    db.ConsistDailyMission();
    EXPECT_FALSE(db.HasCompleteMission());
    db.MarkAchievementComplete("A2");  // not shown: A1 is the open one of its kind
    EXPECT_FALSE(db.HasCompleteMission());
    db.MarkAchievementComplete("A1");
    EXPECT_TRUE(db.HasCompleteMission());
    db.MarkAchievementReceived("A1");  // now A2 shows, complete and waiting
    EXPECT_TRUE(db.HasCompleteMission());
    // All of kind A is received now, so A2 stays on show but no longer waits for a claim.
    db.MarkAchievementReceived("A2");
    EXPECT_FALSE(db.HasCompleteMission());
    db.MarkDailyMissionComplete("Mission_20240131_1");
    EXPECT_TRUE(db.HasCompleteMission());
}

TEST_F(MissionTest, ParsedDailyListIsDetached) {
    auto& db = MissionDatabase::Instance();
    db.ConsistDailyMission();
    int rowsBefore = Table("MissionDaily").Count() + Table("Mission").Count();
    std::vector<MissionRecord> list;
    // Repeated calls would expose a parser that creates a table row for each record, because the
    // row count is compared below.
    for (int i = 0; i < 5; ++i) list = db.DailyMissionParsedList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].name, "MissionClearAll_20240131");
    EXPECT_EQ(list[0].max, 4);
    // Changes a number, a flag and a list, since a shallow copy could detach the first two and
    // still share the list.
    list[1].value = 99;
    list[1].isReceived = true;
    list[1].listenEvents.push_back("X");
    EXPECT_EQ(Table("MissionDaily").Count() + Table("Mission").Count(), rowsBefore);
    engine::DbEntity& row = db.FindDailyMission(list[1].name);
    EXPECT_EQ(GetInt(row, "value"), 0);
    EXPECT_FALSE(GetBool(row, "isReceived"));
    EXPECT_EQ(GetTexts(row, "listenEvents").size(), 1u);
}

// For REACH_LEVEL rows the value is the player level capped at max: level 12 stores 10 of 10 for
// Lv10 and 12 of 20 for Lv20. Rows of other types stay untouched.
TEST_F(MissionTest, LevelAchievementsFollowThePlayerLevelAndSave) {
    AddMission(*achievements, "Lv10", "REACH_LEVEL", 1, 10, {});
    AddMission(*achievements, "Lv20", "REACH_LEVEL", 2, 20, {});
    AddMission(*achievements, "Kill", "KILL_ENEMY", 1, 10, {});
    auto& db = MissionDatabase::Instance();
    db.SyncLevelMissions(12);
    EXPECT_EQ(GetInt(db.FindAchievement("Lv10"), "value"), 10);
    EXPECT_TRUE(GetBool(db.FindAchievement("Lv10"), "isComplete"));
    EXPECT_EQ(GetInt(db.FindAchievement("Lv20"), "value"), 12);
    EXPECT_FALSE(GetBool(db.FindAchievement("Lv20"), "isComplete"));
    EXPECT_EQ(GetInt(db.FindAchievement("Kill"), "value"), 0);
    Step();
    EXPECT_TRUE(SaveFileExists());
}

TEST_F(MissionTest, LevelSyncReadsTheAccountsLevel) {
    AddMission(*achievements, "Lv5", "REACH_LEVEL", 1, 5, {});
    // The level argument ranks a mission within its kind, while max holds the player level to
    // reach. This one has rank 0 and target 2.
    AddMission(*achievements, "Lv2", "REACH_LEVEL", 0, 2, {});
    auto& account = UserInfoDatabase::Instance();
    account.SetExp(account.CalculateExp(3));
    // The expected values below depend on the account really being at level 3, so the test stops
    // here if the experience curve gives another level.
    ASSERT_EQ(account.GetLevel(), 3);
    MissionDatabase::Instance().SyncUserLevelToLevelMission();
    EXPECT_EQ(GetInt(MissionDatabase::Instance().FindAchievement("Lv5"), "value"), 3);
    EXPECT_FALSE(GetBool(MissionDatabase::Instance().FindAchievement("Lv5"), "isComplete"));
    EXPECT_EQ(GetInt(MissionDatabase::Instance().FindAchievement("Lv2"), "value"), 2);
    EXPECT_TRUE(GetBool(MissionDatabase::Instance().FindAchievement("Lv2"), "isComplete"));
}
