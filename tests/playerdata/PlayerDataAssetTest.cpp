// The services over the shipped default data: what the data must hold for them to work.
#include <cctype>

#include "playerdata/MissionDatabase.h"
#include "playerdata/MissionDatabaseManager.h"
#include "playerdata/StageClearDatabase.h"
#include "playerdata/StageUnitDatabase.h"
#include "tables/E_AllStageActorData.h"
#include "tables/E_EnemyInfo.h"
#include "tables/E_StageActorData.h"
#include "tests/playerdata/PlayerDataTest.h"

class PlayerDataAssetTest : public PlayerDataTest {
protected:
    // The base SetUp asks this before clearing tables, so the shipped rows survive.
    bool KeepDefaultRows() const override { return true; }
};

TEST_F(PlayerDataAssetTest, TheDailyDrawAndTheCountedKeys) {
    auto* manager = Scene().CreateObject("Missions").AddComponent<MissionDatabaseManager>();
    // Runs the manager's start-up, which draws the daily missions and registers the listeners; the
    // test never calls ConsistDailyMission itself.
    Step();
    auto& db = MissionDatabase::Instance();
    auto daily = db.DailyMissionParsedList();
    // Five rows mean the shipped data holds at least the four candidates a draw needs.
    ASSERT_EQ(daily.size(), 5u);
    EXPECT_EQ(daily[0].name, "MissionClearAll_20240131");
    auto& bus = EventManager::Instance();
    for (const MissionRecord& m : daily)
        for (const std::string& key : m.listenEvents) EXPECT_EQ(bus.ListenerCount(key), 1u) << key;
    for (E_Mission* m : db.AllAchievementList())
        for (const std::string& key : MissionDatabase::ToRecord(*m).listenEvents)
            EXPECT_EQ(bus.ListenerCount(key), 1u) << key;
    EXPECT_FALSE(manager->MissionsByEvent().empty());
    // One shown achievement per kind, none of them received on a new account.
    for (E_Mission* m : db.AchievementList()) EXPECT_FALSE(m->f_isReceived());
}

// Enemy lookup uses the upper-case form of the row name, so the shipped names must resolve after
// conversion.
TEST_F(PlayerDataAssetTest, EveryEnemyOfTheFirstStageIsFoundByItsKey) {
    auto* data = engine::EntityCast<E_StageActorData>(
        Table("StageActorData").RowById(engine::EntityId::FromText(StageUnitDatabase::kStageActorDataId)));
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->f_AllStageActorData());
    auto& db = StageUnitDatabase::Instance();
    // Loads the stage's enemies and has to precede GetEnemyInfo.
    db.Prepare(0);
    std::vector<E_EnemyInfo*> enemies = *(*data->f_AllStageActorData())[0]->f_EnemyInfo();
    ASSERT_FALSE(enemies.empty());
    for (E_EnemyInfo* e : enemies) {
        std::string upper = e->Name();
        // The cast matters because std::toupper is undefined for negative char values.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto info = db.GetEnemyInfo(upper);
        ASSERT_TRUE(info) << e->Name();
        EXPECT_EQ(info->Health, e->f_health());
    }
}

// A missing row would leave that stage with nowhere to store its progress, so stages 0 to 3 are
// each looked up.
TEST_F(PlayerDataAssetTest, EveryMajorStageHasItsProgressRow) {
    auto& db = StageClearDatabase::Instance();
    for (int stage = 0; stage <= 3; ++stage) EXPECT_TRUE(db.FindEntityWithMajorStage(stage)) << stage;
}
