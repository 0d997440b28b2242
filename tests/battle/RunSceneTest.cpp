// A run in the battle scene as it is built for play: a stage's enemies die and drop their gold,
// the drops fly in at the clear, a death with an advert that is not watched to the end fails the
// run, and the run is paid exactly once into the account and the save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "battle/InGameScene.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/enemies/EnemyActor.h"
#include "battle/hud/HeaderViewController.h"
#include "battle/hud/ResultPopupView.h"
#include "battle/stage/FieldLoot.h"
#include "battle/stage/Loot.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/db/TableDatabase.h"
#include "engine/services/Analytics.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/RewardedAds.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/Database.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/StageUnitDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/RowFactories.h"
#include "tests/battle/InGameFixture.h"

namespace {

using namespace engine;

class RunSceneTest : public battle_testing::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        analytics = std::make_shared<FakeAnalytics>();
        AnalyticsServices::Set(analytics);
        ads = std::make_shared<FakeRewardedAds>();
        RewardedAds::Set(ads);
        Network::Set(std::make_shared<FakeReachability>());
        engine->Scenes().LoadScene("2.InGame");
        StepFrames(3);
        hero = PlayerActor::Instance();
        manager = ActorManager::Instance();
    }
    void TearDown() override {
        InGameTest::TearDown();
        RewardedAds::Set(nullptr);
        Network::Set(nullptr);
        AnalyticsServices::Reset();
    }
    PlayerActor* hero = nullptr;
    ActorManager* manager = nullptr;
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeRewardedAds> ads;
};

TEST_F(RunSceneTest, KillsDropsTheClearsCollectionAndOnePayoutAfterAFailedRevive) {
    ASSERT_TRUE(hero && manager);
    Loot* loot = Loot::Instance();
    ASSERT_TRUE(loot);
    auto* header = FindObjectOfType<HeaderViewController>();
    auto* result = FindObjectOfType<ResultPopupView>(true);
    ASSERT_TRUE(header && result);

    // A stage of plain kinds from the stage table, made from their templates.
    int gold = 0;
    SceneObject& listener = Scene().CreateObject("Listener");
    EventManager::Instance().Listen("INCREASE_GOLD_INGAME", &listener,
                                    [&](auto&, auto&, const BoxedValue& v) { gold += v.AsInt(); });
    for (const char* key : {"club", "club", "bat", "archer", "dnknight"}) {
        SceneObject* made = manager->InstantiateEnemy(key);
        ASSERT_TRUE(made) << key;
        ASSERT_TRUE(made->GetComponent<EnemyActor>()) << key;
        made->GetTransform().SetPosition({0, 0, 6});
    }
    StepFrames(2);
    manager->PauseAll(false);
    manager->KillAllEnemy();
    Step();
    const int coinsOnField = int(Scene().FindObjectsOfType<FieldCoin>().size());
    EXPECT_GE(coinsOnField, 10);
    EXPECT_EQ(gold, 0);  // they wait for the clear
    StepSeconds(4.f);    // the last kill's clear sends "COLLECT_ALL_ITEMS"; the coins fly in
    EXPECT_TRUE(Scene().FindObjectsOfType<FieldCoin>().empty());
    EXPECT_GT(gold, 0);
    EXPECT_EQ(loot->Coin(), gold);
    EXPECT_LE(loot->Exp(), gold / 3);  // a third of each coin, rounded down coin by coin
    const int runExp = loot->Exp();
    EXPECT_GT(runExp, 0);

    // The hero falls; the advert to revive is not watched to the end.
    const int accountGold = UserInfoDatabase::Instance().GetGold();
    const int accountExp = UserInfoDatabase::Instance().GetExp();
    hero->Kill();
    StepSeconds(2.1f);
    ASSERT_TRUE(result->IsCountingDown());
    result->ReviveWithAd();
    StepSeconds(1.f);
    ads->Finish(false);
    EXPECT_TRUE(result->IsResultShown());
    StepSeconds(8.f);
    result->ShowFail(false);
    EventManager::Instance().Broadcast("PLAYER_DEAD");
    StepSeconds(3.f);

    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), accountGold + gold);
    EXPECT_EQ(UserInfoDatabase::Instance().GetExp(), accountExp + runExp);
    EXPECT_EQ(StaticParams::GetValue("LOOTED_GOLD", 0).AsInt(), gold);
    int adverts = 0;
    for (auto& e : analytics->events) adverts += e.service == "analytics" && e.name == "show_reward_ads_start";
    EXPECT_EQ(adverts, 1);
    int failures = 0;
    for (auto& e : analytics->events) failures += e.service == "analytics" && e.name.rfind("EventFailedStage_", 0) == 0;
    EXPECT_EQ(failures, 1);

    // The save file holds the one payout: a fresh process reads it back.
    ASSERT_TRUE(std::filesystem::exists(dir->File("Inventory.dat")));
    UserInfoDatabase::ResetForTests();
    InventoryDatabase::ResetForTests();
    Database::ResetLoadStateForTests();
    TableDatabase::SetInstance(TableDatabase::LoadAsset());
    UserInfoDatabase::Instance().Initialize();
    EXPECT_EQ(UserInfoDatabase::Instance().GetGold(), accountGold + gold);
}

}  // namespace
