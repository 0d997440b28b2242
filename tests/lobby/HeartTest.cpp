/*
 * Checks how hearts are spent and how they come back by time, by gems and by adverts, all through
 * an opened lobby. Open finds the counter, its timer and the popup, and the tests then call these
 * directly or press their buttons. Results are read in three places that have to agree: the stored
 * count, the lit row and the finish time kept in TimerData. The arithmetic behind them is one
 * period of finish time for each heart still to come.
 */
#include <algorithm>
#include <filesystem>

#include "foundation/TimeUtil.h"
#include "lobby/StageSelectController.h"
#include "lobby/hearts/HeartTimer.h"
#include "playerdata/TimerData.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

using lobby_testing::LobbyTest;

// The pointers belong to the lobby that Open loaded last, so a test that loads the scene again has
// to call Open again before using them.
class HeartTest : public LobbyTest {
protected:
    // 900 seconds are the 15:00 that the label shows when a period starts.
    static constexpr int P = 900;  // the lobby's period

    void Open() {
        OpenLobby();
        StepFrames(2);
        stages = Scene().FindObjectOfType<StageSelectController>(true);
        // An ASSERT in a helper leaves the helper and not the test, so after a failure here the
        // test goes on with null pointers.
        ASSERT_NE(stages, nullptr);
        counter = stages->m_HeartCounter.Get();
        // The cast gives null if the counter holds another kind of timer, which the check below
        // reports.
        timer = dynamic_cast<HeartTimer*>(counter->m_Timer.Get());
        popup = stages->m_HeartPopupView.Get();
        ASSERT_NE(timer, nullptr);
    }
    // Lets `seconds` pass on the clock and in the game together.
    void Pass(int seconds) {
        // Each second is four quarter steps, so Pass(2) runs eight frames. The clock moves before
        // the frame, so that frame already sees the new time. Advancing the clock alone is how the
        // tests imitate time spent away.
        for (int i = 0; i < seconds * 4; ++i) {
            clock->Advance(0.25);
            Step(0.25f);
        }
    }
    int Stored() { return UserInfoDatabase::Instance().GetHeart(); }
    int Lit() { return counter->m_HeartToggle->activesCount; }
    // An absolute time in seconds, on the same scale as TimeUtil::CurrentSeconds.
    int Finish() { return TimerData::Instance().GetTime("heart"); }
    std::string Label() { return timer->m_TimerText->text(); }

    StageSelectController* stages = nullptr;
    HeartCounter* counter = nullptr;
    HeartTimer* timer = nullptr;
    HeartPopupView* popup = nullptr;
};

TEST_F(HeartTest, ThreeSpentComeBackOnePerPeriod) {
    Open();
    // Taken before the first spend, because the finish time is counted from there: three spends
    // put it at t0 + 2700.
    const int t0 = TimeUtil::CurrentSeconds();
    for (int i = 0; i < 3; ++i) counter->UseHeart();
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(timer->m_RemainRewardCount, 3);
    EXPECT_EQ(Finish(), t0 + 3 * P);
    ASSERT_EQ(notifications->scheduled.size(), 1u) << "each spend moves the one notification";
    EXPECT_NEAR(notifications->scheduled.back().fireTimeUtc, kNow + 3 * P, 1.0);
    Pass(2);
    EXPECT_EQ(Label(), "14:58") << "15:00 shows at once, then one second less each second";
    // Completes the first 900 seconds exactly, counting the two already passed.
    Pass(P - 2);
    EXPECT_EQ(Stored(), 3) << "one heart after one period";
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(Label(), "15:00") << "the next period started";
    // 900 + 1800 = 2700 seconds, the finish time of all three hearts.
    Pass(2 * P);
    EXPECT_EQ(Stored(), 5);
    // A little time past the finish lets the timer go idle before it is asked.
    Pass(2);
    EXPECT_FALSE(timer->IsCounting()) << "idle once every heart is back";
    EXPECT_EQ(Label(), "00:00");
}

TEST_F(HeartTest, ClosedLongerThanEveryPeriodTheHeartsAreFullAndTheTimerIdle) {
    Open();
    for (int i = 0; i < 3; ++i) counter->UseHeart();
    // No frames run meanwhile, as if the game were closed. 3600 seconds are more than the 2700
    // that three hearts need, so the extra period must not give a sixth heart.
    clock->Advance(4 * P);
    engine->Scenes().LoadScene("1.Main");
    StepFrames(3);
    Open();
    EXPECT_EQ(Stored(), 5);
    EXPECT_EQ(Lit(), 5);
    Pass(2);
    EXPECT_FALSE(timer->IsCounting());
}

TEST_F(HeartTest, RestoresNeverCreditMoreThanTheTimeEarned) {
    // The elapsed times lie on, just before and just after the end of a period, where a rounding
    // error would give a heart too many or too few.
    struct Case {
        int spent;
        int elapsed;  // seconds between the spend and the restore
    } cases[] = {{3, 0},         {3, P - 1}, {3, P},     {3, P + 1}, {3, 2 * P},     {3, 5 * P / 2},
                 {3, 3 * P},     {3, 10 * P}, {1, P - 1}, {5, 4 * P + 1}, {5, 5 * P}};
    // What `seconds` after the spend have earned.
    auto earned = [](const Case& c, int seconds) { return std::min(5, 5 - c.spent + seconds / P); };
    // With 3 spent and 2250 seconds gone, 2250 / 900 gives 2 whole periods, so 2 + 2 = 4 hearts.
    // With ten periods gone the sum is 12 and is held at 5.
    for (const Case& c : cases) {
        SCOPED_TRACE("spent " + std::to_string(c.spent) + ", after " + std::to_string(c.elapsed) + " s");
        // Each case needs a full row again. Forget clears what is in memory but leaves the save
        // file, so the file is removed too, and the clock goes back to the start.
        Forget();
        std::filesystem::remove(Database::DefaultSaveFilePath());
        clock->Set(kNow);
        Open();
        for (int i = 0; i < c.spent; ++i) counter->UseHeart();
        clock->Advance(c.elapsed);
        // The clock stands still between the restores, so the second and third must add nothing to
        // the first.
        for (int restore = 0; restore < 3; ++restore) {  // going to the background and back, again and again
            engine->ApplicationPause(true);
            engine->ApplicationPause(false);
            EXPECT_EQ(Stored(), earned(c, c.elapsed)) << "restore " << restore;
        }
        // In the cases of P - 1 this second completes the period, so one heart more is due; in
        // most others the total stays the same.
        Pass(1);
        EXPECT_EQ(Stored(), earned(c, c.elapsed + 1)) << "the countdown takes over without a second credit";
    }
}

TEST_F(HeartTest, StoredHeartsAboveTheRowShowAsPlusAndAreCappedAtTheNextWrite) {
    // Stored before the lobby opens, so the row is built with the surplus: five lit and 7 - 5 = 2
    // in the extra text.
    UserInfoDatabase::Instance().SetHeart(7);
    Open();
    EXPECT_EQ(Lit(), 5);
    engine::Text* more = counter->m_HeartToggle->m_Additional.Get();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->Owner().ActiveSelf());
    EXPECT_EQ(more->text(), "+2");
    // 7 + 1 would be 8, but the write is cut to 5, so the surplus is lost and its text is hidden.
    counter->GrantHearts(1);
    EXPECT_EQ(Stored(), 5);
    EXPECT_FALSE(more->Owner().ActiveSelf());
}

TEST_F(HeartTest, BuyingFiveAtZeroClearsEveryPendingHeart) {
    Open();
    const int t0 = TimeUtil::CurrentSeconds();
    for (int i = 0; i < 5; ++i) counter->UseHeart();
    ASSERT_EQ(Stored(), 0);
    EXPECT_EQ(Finish(), t0 + 5 * P);
    UserInfoDatabase::Instance().SetRuby(120);
    // Recording starts after the gems are given, so the one event counted below is that of the
    // purchase.
    Record("UPDATE_GEM");
    popup->Show(true);
    StepFrames(2);
    ASSERT_TRUE(popup->m_BuyHeartButton->interactable());
    EXPECT_EQ(popup->m_BuyHeartPriceText->text(), "50");
    popup->m_BuyHeartButton->Press();
    EXPECT_EQ(Stored(), 5);
    EXPECT_EQ(Lit(), 5);
    EXPECT_EQ(timer->m_RemainRewardCount, 0);
    // Five spends moved the finish 4500 seconds ahead, and five bought hearts take the same 4500
    // off again.
    EXPECT_EQ(Finish(), t0) << "pulled back by five periods";
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_EQ(UserInfoDatabase::Instance().GetRuby(), 70);
    ASSERT_EQ(Count("UPDATE_GEM"), 1);
    EXPECT_EQ(analytics->Names().back(), "buy_heart");
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(notifications->cancelled.empty()) << "no heart pending: the hearts-ready notice goes";
}

TEST_F(HeartTest, ABuyTheGemsDoNotCoverGivesNothing) {
    Open();
    counter->UseHeart();
    // 30 is below the price of 50, so the button must be disabled as soon as the popup shows.
    UserInfoDatabase::Instance().SetRuby(30);
    popup->Show(true);
    EXPECT_FALSE(popup->m_BuyHeartButton->interactable());
    // The direct call proves that BuyHearts checks the gems itself and does not rely on the
    // button.
    popup->BuyHearts();  // reached past the disabled button
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(UserInfoDatabase::Instance().GetRuby(), 30);
    EXPECT_EQ(timer->m_RemainRewardCount, 1);
    for (const std::string& name : analytics->Names()) EXPECT_NE(name, "buy_heart");
}

TEST_F(HeartTest, AdvertsGiveOneHeartEachUpToFiveADay) {
    Open();
    for (int i = 0; i < 5; ++i) counter->UseHeart();
    // An allowance used up yesterday is new again today.
    engine::Settings::SetInt("PREV_HOUR", TimeUtil::Today() - 1);
    // Both values are stored before Show, which compares the day and renews the allowance to 5.
    engine::Settings::SetInt("AVAILABLE_ADS", 0);
    popup->Show(true);
    EXPECT_EQ(popup->m_AvailableAdsCount, 5);
    EXPECT_TRUE(popup->m_RecoverByAdsButton->interactable());
    EXPECT_EQ(popup->m_TodayRemained->text(), LocalizationManager::Instance().LocalizedText("UI_MAIN_HEART_REMAIN") + "5");

    // Pressed twice before the advert answers: one advert, one use of the allowance.
    popup->m_RecoverByAdsButton->Press();
    EXPECT_FALSE(popup->m_RecoverByAdsButton->interactable());
    popup->RecoverHeartByAds();
    EXPECT_EQ(ads->shows, 1);
    // The allowance is used up when the advert is asked for, not when it ends, so it is already 4
    // here.
    EXPECT_EQ(popup->m_AvailableAdsCount, 4);
    // Despite its key, this setting holds the day given by TimeUtil::Today, not an hour.
    EXPECT_EQ(engine::Settings::GetInt("PREV_HOUR", 0), TimeUtil::Today());
    ads->Finish(true);
    EXPECT_EQ(Stored(), 1);
    // Five hearts were pending, and the one granted takes one period off the timer.
    EXPECT_EQ(timer->m_RemainRewardCount, 4);

    // A skipped advert gives nothing but counts.
    popup->Show(true);
    popup->m_RecoverByAdsButton->Press();
    ads->Finish(false);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(popup->m_AvailableAdsCount, 3);
    EXPECT_TRUE(popup->m_RecoverByAdsButton->interactable());

    // Three adverts use up the remaining 3 and bring the hearts from 1 to 4. With the rewarded and
    // the skipped one before, that makes five shown.
    for (int i = 0; i < 3; ++i) {
        popup->Show(true);
        popup->m_RecoverByAdsButton->Press();
        ads->Finish(true);
    }
    EXPECT_EQ(Stored(), 4);
    popup->Show(true);
    EXPECT_EQ(popup->m_AvailableAdsCount, 0);
    EXPECT_FALSE(popup->m_RecoverByAdsButton->interactable()) << "no sixth advert";
    popup->Show(false);
    popup->Show(true);
    EXPECT_FALSE(popup->m_RecoverByAdsButton->interactable()) << "also after reopening";
    EXPECT_EQ(ads->shows, 5);
}

}  // namespace
