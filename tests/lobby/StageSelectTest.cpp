/*
 * Drives the stage selection of the lobby scene and checks which stages open, what a start costs
 * and stores, and when clear rewards are paid. A test first writes progress, hearts and
 * last-played settings, then opens the lobby and steps a few frames, because the controller takes
 * its starting selection and pays rewards from that stored state. After that it presses buttons
 * and compares the controller with the databases, the settings, StaticParams and the recorded
 * events.
 */
#include <algorithm>

#include "lobby/StageSelectController.h"
#include "playerdata/StageClearDatabase.h"
#include "tables/E_StageClear.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using lobby_testing::LobbyTest;

class StageSelectTest : public LobbyTest {
protected:
    // Looked up on each call instead of being kept, since some tests load the lobby a second time.
    StageSelectController* Stages() { return Scene().FindObjectOfType<StageSelectController>(true); }
    // Stages count from 1 and the list from 0, so stage 10 is index 9. There is no range check:
    // stage 0, the tutorial, would turn into a huge index.
    StageButton* Button(int majorStage) { return Stages()->m_StageButtons[size_t(majorStage - 1)].Get(); }
    // Minor stages of a major stage, as the shared records count them.
    static int MinorStages(int majorStage, bool legend = false) {
        // Taken by value, so the record does not depend on how long the list from LoadAll lives.
        const MajorStageInfo r = MajorStageInfo::LoadAll().at(size_t(majorStage - 1));
        return legend ? r.legendMinorStageCount : r.minorStageCount;
    }
    static constexpr int kAll = -1;
    // Progress of the first stages as the save holds it: {reached (kAll: every minor stage),
    // reward taken} for normal mode.
    void Progress(std::initializer_list<std::pair<int, bool>> stages) {
        // The position in the list is the stage number: {{kAll, true}, {5, false}} completes stage
        // 1 with its reward taken and puts stage 2 at minor stage 5. Stages past the list are left
        // alone.
        int major = 1;
        for (auto [reached, taken] : stages) {
            StageClearDatabase::Instance().SetMaxReachMinorStage(major, reached == kAll ? MinorStages(major) : reached);
            if (taken) StageClearDatabase::Instance().SetReceiveReward(major);
            ++major;
        }
    }
    int StoredHearts() { return UserInfoDatabase::Instance().GetHeart(); }
    int LoadsOf(const std::string& scene) {
        // Matches the whole log line, so a change to the wording of the load message makes this
        // count 0.
        return int(std::count_if(log->lines.begin(), log->lines.end(), [&](const engine::LogLine& l) {
            return l.text == "Scene '" + scene + "' loaded";
        }));
    }
    void RunFor(float seconds) {
        // At 60 steps per second, RunFor(5) is at most 300 steps. It ends early once the lobby is
        // left and reports no timeout itself, so callers check the active scene afterwards.
        for (int i = 0; i < int(seconds * 60) && engine->Scenes().ActiveSceneName() == "1.Main"; ++i) Step();
    }
};

TEST_F(StageSelectTest, WhichStagesCanBePickedInEachMode) {
    // Stage 1 cleared with its reward taken, stage 2 cleared, stage 3 half way.
    Progress({{kAll, true}, {kAll, false}, {5, false}});
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_STAGE", 3);
    OpenLobby();
    StepFrames(2);
    StageSelectController* c = Stages();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->m_StageButtons.size(), 10u);
    // Normal mode opens a stage when the one before it is complete: 3 is open because 2 is
    // cleared, 4 is closed because 3 stands at 5. Stage 2 is cleared too but stays closed in
    // legend mode while its reward is untaken; the legend run test below takes that reward and can
    // pick it. Last played is 3, so opening the lobby does not pay stage 2 here.
    struct Case {
        int stage;
        bool normal, legend;
    } cases[] = {{1, true, true}, {2, true, false}, {3, true, false}, {4, false, false}, {10, false, false}};
    for (const Case& k : cases) {
        EXPECT_EQ(c->IsPlayable(k.stage), k.normal) << k.stage;
        EXPECT_EQ(Button(k.stage)->IsSelectable(), k.normal) << k.stage;
        EXPECT_EQ(c->IsSelectable(k.stage, true), k.legend) << k.stage;
    }
    // Stage 11 has no button, yet the arrows can select it, so the query has to answer for it.
    EXPECT_FALSE(c->IsPlayable(11)) << "past the list";
    EXPECT_TRUE(Button(3)->IsSelected());
    EXPECT_EQ(c->m_Title->text(), LocalizationManager::Instance().LocalizedText("STAGE_NAME_3"));
    EXPECT_EQ(c->m_MaxReachMinorStageText->text(), "5/" + std::to_string(MinorStages(3)));

    c->m_LegendToggleButton->SetIsOn(true);
    Step();
    for (int s = 1; s <= 10; ++s) {
        EXPECT_EQ(Button(s)->IsSelectable(), s == 1) << "legend " << s;
        EXPECT_FALSE(Button(s)->IsSelected()) << "a fresh legend visit highlights nothing: " << s;
    }
    EXPECT_FALSE(c->m_StartBattleButton->interactable()) << "no legend stage chosen yet";
    EXPECT_EQ(c->m_StageMapTop->sprite(), "map_legend_top");
}

TEST_F(StageSelectTest, AStoredStagePastTheRowSelectsTheLastButton) {
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_STAGE", 14);
    OpenLobby();
    StepFrames(2);
    // 14 is brought down to 10, the last button, and not to 11, which only the arrows reach. This
    // test writes no progress, so being selected does not require having got that far.
    EXPECT_EQ(Stages()->m_SelectedMajorStage, 10);
    EXPECT_TRUE(Button(10)->IsSelected());
    EXPECT_FALSE(Button(9)->IsSelected());
}

TEST_F(StageSelectTest, TheFirstClearRewardIsPaidOnce) {
    // Stage 1 has its reward already, so the whole gem difference below must come from stage 2.
    Progress({{kAll, true}, {kAll, false}});
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_STAGE", 2);
    // Read before the lobby opens, because the payment happens during its first frames. The events
    // are recorded from here for the same reason.
    const int gems = UserInfoDatabase::Instance().GetRuby();
    Record("INCREASE_GEM");
    Record("UPDATE_GEM");
    OpenLobby();
    StepFrames(2);
    const int reward = Stages()->m_MajorStageList[1].rewardGem;
    EXPECT_EQ(UserInfoDatabase::Instance().GetRuby(), gems + reward);
    EXPECT_TRUE(StageClearDatabase::Instance().FindEntityWithMajorStage(2)->f_receiveReward());
    EXPECT_EQ(Count("UPDATE_GEM"), 0) << "the grant is database-only";
    EXPECT_EQ(rate->shows, 1);
    // The two waits bracket the event: not yet sent after 1.4 seconds, sent exactly once by 1.6.
    StepSeconds(1.4f);
    EXPECT_EQ(Count("INCREASE_GEM"), 0) << "the header counts up once the gems arrive";
    StepSeconds(0.2f);
    // An assertion, because back() on an empty event list would be undefined.
    ASSERT_EQ(Count("INCREASE_GEM"), 1);
    EXPECT_EQ(events.back().value.AsInt(), reward);

    // The next lobby pays nothing.
    engine->Scenes().LoadScene("1.Main");
    StepFrames(3);
    // Longer than the delay measured above, so a second payout would have shown up in the count.
    StepSeconds(2);
    EXPECT_EQ(UserInfoDatabase::Instance().GetRuby(), gems + reward);
    EXPECT_EQ(Count("INCREASE_GEM"), 1);
}

TEST_F(StageSelectTest, TheStartButtonSpendsOneHeartAndStartsOneRun) {
    // Completing stage 1 is what opens stage 2, the stage started here.
    Progress({{kAll, true}});
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_STAGE", 2);
    Record("START_BATTLE");
    Record("TUTORIAL_HIDE_VIEW");
    OpenLobby();
    StepFrames(2);
    ASSERT_EQ(StoredHearts(), 5);
    StageSelectController* c = Stages();
    ASSERT_TRUE(c->m_StartBattleButton->interactable());
    c->m_StartBattleButton->Press();
    // Calling the handler directly goes round the button's disabled state, so the controller
    // itself has to ignore a repeated start.
    c->OnStartButton();  // a second tap in the same frame
    c->m_StartBattleButton->Press();
    EXPECT_FALSE(c->m_StartBattleButton->interactable());
    EXPECT_EQ(StoredHearts(), 4);
    EXPECT_EQ(Count("START_BATTLE"), 1);
    EXPECT_EQ(Count("TUTORIAL_HIDE_VIEW"), 1);
    EXPECT_EQ(engine::Settings::GetInt("LAST_PLAYED_MAJOR_STAGE", 0), 2);
    // The fallbacks here and below differ from the expected values, so a key that was never
    // written fails the check.
    EXPECT_EQ(engine::Settings::GetInt("IS_LEGEND_MODE", -1), 0);
    EXPECT_EQ(StaticParams::GetValue("majorStage", -1).AsInt(), 2);
    EXPECT_FALSE(StaticParams::GetValue("legendMode", true).AsBool());
    RunFor(5);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
    // Counting loads catches a second start that the final scene name alone would hide.
    EXPECT_EQ(LoadsOf("2.InGame"), 1);
}

TEST_F(StageSelectTest, WithoutHeartsTheStartButtonOpensTheHeartPopupAndNothingElse) {
    UserInfoDatabase::Instance().SetHeart(0);
    Record("START_BATTLE");
    OpenLobby();
    StepFrames(2);
    StageSelectController* c = Stages();
    // Deleted after the lobby has opened, so the keys can only reappear if the press writes them.
    engine::Settings::DeleteKey("LAST_PLAYED_MAJOR_STAGE");
    engine::Settings::DeleteKey("IS_LEGEND_MODE");
    c->m_StartBattleButton->Press();
    StepFrames(2);
    EXPECT_TRUE(c->m_HeartPopupView->isShowing());
    EXPECT_EQ(Count("START_BATTLE"), 0);
    EXPECT_FALSE(engine::Settings::HasKey("LAST_PLAYED_MAJOR_STAGE"));
    EXPECT_FALSE(engine::Settings::HasKey("IS_LEGEND_MODE"));
    EXPECT_FALSE(StaticParams::HasValue("majorStage"));
    EXPECT_TRUE(c->m_StartBattleButton->interactable()) << "a heart bought later lets the run start";
    // Gives a delayed scene change two seconds to happen; none may come.
    RunFor(2);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "1.Main");
    EXPECT_EQ(StoredHearts(), 0);
}

TEST_F(StageSelectTest, TheTutorialButtonStartsStageZeroWithoutAHeart) {
    OpenLobby();
    StepFrames(2);
    Scene().Find("Canvas/Views/BattleView/Tutorial")->GetComponent<engine::Button>()->Press();
    // Stage 0 is a real value here, so -1 has to stand for "not set".
    EXPECT_EQ(StaticParams::GetValue("majorStage", -1).AsInt(), 0);
    EXPECT_EQ(StoredHearts(), 5);
    RunFor(5);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "2.InGame");
}

TEST_F(StageSelectTest, ALegendRunPlaysTheLegendSelectionAndRemembersIt) {
    // Both normal rewards count as taken, which is what makes stage 2 selectable in legend mode.
    Progress({{kAll, true}, {kAll, true}});
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_STAGE", 3);
    OpenLobby();
    StepFrames(2);
    StageSelectController* c = Stages();
    c->m_LegendToggleButton->Press();
    Step();
    EXPECT_TRUE(c->m_IsLegendMode);
    // The normal selection, 3, does not carry over: a legend stage has to be picked before a start
    // is possible.
    EXPECT_FALSE(c->m_StartBattleButton->interactable());
    Button(2)->m_SelectButton->Press();
    Step();
    EXPECT_TRUE(Button(2)->IsSelected());
    EXPECT_EQ(c->m_SelectedMajorLegendStage, 2);
    EXPECT_EQ(c->m_SelectedMajorStage, 3) << "the normal selection stays";
    ASSERT_TRUE(c->m_StartBattleButton->interactable());
    c->m_StartBattleButton->Press();
    EXPECT_EQ(StaticParams::GetValue("majorStage", -1).AsInt(), 2);
    EXPECT_TRUE(StaticParams::GetValue("legendMode", false).AsBool());
    EXPECT_EQ(engine::Settings::GetInt("LAST_PLAYED_MAJOR_LEGEND_STAGE", 0), 2);
    EXPECT_EQ(engine::Settings::GetInt("IS_LEGEND_MODE", 0), 1);
    // Each mode has its own last-played key, so the legend run leaves the normal one at 3.
    EXPECT_EQ(engine::Settings::GetInt("LAST_PLAYED_MAJOR_STAGE", 0), 3);
}

TEST_F(StageSelectTest, TheArrowsWalkTheCardUpToTheStagesStillToCome) {
    // With all ten stages complete, locks play no part and only the ends of the row limit the
    // arrows.
    for (int s = 1; s <= 10; ++s) StageClearDatabase::Instance().SetMaxReachMinorStage(s, MinorStages(s));
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_STAGE", 9);
    OpenLobby();
    StepFrames(2);
    StageSelectController* c = Stages();
    c->m_NextStageButton->Press();
    Step();
    EXPECT_EQ(c->m_SelectedMajorStage, 10);
    EXPECT_TRUE(Button(10)->IsSelected());
    EXPECT_TRUE(c->m_NextStageButton->interactable());
    c->m_NextStageButton->Press();
    Step();
    // The selection can be one past the ten stages. Code that indexes a stage list with it must
    // allow for 11, which shows its own card and can neither be started nor passed.
    EXPECT_EQ(c->m_SelectedMajorStage, 11);
    EXPECT_TRUE(c->m_StageCellToBeContinue->ActiveSelf());
    EXPECT_FALSE(c->m_StageCell->ActiveSelf());
    EXPECT_FALSE(c->m_NextStageButton->interactable());
    EXPECT_FALSE(c->m_StartBattleButton->interactable());
    c->m_PrevStageButton->Press();
    Step();
    EXPECT_EQ(c->m_SelectedMajorStage, 10);
    EXPECT_TRUE(c->m_StageCell->ActiveSelf());
    EXPECT_TRUE(c->m_StartBattleButton->interactable());
}

TEST_F(StageSelectTest, TheLegendRewardOfTheLastLegendRunIsPaidOnce) {
    // The normal rewards are taken already, so only the legend reward of stage 2 is left to pay.
    Progress({{kAll, true}, {kAll, true}});
    StageClearDatabase::Instance().SetMaxReachLegendMinorStage(2, MinorStages(2, true));
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_STAGE", 1);
    // The normal key points at stage 1 and this one at stage 2, so the payment has to follow the
    // legend key.
    engine::Settings::SetInt("LAST_PLAYED_MAJOR_LEGEND_STAGE", 2);
    const int gems = UserInfoDatabase::Instance().GetRuby();
    OpenLobby();
    StepFrames(2);
    const int reward = Stages()->m_MajorStageList[1].legendRewardGem;
    EXPECT_EQ(UserInfoDatabase::Instance().GetRuby(), gems + reward);
    EXPECT_TRUE(StageClearDatabase::Instance().FindEntityWithMajorStage(2)->f_receiveLegendReward());
    EXPECT_EQ(rate->shows, 0) << "the rate prompt follows normal clears only";
    engine->Scenes().LoadScene("1.Main");
    // Three frames are enough, since the first visit had changed the stored gems within two.
    StepFrames(3);
    EXPECT_EQ(UserInfoDatabase::Instance().GetRuby(), gems + reward);
}

}  // namespace
