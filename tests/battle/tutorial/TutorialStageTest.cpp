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
#include "battle/tutorial/TutorialView.h"
#include "battle/tutorial/TutorialViewSteps.h"
#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardView.h"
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
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/battle/InGameFixture.h"

namespace {

using namespace engine;

class TutorialStageTest : public battle_testing::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        analytics = std::make_shared<FakeAnalytics>();
        AnalyticsServices::Set(analytics);
        RewardedAds::Set(std::make_shared<FakeRewardedAds>());
        Network::Set(std::make_shared<FakeReachability>());
        StaticParams::SetValue("majorStage", BoxedValue(0));
        if (startMinor > 0) SetInGameStageTest(0, startMinor, false);
        engine->Scenes().LoadScene("2.InGame");
        StepFrames(3);
    }
    void TearDown() override {
        InGameTest::TearDown();
        RewardedAds::Set(nullptr);
        Network::Set(nullptr);
        AnalyticsServices::Reset();
    }
    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> names;
        for (auto& e : analytics->events)
            if (e.service == "analytics" && e.name.rfind("tutorial_start", 0) == 0) names.push_back(e.name);
        return names;
    }
    std::shared_ptr<FakeAnalytics> analytics;
    int startMinor = 0;  // the step the battle opens at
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
            // A won fight offers a card choice when the gauge filled; step 03 blocks the gauge.
            if (row.gaugeBlocked) {
                EXPECT_FALSE(selection->IsShowing()) << "no choice while the gauge is blocked";
            }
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
// The first step opens the way in the frame the arena is made: its torches burn from the start
// (they used to go out again at their own start-up, which runs after the step).
TEST_F(TutorialStageTest, TheFirstStepsTorchesBurnFromTheStart) {
    StageManager* stage = StageManager::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->minorStage(), 0);
    StepSeconds(1.f);
    ASSERT_TRUE(stage->m_LeftTorch.Get() && stage->m_RightTorch.Get());
    EXPECT_TRUE(stage->m_LeftTorch->IsLitNormal());
    EXPECT_TRUE(stage->m_RightTorch->IsLitNormal());
}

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

// Each hint's frame sits over what its text names: a control of the battle screen, or the field
// between the header and the gauges for the hints about what happens there.
TEST_F(TutorialStageTest, EveryHintFramesWhatItsTextNames) {
    auto* view = FindObjectOfType<TutorialOverlayView>(true);
    ASSERT_TRUE(view);
    auto rectOf = [](RectTransform& rt) {
        auto c = rt.WorldCorners();
        return UiRect{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::abs(c[2].x - c[0].x),
                      std::abs(c[2].y - c[0].y)};
    };
    auto controlRect = [&](const char* name) -> UiRect {
        SceneObject* obj = nullptr;
        for (RectTransform* rt : Scene().FindObjectsOfType<RectTransform>(true))
            if (rt->Owner().Name() == name) obj = &rt->Owner();
        EXPECT_TRUE(obj) << name;
        return obj ? rectOf(*obj->GetComponent<RectTransform>()) : UiRect{};
    };
    const UiRect header = controlRect("Header");
    const UiRect fever = controlRect("FeverGauge");
    struct Row {
        const char* key;
        const char* control;  // nullptr: the field
    };
    const Row rows[] = {
        {"TUTORIAL_HINT_1", "HealButton"},  {"TUTORIAL_HINT_2", "ManaGauge"},   {"TUTORIAL_HINT_3", "CardGauge"},
        {"TUTORIAL_HINT_4", "FeverGauge"},  {"TUTORIAL_HINT_5", "FeverGauge"},  {"TUTORIAL_HINT_6", nullptr},
        {"TUTORIAL_HINT_8", "DodgeButton"}, {"TUTORIAL_HINT_9", nullptr},       {"TUTORIAL_HINT_10", "PauseButton"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        TutorialContent* content = view->GetTutorialContent(row.key);
        ASSERT_TRUE(content && content->attentionBox.Get());
        UiRect frame = rectOf(*content->attentionBox.Get());
        glm::vec2 centre{frame.x + frame.width * 0.5f, frame.y + frame.height * 0.5f};
        if (row.control) {
            UiRect c = controlRect(row.control);
            EXPECT_TRUE(centre.x >= c.x && centre.x <= c.xMax() && centre.y >= c.y && centre.y <= c.yMax())
                << "the frame's centre is off " << row.control;
        } else {
            EXPECT_GT(frame.y, fever.yMax()) << "over the gauges";
            EXPECT_LT(frame.yMax(), header.y) << "over the header";
        }
    }
}

// The guided overlay of the tutorial stage, as a player meets it from step 04 on.
class TutorialGuideTest : public TutorialStageTest {
protected:
    void SetUp() override {
        if (startMinor == 0) startMinor = 3;
        TutorialStageTest::SetUp();
        pointer = std::make_unique<ui_test::Pointer>(*engine);
        view = FindObjectOfType<TutorialView>(true);
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        pointer.reset();
        TutorialStageTest::TearDown();
    }
    // The screen centre of an object's rectangle.
    static glm::vec2 Centre(SceneObject& obj) {
        auto c = obj.GetComponent<RectTransform>()->WorldCorners();
        glm::vec3 m = (c[0] + c[2]) * 0.5f;
        return {m.x, m.y};
    }
    std::vector<std::string> MainEvents() const {
        std::vector<std::string> names;
        for (auto& e : analytics->events)
            if (e.service == "analytics" && e.name.rfind("tutorial_main", 0) == 0) names.push_back(e.name);
        return names;
    }
    std::unique_ptr<ui_test::Pointer> pointer;
    TutorialView* view = nullptr;
};

TEST_F(TutorialGuideTest, DeckThenDragThenDodgeWithTheHoleOverEachControl) {
    StageManager* stage = StageManager::Instance();
    ASSERT_EQ(stage->minorStage(), 3);
    auto* deck = FindObjectOfType<CardDeckButton>(true);
    ASSERT_TRUE(deck);
    EXPECT_FALSE(view->Owner().ActiveSelf()) << "the step waits a second before pointing";
    for (int i = 0; i < 300 && !view->Owner().ActiveSelf(); ++i) StepFrames(1);
    ASSERT_TRUE(view->Owner().ActiveSelf());
    StepSeconds(0.3f);
    EXPECT_EQ(view->currentIndex(), 0);
    auto* openDeck = view->GetComponent<Tutorial1OpenDeck>();
    ASSERT_TRUE(openDeck);
    EXPECT_TRUE(openDeck->m_TouchGuideInstance.Get()) << "the tapping hand is out 0.2 s after the step";
    // The hole sits over the deck button, and the hand's fingertip on the hole.
    glm::vec2 button = Centre(deck->Owner());
    glm::vec2 hole = Centre(view->m_UnmaskArea->Owner());
    EXPECT_NEAR(hole.x, button.x, 1.f);
    EXPECT_NEAR(hole.y, button.y, 1.f);
    glm::vec3 hand = openDeck->m_TouchGuideInstance->GetTransform().Position();
    EXPECT_NEAR(hand.x, button.x, 1.f);

    // A press on the dark beside the hole is caught there; nothing opens, the step stays.
    pointer->Tap({540, 1200});
    EXPECT_TRUE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->currentIndex(), 0);
    auto* wrapper = FindObjectOfType<CardDeckWrapperView>(true);
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(wrapper->m_CardDeckView->isShowing());

    // A press inside the hole reaches the deck button: the deck opens, the step closes and a
    // second later the dragging hand is shown over the first hand slot.
    pointer->Tap(button);
    EXPECT_TRUE(wrapper->m_CardDeckView->isShowing());
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_FALSE(openDeck->m_TouchGuideInstance.Get()) << "Close removes the hand";
    StepSeconds(1.3f);
    ASSERT_TRUE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->currentIndex(), 1);
    auto* drag = view->GetComponent<Tutorial2DragCard>();
    ASSERT_TRUE(drag->m_DragGuideInstance.Get());
    glm::vec2 slot = Centre(drag->m_UnmaskPosition->Owner());
    hole = Centre(view->m_UnmaskArea->Owner());
    EXPECT_NEAR(hole.x, slot.x, 1.f);
    EXPECT_NEAR(hole.y, slot.y, 1.f);

    // Pressing the card in the hole hides the step.
    pointer->Down(slot);
    EXPECT_FALSE(view->Owner().ActiveSelf());
    pointer->Up(slot);

    // The dodge step: a second after it loads the minion button is pointed at; its press hides it.
    StepSeconds(1.f);
    stage->GoToNextStage();  // minor 4 is a fight
    StepSeconds(2.f);
    ActorManager::Instance()->PauseAll(false);
    ActorManager::Instance()->KillAllEnemy();
    StepSeconds(3.f);
    auto* selection = FindObjectOfType<CardSelectionViewController>(true);
    for (int i = 0; i < 3 && selection->IsShowing(); ++i) {
        selection->Select(0);
        selection->Decide();
        StepSeconds(2.f);
    }
    if (wrapper->m_CardDeckView->isShowing()) wrapper->CloseDeck();
    stage->GoToNextStage();
    StepSeconds(2.5f);
    ASSERT_EQ(stage->minorStage(), 5);
    ASSERT_TRUE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->currentIndex(), 2);
    auto* dodge = FindObjectOfType<DodgeButton>(true);
    glm::vec2 dodgeAt = Centre(dodge->Owner());
    hole = Centre(view->m_UnmaskArea->Owner());
    EXPECT_NEAR(hole.x, dodgeAt.x, 1.f);
    EXPECT_NEAR(hole.y, dodgeAt.y, 1.f);
    dodge->m_Button->onClick.Invoke();
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_EQ(MainEvents(), (std::vector<std::string>{"tutorial_main_1", "tutorial_main_2"}));
}

TEST_F(TutorialGuideTest, HideWhileInactiveAndPastTheLastStepChangeNothing) {
    EventManager::Instance().Broadcast("TUTORIAL_HIDE_VIEW");
    EXPECT_FALSE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->currentIndex(), -1);
    view->StartTutorialAtIndex(2);
    EXPECT_TRUE(view->Owner().ActiveSelf());
    EXPECT_TRUE(view->IsCompleteAllTutorials());
    view->ShowNextTutorial(true);
    EXPECT_FALSE(view->Owner().ActiveSelf()) << "past the last step the view only hides";
    EXPECT_EQ(view->currentIndex(), 2);
}

TEST_F(TutorialGuideTest, CloseBeforeTheHandIsOutLeavesNoHand) {
    view->StartTutorialAtIndex(0);
    StepSeconds(0.1f);
    view->Hide();
    StepSeconds(0.5f);
    EXPECT_FALSE(view->GetComponent<Tutorial1OpenDeck>()->m_TouchGuideInstance.Get());
    for (TouchGuide* hand : Scene().FindObjectsOfType<TouchGuide>(true)) EXPECT_FALSE(hand->Owner().ActiveInHierarchy());
}

}  // namespace

namespace {

// The minion button's step follows the dodge stage however the player got there: opened at that
// stage directly, or after walking on from step 04 without opening the deck.
TEST_F(TutorialGuideTest, WalkingPastTheDeckStepStillPointsAtTheMinionButtonLater) {
    StageManager* stage = StageManager::Instance();
    for (int i = 0; i < 300 && !view->Owner().ActiveSelf(); ++i) StepFrames(1);
    StepSeconds(0.3f);
    ASSERT_EQ(view->currentIndex(), 0) << "the deck step is out; the player walks on without it";
    auto* openDeck = view->GetComponent<Tutorial1OpenDeck>();
    ASSERT_TRUE(openDeck->m_TouchGuideInstance.Get());
    stage->GoToNextStage();  // minor 4, a fight
    StepSeconds(2.f);
    ActorManager::Instance()->PauseAll(false);
    ActorManager::Instance()->KillAllEnemy();
    StepSeconds(3.f);
    auto* selection = FindObjectOfType<CardSelectionViewController>(true);
    for (int i = 0; i < 3 && selection->IsShowing(); ++i) {
        selection->Close();
        StepSeconds(1.f);
    }
    stage->GoToNextStage();
    StepSeconds(2.5f);
    ASSERT_EQ(stage->minorStage(), 5);
    ASSERT_TRUE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->currentIndex(), view->IndexOfStep<TutorialView_PressDodge>());
    EXPECT_FALSE(openDeck->m_TouchGuideInstance.Get()) << "the deck step's hand is put away";
    auto* dodge = FindObjectOfType<DodgeButton>(true);
    glm::vec2 dodgeAt = Centre(dodge->Owner());
    glm::vec2 hole = Centre(view->m_UnmaskArea->Owner());
    EXPECT_NEAR(hole.x, dodgeAt.x, 1.f);
    EXPECT_NEAR(hole.y, dodgeAt.y, 1.f);
}

class TutorialDodgeStartTest : public TutorialGuideTest {
protected:
    TutorialDodgeStartTest() { startMinor = 5; }
};

TEST_F(TutorialDodgeStartTest, OpeningAtTheDodgeStagePointsAtTheMinionButton) {
    ASSERT_EQ(StageManager::Instance()->minorStage(), 5);
    for (int i = 0; i < 300 && !view->Owner().ActiveSelf(); ++i) StepFrames(1);
    StepSeconds(0.3f);
    ASSERT_TRUE(view->Owner().ActiveSelf());
    EXPECT_EQ(view->currentIndex(), view->IndexOfStep<TutorialView_PressDodge>());
    EXPECT_FALSE(view->GetComponent<Tutorial1OpenDeck>()->m_TouchGuideInstance.Get());
    auto* dodge = FindObjectOfType<DodgeButton>(true);
    glm::vec2 dodgeAt = Centre(dodge->Owner());
    glm::vec2 hole = Centre(view->m_UnmaskArea->Owner());
    EXPECT_NEAR(hole.x, dodgeAt.x, 1.f);
    EXPECT_NEAR(hole.y, dodgeAt.y, 1.f);
}

}  // namespace
