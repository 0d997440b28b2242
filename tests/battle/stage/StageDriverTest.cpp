// The stage driver in the battle scene as it is built for play, started in its stage test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleViewController.h"
#include "battle/GameManager.h"
#include "battle/InGameScene.h"
#include "battle/PauseView.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/enemies/EnemyActor.h"
#include "battle/hud/StageProgressBar.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/stage/StageManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Settings.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/views/PopupView.h"
#include "playerdata/Database.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/StageClearDatabase.h"
#include "playerdata/StageUnitDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/E_PlayData.h"
#include "tables/E_StageClear.h"
#include "tables/RowFactories.h"
#include "tests/battle/InGameFixture.h"

namespace {

using Type = StageEnemyData::Type;

// The tests open a stage, send the broadcasts a player's actions would cause, step the game time
// and then read the driver's state and the list of recorded broadcasts.
class StageDriverTest : public battle_testing::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        // An empty object that serves as the owner under which the recording callbacks are
        // registered.
        recorder = std::make_unique<engine::SceneObject>("recorder");
        for (const char* key : {"CLEAR_ALL_STAGE", "CLEAR_A_STAGE", "SHOW_TUTORIAL", "CLOSE_TUTORIAL", "LOAD_SCENE",
                                "INCREASE_GOLD_INGAME", "MANA_GAUGE_INIT"})
            EventManager::Instance().Listen(key, engine::AnyRef(recorder.get()),
                                            [this](const std::string& k, const engine::AnyRef&, const BoxedValue& v) {
                                                // An event is kept as its key, with "=" and the
                                                // value when that is an integer or a text:
                                                // CLEAR_A_STAGE with 1 becomes "CLEAR_A_STAGE=1".
                                                // Values of other kinds are dropped and leave the
                                                // bare key.
                                                events.push_back(k + (v.GetKind() == BoxedValue::Kind::Int
                                                                          ? "=" + std::to_string(v.AsInt())
                                                                          : v.GetKind() == BoxedValue::Kind::Text ? "=" + v.AsText()
                                                                                                                  : ""));
                                            });
    }
    // The scene at that stage once its first fade-out is over.
    StageManager& Open(int major, int minor, bool legend = false) {
        StageManager* stage = OpenStage(major, minor, 2.f, legend);
        EXPECT_NE(stage, nullptr);
        return *stage;
    }
    // Asks for activity in the hierarchy, so an inactive parent counts as uncovered too.
    bool Overlay(StageManager& s) { return s.m_FadeWhite->Owner().ActiveInHierarchy(); }
    float Alpha(StageManager& s) { return s.m_FadeWhite->color().a; }
    Kelvane::StagePixelLoader& Loader(StageManager& s) { return *s.m_StagePixelLoader.Get(); }
    // Compares the whole entry, so an event sent with a value is found only when the value is
    // given too, as in "LOAD_SCENE=1.Main".
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

    std::unique_ptr<engine::SceneObject> recorder;
    std::vector<std::string> events;
};

TEST_F(StageDriverTest, AStageChangeIsAHalfSecondFadeInTheLoadAWaitAndAFadeOut) {
    StageManager& stage = Open(2, 0);
    EXPECT_FALSE(Overlay(stage));
    EXPECT_EQ(stage.m_CurrStageType, Type::FIRST);
    EXPECT_TRUE(stage.m_NextStageDoor->IsOpen()) << "the opening stage starts open";
    EXPECT_FALSE(stage.IsCleared()) << "but not cleared: the opening choice clears it";
    // Stands in for the opening card choice, so the test need not operate the card view.
    EventManager::Instance().Broadcast("CLEAR_MINOR_STAGE");
    ASSERT_TRUE(stage.IsCleared());
    EXPECT_TRUE(stage.m_LeftTorch->IsLitNormal());

    stage.GoToNextStage();
    EXPECT_EQ(stage.minorStage(), 1);
    EXPECT_TRUE(Overlay(stage)) << "covered at once";
    stage.GoToNextStage();  // a second pass during the change
    EXPECT_EQ(stage.minorStage(), 1) << "no stage is skipped";
    // Half way through the fade-in. The wide band leaves room for the length of a frame and the
    // shape of the fade.
    StepSeconds(0.25f);
    EXPECT_GT(Alpha(stage), 0.2f);
    EXPECT_LT(Alpha(stage), 0.9f);
    // Frozen while the game is paused.
    engine::Time::SetTimeScale(0);
    float held = Alpha(stage);
    // A full second is longer than the whole fade-in, so a fade running on unscaled time would
    // show here. The comparison is exact because nothing may advance.
    StepSeconds(1.f);
    EXPECT_EQ(Alpha(stage), held);
    engine::Time::SetTimeScale(1);
    // Only unfrozen time counts: 0.25 + 0.27 = 0.52 s, just past the load at 0.5 s.
    StepSeconds(0.27f);
    EXPECT_EQ(stage.m_CurrStageType, Type::NORMAL) << "loaded at 0.5 s";
    EXPECT_TRUE(ActorManager::Instance()->IsPausedAll()) << "the actors wait behind the cover";
    EXPECT_FALSE(ActorManager::Instance()->Enemies().empty()) << "the map's enemies exist on return of the load";
    EXPECT_FALSE(stage.m_NextStageDoor->IsOpen());
    EXPECT_TRUE(Overlay(stage));
    // Now 1.42 s of 1.5 s, so the cover is still up; the 0.15 s below brings it to 1.57 s, past
    // the end of the fade-out.
    StepSeconds(0.9f);
    EXPECT_TRUE(Overlay(stage)) << "0.5 s wait, then the 0.5 s fade-out";
    StepSeconds(0.15f);
    EXPECT_FALSE(Overlay(stage));
    EXPECT_FALSE(ActorManager::Instance()->IsPausedAll());
    // The event list is not cleared in this test, so this holds for a broadcast at any point since
    // the fixture was set up.
    EXPECT_TRUE(Has("CLOSE_TUTORIAL"));
}

TEST_F(StageDriverTest, FightsTakeTheirSpawnValuesFromTheMajorStage) {
    // The ratio grows by 0.05 per minor stage: 1 gives 0.05, 13 gives 0.65 and 20 gives 1.0. The
    // minimum is 5 in major stage 1 and 10 in the others tried, and the top-only load is expected
    // for stage 1.1 but not for 2.1.
    struct Case {
        int major, minor;
        float ratio;
        int minimum;
        bool topOnly;
    } cases[] = {{1, 1, 0.05f, 5, true}, {2, 1, 0.05f, 10, false}, {3, 20, 1.0f, 10, false}, {2, 13, 13 * 0.05f, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        StageManager& stage = Open(c.major, c.minor);
        ASSERT_EQ(stage.m_CurrStageType, Type::NORMAL);
        // An exact float comparison, which is why the case above is written as 13 * 0.05f: the
        // product rounds like the driver's, while a literal 0.65f might not.
        EXPECT_EQ(Loader(stage).m_SpawnRatio, c.ratio);
        EXPECT_EQ(Loader(stage).m_MinSpawnCount, c.minimum);
        EXPECT_EQ(Loader(stage).m_LoadTopOnly, c.topOnly);
        // Each case opens the scene anew, so a header kept from the previous case's scene would
        // fail here.
        EXPECT_EQ(stage.m_HeaderViewController->Owner().GetScene(), &Scene());
    }
}

TEST_F(StageDriverTest, AnUnclearedStageKeepsTheHero) {
    StageManager& stage = Open(2, 1);
    // Drops what opening the stage logged, so the messages below come from the refused move.
    log->Clear();
    stage.GoToNextStage();
    EXPECT_EQ(stage.minorStage(), 1);
    EXPECT_FALSE(Overlay(stage));
    // The two messages say that the next stage cannot be entered, and that moving on needs all
    // enemies removed and a card chosen.
    EXPECT_TRUE(log->Contains("다음 스테이지로 넘어갈 수 없음."));
    EXPECT_TRUE(log->Contains("스테이지 이동 조건 1. 모든 적 제거, 2. 카드 선택"));
}

TEST_F(StageDriverTest, TheEndOfTheMajorStageBroadcastsOnceAndNotTheMissionInTheTutorial) {
    // The tutorial is major stage 0: reaching its end broadcasts CLEAR_ALL_STAGE but leaves out
    // CLEAR_A_STAGE.
    struct Case {
        int major, minor;
        std::vector<std::string> expected;
    } cases[] = {{1, 15, {"CLEAR_ALL_STAGE", "CLEAR_A_STAGE=1"}}, {0, 8, {"CLEAR_ALL_STAGE"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        StageManager& stage = Open(c.major, c.minor);
        events.clear();
        EventManager::Instance().Broadcast("CLEAR_MINOR_STAGE");
        // Called twice on purpose: the second call, after the end was reached, must not broadcast
        // again.
        stage.GoToNextStage();
        stage.GoToNextStage();
        // Twice the length of a fade-in, so a change started by mistake would have had time to
        // cover the screen and load.
        StepSeconds(1.f);
        std::vector<std::string> ends;
        // The prefix keeps both CLEAR_ALL_STAGE and CLEAR_A_STAGE and drops the rest. The vectors
        // are compared whole, so the order and the number of broadcasts count as well.
        for (const std::string& e : events)
            if (e.rfind("CLEAR_A", 0) == 0) ends.push_back(e);
        EXPECT_EQ(ends, c.expected);
        EXPECT_TRUE(stage.HasEnded());
        EXPECT_FALSE(Overlay(stage)) << "no fade at the end";
    }
}

TEST_F(StageDriverTest, AClearRaisesTheStoredProgressOfItsModeAndShowsMajorOnesHints) {
    // Hints are expected in major stage 1 alone. The last case is the tutorial's opening stage,
    // where the stored progress stays 0 after a clear.
    struct Case {
        int major, minor;
        bool legend;
        bool hint;
    } cases[] = {{1, 4, false, true}, {2, 4, false, false}, {3, 4, true, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + (c.legend ? "L" : ""));
        StageManager& stage = Open(c.major, c.minor, c.legend);
        // Events from opening the stage are dropped, so a hint found below was caused by the
        // clear.
        events.clear();
        EventManager::Instance().Broadcast("CLEAR_MINOR_STAGE");
        E_StageClear* row = StageClearDatabase::Instance().FindEntityWithMajorStage(c.major);
        ASSERT_NE(row, nullptr);
        // The first check reads the column of the mode being played, the second that of the other
        // mode: clearing 3.4 in legend stores 4 there and leaves the normal progress at 0.
        EXPECT_EQ(c.legend ? row->f_maxReachLegendMinorStage() : row->f_maxReachMinorStage(), c.minor);
        EXPECT_EQ(c.legend ? row->f_maxReachMinorStage() : row->f_maxReachLegendMinorStage(), 0);
        // The hint carries the minor stage as its value, so stage 1.4 is looked up as
        // "SHOW_TUTORIAL=4".
        EXPECT_EQ(Has("SHOW_TUTORIAL=" + std::to_string(c.minor)), c.hint);
        EXPECT_TRUE(stage.m_NextStageDoor->IsOpen());
        EXPECT_FALSE(stage.GetBossHealthBar()->Owner().ActiveSelf());
    }
}

TEST_F(StageDriverTest, BossStagesShowTheBarAndTheMarkSitsOnTheDoorBeforeThem) {
    // Major stage 1 has its first boss at minor stage 5, so the door of stage 4 carries the mark,
    // and the door of stage 5 itself must not.
    StageManager& before = Open(1, 4);
    EXPECT_TRUE(before.m_NextStageDoor->m_BossMark->ActiveSelf());
    StageManager& stage = Open(1, 5);
    ASSERT_EQ(stage.m_CurrStageType, Type::BOSS);
    EXPECT_TRUE(stage.GetBossHealthBar()->Owner().ActiveSelf());
    // The bar holds what the map placed; a summoning boss calls its first helpers at the
    // start of the fight, after the bar was set.
    float placed = 0;
    // Enemies without the IsDropItem flag are left out, which keeps the helpers called after the
    // start from raising the sum above what the bar was set to. Empty references in the list are
    // skipped.
    for (const auto& e : ActorManager::Instance()->Enemies())
        if (EnemyActor* enemy = e ? e->GetComponent<EnemyActor>() : nullptr; enemy && enemy->IsDropItem)
            placed += enemy->GetInfo().MaxHealth;
    EXPECT_EQ(stage.GetBossHealthBar()->MaxValue(), placed);
    // The boss is still alive, so the door stays shut.
    EXPECT_FALSE(stage.m_NextStageDoor->IsOpen());
    EXPECT_FALSE(stage.m_NextStageDoor->m_BossMark->ActiveSelf());
}

TEST_F(StageDriverTest, AResumedStageIsBuiltEmptyOnceAndRestStagesStartCleared) {
    StageManager& stage = Open(1, 2);
    // Stage 1.2 is a fight and opened with enemies; they are removed so that any enemy found after
    // the resume would have come from the build.
    ActorManager::Instance()->ClearAllEnemies();
    stage.GoToStageEmpty(1, 5);  // a resumed boss stage
    // The flag covers a single build. If it stayed set, the stages after the resumed one would be
    // built without enemies too.
    EXPECT_FALSE(stage.m_LoadFromSaveData) << "spent by the build";
    EXPECT_TRUE(ActorManager::Instance()->Enemies().empty());
    EXPECT_FALSE(stage.GetBossHealthBar()->Owner().ActiveSelf()) << "no boss bar without enemies";
    stage.ClearStageAction();
    // Clearing takes some time to complete, so the state is read after a short step and not
    // straight after the call.
    StepSeconds(0.2f);
    EXPECT_TRUE(stage.IsCleared());

    // The type GIVEUP is the rest stage: with nothing to fight it begins cleared and its door is
    // open at once.
    StageManager& rest = Open(1, 3);
    EXPECT_EQ(rest.m_CurrStageType, Type::GIVEUP);
    EXPECT_TRUE(rest.IsCleared());
    EXPECT_TRUE(rest.m_GiveUp->ActiveSelf());
    EXPECT_TRUE(rest.m_NextStageDoor->IsOpen());
}

TEST_F(StageDriverTest, TheProgressBarMarksTheWayAndRestoresAResumedRun) {
    StageManager& stage = Open(1, 9);
    StageProgressBar& bar = *stage.m_StageProgressBar.Get();
    const float width = bar.m_MaxWidth;
    ASSERT_GT(width, 0);
    // Major stage 1: 15 minor stages, rests 3, 8, 12, bosses 5, 10 (15 is the end).
    auto x = [&](const engine::Ref<StageProgressBarWaypoint>& w) {
        return w->Owner().GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    };
    // A marker sits at minor stage / total * width: rest 3 of 15 at 0.2 of the width, rest 12 at
    // 0.8.
    EXPECT_FLOAT_EQ(x(bar.m_Waypoints[0]), 3.f / 15 * width);
    EXPECT_FLOAT_EQ(x(bar.m_Waypoints[2]), 12.f / 15 * width);
    EXPECT_FLOAT_EQ(x(bar.m_Boss[1]), 10.f / 15 * width);
    // Bosses fight at 5, 10 and 15, but 15 is the end of the bar, so the third boss marker stays
    // hidden. The fourth rest marker is hidden because this major stage has three rests.
    EXPECT_FALSE(bar.m_Boss[2]->Owner().ActiveSelf()) << "no marker at the last boss stage";
    EXPECT_FALSE(bar.m_Waypoints[3]->Owner().ActiveSelf());
    // The first call of the run lit every marker up to 9.
    EXPECT_TRUE(bar.m_Waypoints[0]->IsReached());
    // Rest 8 lies before the current stage 9, while boss 10 below lies after it and stays unlit.
    EXPECT_TRUE(bar.m_Waypoints[1]->IsReached());
    EXPECT_TRUE(bar.m_Boss[0]->IsReached());
    EXPECT_FALSE(bar.m_Boss[1]->IsReached());
    // The gauge and the current icon use the same scale as the markers: 9 / 15 is 0.6 of the
    // width.
    EXPECT_FLOAT_EQ(bar.m_Gauge->rectTransform()->SizeDelta().x, 9.f / 15 * width);
    EXPECT_FLOAT_EQ(bar.m_CurrentIcon->AnchoredPosition().x, 9.f / 15 * width);
}

TEST_F(StageDriverTest, TheFurthestReachShowsUntilPassedUnlessTheModesRewardWasTaken) {
    // The reward flag of the mode being played decides: in the third case the normal reward was
    // taken, yet the legend run still shows its mark.
    struct Case {
        bool legend, normalReward, legendReward;
        bool shown;
    } cases[] = {{false, false, false, true}, {false, true, false, false}, {true, true, false, true}, {true, false, true, false}};
    for (const Case& c : cases) {
        E_StageClear* row = StageClearDatabase::Instance().FindEntityWithMajorStage(2);
        ASSERT_NE(row, nullptr);
        // The row is written before the scene is opened, so the bar finds these values when it is
        // first set up.
        row->f_maxReachMinorStage(5);
        row->f_maxReachLegendMinorStage(5);
        row->f_receiveReward(c.normalReward);
        row->f_receiveLegendReward(c.legendReward);
        // Opened at minor stage 4, one short of the stored 5, so the furthest reach still lies
        // ahead.
        StageManager& stage = Open(2, 4, c.legend);
        StageProgressBar& bar = *stage.m_StageProgressBar.Get();
        EXPECT_EQ(bar.m_DiedIcon->Owner().ActiveSelf(), c.shown);
        if (c.shown) {
            // Major stage 2 has 21 minor stages in both modes, so a reach of 5 sits at 5 / 21,
            // about 0.24 of the width.
            EXPECT_FLOAT_EQ(bar.m_DiedIcon->AnchoredPosition().x, 5.f / 21 * bar.m_MaxWidth);
            // Stage 6 lies beyond the stored 5, so the mark has to go.
            bar.SetMinorStage(6);
            EXPECT_FALSE(bar.m_DiedIcon->Owner().ActiveSelf()) << "passed";
        }
    }
}

TEST_F(StageDriverTest, LeavingThroughThePauseAsksThenFadesToTheLobby) {
    StageManager& stage = Open(2, 1);
    auto* game = engine::FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    game->Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    auto* pause = engine::FindObjectOfType<PauseView>();
    ASSERT_NE(pause, nullptr);
    pause->GoToLobby();
    // One frame for the dialog to appear. The time scale is 0 here, so it must not depend on game
    // time passing.
    Step();
    PopupView* dialog = PopupView::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Owner().ActiveInHierarchy());
    // A scale of 1 means fully open; an opening animation driven by game time would stay at its
    // first value during the pause.
    EXPECT_EQ(dialog->m_PopupView->GetTransform().LocalScale().x, 1.f) << "shown at once, though the game stands still";
    dialog->m_OkButton->Press();
    // Confirming the exit also stores CLEAR_TUTORIAL as 1, and it happens within the button press,
    // before another frame runs.
    EXPECT_EQ(engine::Settings::GetInt("CLEAR_TUTORIAL", 0), 1);
    // The game time has to run again, since the driver's fade stands still while the scale is 0.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // The two steps enclose the moment of the scene change: not yet at 0.9 s, but done by 1.1 s.
    StepSeconds(0.9f);
    EXPECT_FALSE(Has("LOAD_SCENE=1.Main"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Has("LOAD_SCENE=1.Main"));
    // The cover stays up after the request, so the battle does not show again before the lobby
    // takes over.
    EXPECT_TRUE(Overlay(stage));
}

// A development start at a stage opens that stage once; the battle started from the lobby after it
// is the major stage the lobby chose, from its opening stage.
TEST_F(StageDriverTest, AStageTestOpensItsStageOnceAndTheNextBattleIsTheLobbysChoice) {
    StageManager& first = Open(1, 15);
    EXPECT_EQ(first.majorStage(), 1);
    EXPECT_EQ(first.minorStage(), 15);
    // The lobby hands over its choice through this static value; the earlier stage test must
    // neither override it nor keep its minor stage 15.
    StaticParams::SetValue("majorStage", 2);
    engine->Scenes().LoadScene("2.InGame");
    StepFrames(2);
    StageManager* next = StageManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->majorStage(), 2);
    EXPECT_EQ(next->minorStage(), 0);
    auto* battle = engine::FindObjectOfType<BattleViewController>(true);
    ASSERT_NE(battle, nullptr);
    // The new scene's controller is back to NONE, which proves that the stage test was used up by
    // the first start.
    EXPECT_EQ(battle->m_TestMode, BattleViewController::TestMode::NONE);
}

TEST_F(StageDriverTest, AFreshStartWithoutASavedRunIsLoggedAndStartsAtTheOpeningStage) {
    // Asks for a resume although no run is stored; the start must then fall back to the chosen
    // major stage at minor stage 0.
    StaticParams::SetValue("loadFromPlayData", true);
    StaticParams::SetValue("majorStage", 3);
    engine->Scenes().LoadScene("2.InGame");
    StepFrames(2);
    StageManager* stage = StageManager::Instance();
    ASSERT_NE(stage, nullptr);
    // The warning says that there is no saved PlayData.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "저장 된 PlayData가 없음"));
    EXPECT_EQ(stage->majorStage(), 3);
    EXPECT_EQ(stage->minorStage(), 0);
    // The header and the mana gauge registered when created, so they heard the start.
    EXPECT_TRUE(Has("INCREASE_GOLD_INGAME=0"));
    // The start value of the mana gauge is 10, sent as the event's value.
    EXPECT_TRUE(Has("MANA_GAUGE_INIT=10"));
    EXPECT_TRUE(Overlay(*stage)) << "white until the first fade-out";
}

// Listens from its creation, as the header and the gauges do, and keeps what it heard.
class StartListener : public engine::ComponentT<StartListener> {
public:
    // Registers on creation and not in StartUp, because the controller starts first and its
    // broadcasts would otherwise be missed.
    void OnCreated() override {
        for (const char* key : {"INCREASE_GOLD_INGAME", "MANA_GAUGE_INIT"})
            EventManager::Instance().Listen(key, engine::AnyRef(this),
                                            [this](const std::string& k, const engine::AnyRef&, const BoxedValue&) {
                                                // Notes whether StartUp had run when the event came,
                                                // for example "MANA_GAUGE_INIT before its start".
                                                // The entries thus show both the order of the events
                                                // and their timing.
                                                heard.push_back(k + (started ? " after" : " before") + " its start");
                                            });
    }
    void StartUp() override { started = true; }
    // The callbacks hold this pointer, so they must be removed with the component; a broadcast
    // after the scene is gone would otherwise reach a dead object.
    void OnRemoved() override {
        for (const char* key : {"INCREASE_GOLD_INGAME", "MANA_GAUGE_INIT"})
            EventManager::Instance().Unlisten(key, engine::AnyRef(this));
    }
    bool started = false;
    std::vector<std::string> heard;
};

TEST_F(StageDriverTest, EachStartModeBroadcastsToListenersMadeWithTheSceneAndOpensItsWay) {
    // Expected by mode: a run sends gold and mana, a stage test sends mana alone, and an actor
    // test sends neither and starts without the white cover. The opening card choice belongs to
    // the run of major 1 and is not shown in the tutorial.
    struct Case {
        const char* what;
        BattleViewController::TestMode mode;
        int major;
        std::vector<std::string> heard;
        bool fades;        // white at the first frame
        bool minionChoice;  // the opening card choice once the fade is over
    } cases[] = {
        {"run of major 1", BattleViewController::TestMode::NONE, 1,
         {"INCREASE_GOLD_INGAME before its start", "MANA_GAUGE_INIT before its start"}, true, true},
        {"tutorial stage", BattleViewController::TestMode::NONE, 0,
         {"INCREASE_GOLD_INGAME before its start", "MANA_GAUGE_INIT before its start"}, true, false},
        {"stage test", BattleViewController::TestMode::STAGE_TEST, 2, {"MANA_GAUGE_INIT before its start"}, true, false},
        {"actor test", BattleViewController::TestMode::ACTOR_TEST, 1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The static values outlive a scene, so those of the previous case are removed before this
        // case sets its own.
        StaticParams::ClearForTests();
        StaticParams::SetValue("majorStage", c.major);
        const BattleViewController::TestMode mode = c.mode;
        const int major = c.major;
        // The builder runs later, inside LoadScene, and stays registered after this pass of the
        // loop; it therefore captures copies of the mode and the major stage and no reference to
        // the case.
        engine->Scenes().Register("2.InGame", [mode, major](engine::Scene& scene) {
            BuildInGameScene(scene);
            // The listener is built after the controller, so it starts after it too.
            scene.CreateObject("StartListener").AddComponent<StartListener>();
            auto* battle = scene.FindObjectOfType<BattleViewController>(true);
            // Set after the scene is built but before its components start, so the controller
            // reads these values in its start.
            battle->m_TestMode = mode;
            battle->m_MajorStage = major;
            battle->m_MinorStage = 1;
        });
        engine->Scenes().LoadScene("2.InGame");
        StepFrames(2);
        auto* listener = engine::FindObjectOfType<StartListener>();
        ASSERT_NE(listener, nullptr);
        // The whole list is compared, so a missing, extra, late or reordered broadcast fails.
        EXPECT_EQ(listener->heard, c.heard);
        StageManager* stage = StageManager::Instance();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->majorStage(), c.major);
        EXPECT_EQ(Overlay(*stage), c.fades);
        // Long enough for the first fade-out to finish, after which the opening choice would be
        // showing.
        StepSeconds(2.5f);
        auto* choice = engine::FindObjectOfType<CardSelectionViewController>(true);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->IsShowing(), c.minionChoice);
        ASSERT_NE(PlayerActor::Instance(), nullptr);
        // In the actor test the hero gets an attack range of 0 and the actors are left running, so
        // they can be observed without the hero joining in.
        if (c.mode == BattleViewController::TestMode::ACTOR_TEST) {
            EXPECT_EQ(PlayerActor::Instance()->GetInfo().AttackRange, 0.f) << "the hero only watches";
            EXPECT_FALSE(ActorManager::Instance()->IsPausedAll());
        }
    }
}

TEST_F(StageDriverTest, TheDeckStaysOpenWhileACardFliesBack) {
    Open(2, 1);
    auto* battle = engine::FindObjectOfType<BattleViewController>();
    ASSERT_NE(battle, nullptr);
    battle->ShowCardDeck();
    // From this event until CARD_RETURN_FINISH a close request has no effect, so the card still
    // has the deck to fly back to.
    EventManager::Instance().Broadcast("CARD_RETURN_START");
    battle->CloseCardDeck();
    EXPECT_TRUE(battle->m_CardDeckWrapperView->IsOpen());
    EventManager::Instance().Broadcast("CARD_RETURN_FINISH");
    // The test asks again after the finish, since the first request was made while the card was on
    // its way.
    battle->CloseCardDeck();
    EXPECT_FALSE(battle->m_CardDeckWrapperView->IsOpen());
}

}  // namespace
