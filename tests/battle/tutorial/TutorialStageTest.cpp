// The tutorial stage as it is built for play: nine scripted steps walked from minor stage 0 to
// the result, each step's door, cleared flag, caption and analytics, the handed-out card, and the
// stored mark that the tutorial is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/InGameScene.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/enemies/EnemyActor.h"
#include "battle/hud/DodgeButton.h"
#include "battle/stage/Loot.h"
#include "battle/stage/StageManager.h"
#include "battle/stage/TutorialStageMaker.h"
#include "battle/tutorial/TutorialOverlayView.h"
#include "battle/tutorial/TutorialSteps.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Settings.h"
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
#include "tests/support/TestSupport.h"

namespace {

using namespace engine;

class TutorialStageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Forget();
        tables::EnsureRowFactories();
        TableDatabase::SetInstance(TableDatabase::LoadAsset());
        Database::isAlreadyLoaded = true;
        analytics = std::make_shared<FakeAnalytics>();
        AnalyticsServices::Set(analytics);
        RewardedAds::Set(std::make_shared<FakeRewardedAds>());
        Network::Set(std::make_shared<FakeReachability>());
        StaticParams::SetValue("majorStage", BoxedValue(0));
        engine->Scenes().Register("2.InGame", BuildInGameScene);
        engine->Scenes().LoadScene("2.InGame");
        StepFrames(3);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Forget();
        RewardedAds::Set(nullptr);
        Network::Set(nullptr);
        AnalyticsServices::Reset();
        TableDatabase::ResetInstance();
        TemplateRegistry::Instance().Clear();
    }
    void Forget() {
        InventoryDatabase::ResetForTests();
        UserInfoDatabase::ResetForTests();
        AnalyticsManager::ResetForTests();
        Database::ResetLoadStateForTests();
        StageUnitDatabase::Instance().ForgetPreparationForTests();
        StaticParams::ClearForTests();
        EventManager::ResetForTests();
    }
    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> names;
        for (auto& e : analytics->events)
            if (e.service == "analytics" && e.name.rfind("tutorial_start", 0) == 0) names.push_back(e.name);
        return names;
    }
    std::shared_ptr<FakeAnalytics> analytics;
};

struct StepRow {
    const char* caption;
    bool walkThrough;  // door open and cleared at once; a fight step waits for its enemies
    bool gaugeBlocked;
};

TEST_F(TutorialStageTest, WalksTheNineStepsToTheResultAndStoresTheClear) {
    StageManager* stage = StageManager::Instance();
    ActorManager* actors = ActorManager::Instance();
    ASSERT_TRUE(stage && actors);
    auto* maker = FindObjectOfType<TutorialStageMaker>();
    ASSERT_TRUE(maker);
    auto* selection = FindObjectOfType<CardSelectionViewController>(true);
    ASSERT_TRUE(selection);
    ASSERT_EQ(maker->tutorialInfos.size(), 9u);
    ASSERT_EQ(stage->majorStage(), 0);
    Settings::DeleteKey("CLEAR_TUTORIAL");

    const StepRow rows[] = {
        {"TUTORIAL_STAGE_01", true, true},  {"TUTORIAL_STAGE_02", false, false}, {"TUTORIAL_STAGE_03", false, true},
        {"TUTORIAL_STAGE_04", true, false}, {"TUTORIAL_STAGE_05", false, false}, {"TUTORIAL_STAGE_DODGE", true, false},
        {"TUTORIAL_STAGE_06", true, false}, {"TUTORIAL_STAGE_07", false, false}, {"TUTORIAL_STAGE_08", true, false},
    };
    for (int minor = 0; minor < 9; ++minor) {
        SCOPED_TRACE("minor stage " + std::to_string(minor));
        const StepRow& row = rows[minor];
        ASSERT_EQ(stage->minorStage(), minor);
        TutorialInfo* info = maker->currTutorialInfo.Get();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->descriptionKey, row.caption);
        ASSERT_TRUE(info->tutorialText.Get());
        EXPECT_FALSE(info->tutorialText->text().empty());
        EXPECT_EQ(actors->blockCardGagueIncrease, row.gaugeBlocked);
        EXPECT_EQ(info->isStageCleared(), row.walkThrough);
        ASSERT_TRUE(info->nextStageDoor.Get());
        EXPECT_EQ(info->nextStageDoor->IsOpen(), row.walkThrough);
        if (!row.walkThrough) {
            // The fixed map's enemies stand on the field; the fight is won by killing them.
            EXPECT_FALSE(Scene().FindObjectsOfType<EnemyActor>().empty());
            actors->PauseAll(false);
            actors->KillAllEnemy();
            StepSeconds(3.f);
            // The win offers its card choice; the first card is kept.
            for (int i = 0; i < 3 && selection->IsShowing(); ++i) {
                selection->Select(0);
                selection->Decide();
                StepSeconds(2.f);
            }
            EXPECT_TRUE(stage->IsCleared());
            EXPECT_TRUE(info->nextStageDoor->IsOpen());
        }
        if (minor == 0) {
            EXPECT_EQ(Loot::Instance()->Coin(), 3000);
            EXPECT_FALSE(StaticParams::GetValue("noHeartMode", true).AsBool());
            auto* dodge = FindObjectOfType<DodgeButton>(true);
            ASSERT_TRUE(dodge);
            EXPECT_FALSE(dodge->Owner().ActiveSelf());
        }
        if (minor == 3) {
            std::vector<std::string> hand = CardManager::Instance()->GetMyCardsIdList();
            EXPECT_NE(std::find(hand.begin(), hand.end(), Tutorial04Info::kGivenCard), hand.end());
        }
        if (minor == 5) {
            EXPECT_TRUE(FindObjectOfType<DodgeButton>(true)->Owner().ActiveSelf());
        }
        if (minor == 6) {
            EXPECT_TRUE(PlayerActor::Instance()->nowOnTutorial);
        }
        EXPECT_EQ(Settings::GetInt("CLEAR_TUTORIAL", 0), minor == 8 ? 1 : 0);
        stage->GoToNextStage();
        StepSeconds(3.f);
    }
    EXPECT_TRUE(stage->HasEnded());
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"tutorial_start_1", "tutorial_start_4", "tutorial_start_3",
                                                          "tutorial_start_2", "tutorial_start_5", "tutorial_start_6",
                                                          "tutorial_start_7", "tutorial_start_8"}));
}

// Hints: one at a time, the next from the queue after about 5.25 s, a shown one not again, a
// door walk puts a hint away, and a minor stage past the list ends the hints for good.
TEST_F(TutorialStageTest, StageHintsQueueShowOnceAndEndForGood) {
    auto* view = FindObjectOfType<TutorialOverlayView>(true);
    ASSERT_TRUE(view);
    Settings::DeleteKey("CLEAR_ALL_TUTORIAL");
    ASSERT_EQ(view->m_TutorialKeys.size(), 10u);
    EventManager& bus = EventManager::Instance();
    bus.Broadcast("SHOW_TUTORIAL", BoxedValue(0));
    StepFrames(2);
    bus.Broadcast("SHOW_TUTORIAL", BoxedValue(1));
    EXPECT_TRUE(view->IsContentShowing());
    EXPECT_TRUE(view->m_Attention->Owner().ActiveSelf());
    EXPECT_EQ(view->QueueSize(), 1u);
    StepSeconds(5.5f);
    EXPECT_TRUE(view->IsContentShowing());  // the queued one
    EXPECT_EQ(view->QueueSize(), 0u);
    bus.Broadcast("CLOSE_TUTORIAL");
    EXPECT_FALSE(view->IsContentShowing());
    EXPECT_FALSE(view->m_Attention->Owner().ActiveSelf());
    bus.Broadcast("SHOW_TUTORIAL", BoxedValue(0));  // shown before: nothing
    StepFrames(2);
    EXPECT_FALSE(view->IsContentShowing());
    bus.Broadcast("SHOW_TUTORIAL", BoxedValue(10));
    EXPECT_TRUE(view->IsClearAllTutorial());
    EXPECT_EQ(Settings::GetInt("CLEAR_ALL_TUTORIAL", 0), 1);
    bus.Broadcast("SHOW_TUTORIAL", BoxedValue(2));
    StepFrames(2);
    EXPECT_FALSE(view->IsContentShowing());
    Settings::DeleteKey("CLEAR_ALL_TUTORIAL");
}

}  // namespace
