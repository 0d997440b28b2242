/*
 * Checks how broadcast events become counts on achievements and daily missions. SetUp adjusts the
 * mission tables, StartManager creates the manager and steps one frame so that it starts
 * listening, and the tests then broadcast on the shared EventManager and read the values back from
 * MissionDatabase by mission name. Table changes have to come before StartManager, and broadcasts
 * after it.
 */
#include "engine/core/SceneObject.h"
#include "playerdata/MissionDatabase.h"
#include "playerdata/MissionDatabaseManager.h"
#include "tests/playerdata/MissionTestData.h"

using namespace RowCells;

class MissionCountingTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        // KEY0 is listened by candidate C0 (drawn or not) and by an achievement.
        AddMission(*achievements, "Kill1", "KILL_ENEMY", 1, 10, {"KILL_ENEMY_COUNT", "KEY0"});
        AddMission(*achievements, "Battle1", "START_BATTLE", 1, 3, {"START_BATTLE"});
        // Whichever four are drawn, each listens to KEY0.
        for (E_Mission* c : Candidates()) SetTexts(*c, "listenEvents", {"KEY0"});
    }
    // The rfind call is a prefix test: it looks at position 0 only, so a C further along in a name
    // does not match. SetUp uses the list before the manager exists, to change the candidates
    // before any are drawn.
    std::vector<E_Mission*> Candidates() {
        std::vector<E_Mission*> out;
        for (engine::DbEntity* r : Table("Mission").Rows())
            if (r->Name().rfind("C", 0) == 0) out.push_back(engine::EntityCast<E_Mission>(r));
        return out;
    }
    // Until the step has run the manager does not listen, and a broadcast would go uncounted. The
    // object is kept so that a test can destroy it.
    MissionDatabaseManager& StartManager() {
        managerObject = &Scene().CreateObject("Missions");
        MissionDatabaseManager* m = managerObject->AddComponent<MissionDatabaseManager>();
        Step();  // StartUp
        return *m;
    }
    int Daily(const std::string& name) { return GetInt(MissionDatabase::Instance().FindDailyMission(name), "value"); }
    int Achievement(const std::string& name) {
        return GetInt(MissionDatabase::Instance().FindAchievement(name), "value");
    }
    engine::SceneObject* managerObject = nullptr;
};

// The day has five missions: four drawn ones and the clear-all mission. KEY0 also reaches five,
// but these are Kill1 and the four drawn ones. The bus still sees a single listener per key,
// because the manager passes each event on to its missions itself.
TEST_F(MissionCountingTest, StartRebuildsTheDayAndListensOncePerKey) {
    MissionDatabaseManager& m = StartManager();
    EXPECT_EQ(DailyNames().size(), 5u);
    auto& bus = EventManager::Instance();
    for (const char* key : {"KEY0", "KILL_ENEMY_COUNT", "START_BATTLE", "CLEAR_DAILY_MISSION"})
        EXPECT_EQ(bus.ListenerCount(key), 1u) << key;
    // KEY0: the achievement first, then the four drawn daily missions, each once.
    EXPECT_EQ(m.MissionsByEvent().at("KEY0").size(), 5u);
    EXPECT_EQ(m.MissionsByEvent().at("KEY0").front(), "Kill1");
}

// Kill1 listens to both keys, so its count is 1 from the bare KEY0 and then 1 + 5 = 6. The daily
// missions listen to KEY0 only and stay at 1.
TEST_F(MissionCountingTest, NoPayloadCountsOneAnIntPayloadItsValue) {
    StartManager();
    auto& bus = EventManager::Instance();
    bus.Broadcast("KEY0");
    EXPECT_EQ(Achievement("Kill1"), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Daily("Mission_20240131_" + std::to_string(i)), 1);
    bus.Broadcast("KILL_ENEMY_COUNT", 5);
    EXPECT_EQ(Achievement("Kill1"), 6);
    EXPECT_EQ(Daily("Mission_20240131_0"), 1);
    bus.Broadcast("START_BATTLE", 1);
    EXPECT_EQ(Achievement("Battle1"), 1);
}

// 9 + 5 would be 14, but the count stops at the maximum of 10 and the mission is complete. A
// further event leaves it there.
TEST_F(MissionCountingTest, CountsPinAtMax) {
    StartManager();
    auto& bus = EventManager::Instance();
    bus.Broadcast("KILL_ENEMY_COUNT", 9);
    bus.Broadcast("KILL_ENEMY_COUNT", 5);
    EXPECT_EQ(Achievement("Kill1"), 10);
    EXPECT_TRUE(GetBool(MissionDatabase::Instance().FindAchievement("Kill1"), "isComplete"));
    bus.Broadcast("KILL_ENEMY_COUNT");
    EXPECT_EQ(Achievement("Kill1"), 10);
}

// Each round marks one drawn mission as received and sends the event with a count of one. Four
// rounds bring the clear-all mission to 4 and complete it.
TEST_F(MissionCountingTest, FourReceivedDailyMissionsCompleteTheClearAllMission) {
    StartManager();
    auto& db = MissionDatabase::Instance();
    for (int i = 0; i < 4; ++i) {
        std::string name = "Mission_20240131_" + std::to_string(i);
        db.MarkDailyMissionReceived(name);
        EventManager::Instance().Broadcast("CLEAR_DAILY_MISSION", 1);
    }
    engine::DbEntity& all = db.FindDailyMission("MissionClearAll_20240131");
    EXPECT_EQ(GetInt(all, "value"), 4);
    EXPECT_TRUE(GetBool(all, "isComplete"));
}

TEST_F(MissionCountingTest, NothingIsSavedWhileCounting) {
    StartManager();
    // Starting up may already have written the file, so it is removed first. If it exists
    // afterwards, the counting wrote it.
    engine::Files::Remove(SavePath());
    EventManager::Instance().Broadcast("KEY0", 2);
    EXPECT_FALSE(SaveFileExists());
}

// A text payload must not throw out of Broadcast, where it would reach whoever sent the event. The
// count stays at 0 and the error names the event key.
TEST_F(MissionCountingTest, APayloadThatIsNoCountIsLoggedAndSkipped) {
    StartManager();
    EXPECT_NO_THROW(EventManager::Instance().Broadcast("KILL_ENEMY_COUNT", "three"));
    EXPECT_EQ(Achievement("Kill1"), 0);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "KILL_ENEMY_COUNT"));
}

// The listener has to go together with the manager, or the bus would call into a destroyed object.
// A frame passes before the broadcast, and then both the count and the number of listeners are
// zero.
TEST_F(MissionCountingTest, ADestroyedManagerStopsCounting) {
    StartManager();
    engine::Destroy(managerObject);
    Step();
    EventManager::Instance().Broadcast("KILL_ENEMY_COUNT", 3);
    EXPECT_EQ(Achievement("Kill1"), 0);
    EXPECT_EQ(EventManager::Instance().ListenerCount("KILL_ENEMY_COUNT"), 0u);
}
