// The end of a run: the revive offer, both results and their single payout.
#include <gtest/gtest.h>

#include "battle/hud/HudBuild.h"
#include "battle/hud/LevelGauge.h"
#include "battle/hud/LevelUpView.h"
#include "battle/hud/ResultPopupView.h"
#include "battle/stage/Loot.h"
#include "engine/platform/Culture.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/NetworkChecker.h"
#include "foundation/views/UiBuild.h"
#include "tests/battle/RunTest.h"

using namespace engine;

namespace {

// Adverts, network check and run loot stand in the scene before a popup is built. Ten gems are
// enough for the three-gem revive, and a test that needs another balance sets it itself.
class ResultPopupTest : public run_testing::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        Scene().CreateObject("Ads").AddComponent<AdsManager>();
        Scene().CreateObject("Network").AddComponent<NetworkChecker>();
        loot = Scene().CreateObject("Hero").AddComponent<Loot>();
        Account().SetExp(0);
        Account().SetRuby(10);
        Record({"PLAYER_REVIVE", "LOAD_SCENE"});
    }
    // Not part of SetUp, because several tests set the balance or the loot first. Each call builds
    // another popup, and view follows the newest.
    ResultPopupView& Build() {
        view = &HudBuild::AddRunEndScreens(Scene());
        Step();
        return *view;
    }
    // The title alone is not enough: the result must be on show as well. Both helpers need Build
    // to have run, since view is null before that.
    bool Failed() const { return view->m_FailTitle->ActiveSelf() && view->IsResultShown(); }
    bool Cleared() const { return view->m_CompleteTitle->ActiveSelf() && view->IsResultShown(); }
    static void Press(const Ref<Button>& b) { b->Press(); }

    Loot* loot = nullptr;
    ResultPopupView* view = nullptr;
};

TEST_F(ResultPopupTest, DeathOpensTheOfferWhichCountsDownAndFails) {
    Build();
    EXPECT_FALSE(view->isShowing());
    EventManager::Instance().Broadcast("PLAYER_DEAD");
    // The offer is due two seconds after the death, so 1.9 s is just too early and 2.05 s just
    // late enough.
    StepSeconds(1.9f);
    EXPECT_FALSE(view->isShowing());
    StepSeconds(0.15f);
    ASSERT_TRUE(view->isShowing());
    EXPECT_TRUE(view->IsCountingDown());
    // Without an extra life the offer goes through the advert, and the free button stays hidden.
    EXPECT_TRUE(view->m_AdsReviveButton->Owner().ActiveSelf());
    EXPECT_FALSE(view->m_FreeReviveButton->Owner().ActiveSelf());
    std::vector<std::string> shown{view->m_Counter->text()};
    // Six numbers at 60 frames each, plus a few spare frames, so the loop ends even if no result
    // ever comes. Only changes of the text are recorded, which leaves one entry per number.
    for (int i = 0; i < 6 * 60 + 5; ++i) {
        Step();
        if (view->m_Counter->text() != shown.back()) shown.push_back(view->m_Counter->text());
        if (view->IsResultShown()) break;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_TRUE(Failed());
    EXPECT_FALSE(view->m_ContinuePopupView->ActiveSelf());
}

TEST_F(ResultPopupTest, WithoutRevivesLeftTheFailureFollowsTwoSecondsAfterDeath) {
    Build();
    // Counts the revives already used. A run has one of its own, so 1 means it is spent.
    view->m_ReviveCount = 1;
    EventManager::Instance().Broadcast("PLAYER_DEAD");
    StepSeconds(2.05f);
    EXPECT_TRUE(Failed());
    EXPECT_FALSE(view->IsCountingDown());
}

TEST_F(ResultPopupTest, RevivesForGemsForAnExtraLifeAndTheGemButtonFollowsTheBalance) {
    // Set before Build, because the gem button takes its state from the balance when the popup
    // starts. Two gems are less than the price of three.
    Account().SetRuby(2);
    Build();
    EXPECT_FALSE(view->m_ReviveButton->interactable());
    EXPECT_EQ(view->m_ReviveButtonText->text(), "x 3");
    // Two gems: the gem revive refuses and the countdown goes on.
    EventManager::Instance().Broadcast("PLAYER_DEAD");
    StepSeconds(2.1f);
    view->Revive(false);
    EXPECT_TRUE(view->IsCountingDown());
    EXPECT_EQ(Count("PLAYER_REVIVE"), 0);
    // An extra-life card: one more revive, free.
    EventManager::Instance().Broadcast("REVIVE_COUNT_INCREASE");
    // Started again by hand so that the buttons are chosen anew, now that the event has raised the
    // number of revives.
    view->CountDown();
    EXPECT_TRUE(view->m_FreeReviveButton->Owner().ActiveSelf());
    EXPECT_FALSE(view->m_AdsReviveButton->Owner().ActiveSelf());
    Press(view->m_FreeReviveButton);
    EXPECT_EQ(Count("PLAYER_REVIVE"), 1);
    EXPECT_FALSE(view->isShowing());
    EXPECT_FALSE(view->IsCountingDown());
    // One of two revives is used: the extra life raised the allowance and did not reset this
    // count.
    EXPECT_EQ(view->m_ReviveCount, 1);
    // The second death still has the run's own revive, offered through the advert.
    Account().SetRuby(5);
    EventManager::Instance().Broadcast("PLAYER_DEAD");
    StepSeconds(2.1f);
    EXPECT_TRUE(view->IsCountingDown());
    EXPECT_TRUE(view->m_AdsReviveButton->Owner().ActiveSelf());
    // The paid way: three of the five gems go, which leaves two.
    view->Revive(false);
    EXPECT_EQ(Account().GetRuby(), 2);
    EXPECT_EQ(Count("PLAYER_REVIVE"), 2);
    // None left.
    EventManager::Instance().Broadcast("PLAYER_DEAD");
    StepSeconds(2.1f);
    // Both the extra life and the run's own revive are used up, so the failure comes without
    // another offer.
    EXPECT_TRUE(Failed());
}

TEST_F(ResultPopupTest, ACompletedRevivalAdvertRevivesAnUnfinishedOneFails) {
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed);
        Build();
        // The recorded events add up over both passes, so each compares with its own starting
        // count.
        const int before = Count("PLAYER_REVIVE");
        EventManager::Instance().Broadcast("PLAYER_DEAD");
        StepSeconds(2.1f);
        view->ReviveWithAd();
        EXPECT_FALSE(view->IsCountingDown());  // the offer waits for the advert
        // Longer than the whole countdown, so a result here would mean it had kept running behind
        // the advert.
        StepSeconds(8.f);
        EXPECT_FALSE(view->IsResultShown());
        ads->Finish(completed);
        EXPECT_EQ(Count("PLAYER_REVIVE"), before + (completed ? 1 : 0));
        EXPECT_EQ(Failed(), !completed);
        // The old popup is hidden and taken off the event bus. Otherwise the next pass's
        // PLAYER_DEAD would reach it as well as the new one.
        view->Owner().Root().SetActive(false);
        EventManager::Instance().UnlistenAll(AnyRef(view));
    }
}

TEST_F(ResultPopupTest, ARunIsPaidOnceWhateverFollows) {
    // Each value is a second event that could bring up a result, and with it a payout, after or
    // during the first.
    enum class Then { UnfinishedAdvert, FailDuringCountdown, DeathAfterClear, ClearAfterFail };
    for (Then then : {Then::UnfinishedAdvert, Then::FailDuringCountdown, Then::DeathAfterClear, Then::ClearAfterFail}) {
        SCOPED_TRACE(int(then));
        loot->m_Coin = 90;
        // Four passes add up to 120 experience, far from the first level-up, so no level reward
        // mixes into the gold compared below.
        loot->m_Exp = 30;
        const int gold = Account().GetGold(), exp = Account().GetExp();
        Build();
        switch (then) {
            case Then::UnfinishedAdvert:
                EventManager::Instance().Broadcast("PLAYER_DEAD");
                StepSeconds(2.1f);
                view->ReviveWithAd();
                ads->Finish(false);
                StepSeconds(7.f);  // the countdown would have failed again by now
                view->ShowFail(false);
                break;
            case Then::FailDuringCountdown:
                EventManager::Instance().Broadcast("PLAYER_DEAD");
                StepSeconds(3.f);
                view->ShowFail(true);
                // Outlasts what is left of the countdown, which must not bring a second failure
                // and payout.
                StepSeconds(7.f);
                break;
            case Then::DeathAfterClear:
                EventManager::Instance().Broadcast("CLEAR_ALL_STAGE");
                StepSeconds(1.1f);
                EXPECT_TRUE(Cleared());
                // A death after the clear must change nothing: eight seconds cover the delay and a
                // full countdown, and the cleared result still stands.
                EventManager::Instance().Broadcast("PLAYER_DEAD");
                StepSeconds(8.f);
                EXPECT_TRUE(Cleared());
                break;
            case Then::ClearAfterFail:
                view->ShowFail(false);
                // The first result wins, so this call has to leave the failure title in place.
                view->ShowComplete();
                EXPECT_TRUE(Failed());
                StepSeconds(3.f);
                break;
        }
        EXPECT_TRUE(view->IsResultShown());
        EXPECT_EQ(Account().GetGold(), gold + 90);
        EXPECT_EQ(Account().GetExp(), exp + 30);
        // Holds this run's gold and not a sum over runs, so it is 90 in every pass.
        EXPECT_EQ(StaticParams::GetValue("LOOTED_GOLD", 0).AsInt(), 90);
        view->Owner().Root().SetActive(false);
        EventManager::Instance().UnlistenAll(AnyRef(view));
    }
    // Only DeathAfterClear counts as a clear. The ShowComplete that followed a failure must not
    // have been reported.
    EXPECT_EQ(AnalyticsCount("NoHeartModeClear"), 1);
}

TEST_F(ResultPopupTest, TheGoldCountsUpThenTheGaugeFillsAndTheAdvertTriplesTheGoldOnce) {
    Culture::SetCurrent("en-US");
    loot->m_Coin = 1500;
    // Starting from zero this ends 10 points into level 3, so the gauge has to wrap twice.
    loot->m_Exp = Account().CalculateExp(3) + 10;  // two levels
    const int gold = Account().GetGold();
    Build();
    view->ShowComplete();
    EXPECT_EQ(view->m_CoinCountText->text(), "0");
    // Leaving is blocked while the gold and the gauge are still moving.
    EXPECT_FALSE(view->m_AdRewardButton->interactable());
    StepSeconds(0.65f);  // the panel, the pause, then the count
    // One frame more than the 45 that a count-up takes.
    StepFrames(46);
    EXPECT_EQ(view->m_CoinCountText->text(), "1,500");
    StepSeconds(5.f);
    EXPECT_TRUE(view->m_AdRewardButton->interactable());
    EXPECT_TRUE(view->m_NoAdRewardButton->interactable());
    EXPECT_EQ(view->m_LevelGauge->CurrLevel(), 3);
    LevelUpView& levelUp = *view->m_LevelUpView;
    EXPECT_TRUE(levelUp.isShowing());
    // The run's gold plus the level-up reward of 3000 for each of the two levels.
    const int withReward = gold + 1500 + 2 * 3000;
    EXPECT_EQ(Account().GetGold(), withReward);

    // The advert now finishes by itself, so no Finish call is needed after the press.
    ads->hasAutoResult = true;
    Press(view->m_AdRewardButton);
    EXPECT_EQ(view->m_CoinCountText->text(), "4,500");
    // The 1500 were paid when the result opened, so tripling adds just the missing 3000.
    EXPECT_EQ(Account().GetGold(), withReward + 3000);
    EXPECT_EQ(StaticParams::GetValue("LOOTED_GOLD", 0).AsInt(), 4500);
    EXPECT_EQ(Count("LOAD_SCENE"), 1);
    // Once one button has been used, further presses on either must neither pay nor ask for the
    // scene again.
    Press(view->m_AdRewardButton);
    Press(view->m_NoAdRewardButton);
    EXPECT_EQ(Account().GetGold(), withReward + 3000);
    EXPECT_EQ(Count("LOAD_SCENE"), 1);
    Culture::SetCurrent("");
}

TEST_F(ResultPopupTest, NoGoldSkipsTheCountAndTheGaugeStartsSoonAfter) {
    loot->m_Coin = 0;
    loot->m_Exp = 0;
    Build();
    view->ShowFail(false);
    StepSeconds(0.6f + 0.3f + 0.05f);
    EXPECT_EQ(view->m_CoinCountText->text(), "0");
    // About 2.15 s after the result opened the buttons must be usable, even with neither gold nor
    // experience to show.
    StepSeconds(1.2f);
    EXPECT_TRUE(view->m_NoAdRewardButton->interactable());
    Press(view->m_NoAdRewardButton);
    EXPECT_EQ(Count("LOAD_SCENE"), 1);
}

TEST_F(ResultPopupTest, LootedGradesBecomeNewItemsOfAtLeastThatGrade) {
    // The icons follow the order of this list. The grade is a lower limit, so an item may come out
    // higher, and the checks on icons 1 and 2 ask for at least 2 and 1.
    loot->m_EquipCandidateUniquness = {0, 2, 1};
    Build();
    view->ShowFail(false);
    int shown = 0;
    // Counts the visible icons; those without a looted item must stay hidden.
    for (auto& icon : view->m_EquipIcons) shown += icon->Owner().ActiveSelf();
    EXPECT_EQ(shown, 3);
    EXPECT_GE(view->m_EquipIcons[1]->m_UniquenessIdx, 2);
    EXPECT_GE(view->m_EquipIcons[2]->m_UniquenessIdx, 1);
}

}  // namespace
