/*
 * Checks the service managers against fakes of analytics, rewarded ads, notifications,
 * reachability and the clock. The fixture installs the fakes through static setters and then
 * resets the singleton managers, so that the next Instance() call starts on the fakes. A test
 * calls a manager and reads what the fake recorded; toasts from both notice paths end up in one
 * list. Some tests put the desktop services back instead and look at the files or toasts they
 * produce.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/RateAppDialog.h"
#include "engine/services/RewardedAds.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ScreenNotices.h"
#include "foundation/Utility.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/services/FirstActionChecker.h"
#include "foundation/services/NetworkChecker.h"
#include "foundation/services/NotificationManager.h"
#include "foundation/services/RateMyApp.h"
#include "foundation/services/ServiceToast.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Looks a parameter up by name and reads it as a 64-bit integer; std::get throws if it holds
// another type. A missing name marks the test as failed but returns -1, so the remaining checks
// still run.
int64_t IntParam(const FakeAnalytics::Event& e, const std::string& name) {
    for (auto& p : e.parameters)
        if (p.name == name) return std::get<int64_t>(p.value);
    ADD_FAILURE() << "no parameter " << name << " on " << e.name;
    return -1;
}

class FacadesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        analytics = std::make_shared<FakeAnalytics>();
        AnalyticsServices::Set(analytics);
        ads = std::make_shared<FakeRewardedAds>();
        RewardedAds::Set(ads);
        notifications = std::make_shared<FakeNotifications>();
        Notifications::Set(notifications);
        network = std::make_shared<FakeReachability>();
        Network::Set(network);
        // The clock stands still at 1,000,000 s unless a test advances it, so fire times can be
        // compared exactly.
        clock = std::make_shared<FakeClock>(1'000'000.0);
        Clock::Set(clock);
        // The managers are reset after the fakes are in place. A manager left from an earlier test
        // would have done its start-up against other services.
        AnalyticsManager::ResetForTests();
        NotificationManager::ResetForTests();
        LocalizationManager::ResetForTests();
        ServiceToast::SetPresenter([this](const std::string& text, float seconds) { toasts.push_back({text, seconds}); });
        // This path delivers a text key, the presenter above a finished text. Translating here
        // lets tests compare both in the same form.
        ScreenNotices::SetToastHandler([this](const std::string& key, float seconds) { toasts.push_back({Text(key), seconds}); });
    }
    void TearDown() override {
        // Both handlers capture this fixture, so they have to be removed before it is destroyed.
        ServiceToast::SetPresenter(nullptr);
        ScreenNotices::SetToastHandler(nullptr);
        AnalyticsManager::ResetForTests();
        NotificationManager::ResetForTests();
        AnalyticsServices::Reset();
        RewardedAds::Set(nullptr);
        Notifications::Set(nullptr);
        Network::Set(nullptr);
        RateApp::Set(nullptr);
        Clock::Set(nullptr);
        EngineTest::TearDown();
    }
    // One event can be recorded for several services under the same name, so the service is part
    // of the match. Returns the first match or null. The pointer leads into the events vector and
    // may dangle once another event is recorded.
    const FakeAnalytics::Event* Find(const std::string& name, const std::string& service = "analytics") const {
        for (auto& e : analytics->events)
            if (e.name == name && e.service == service) return &e;
        return nullptr;
    }
    // Goes through the localization manager, so expected texts follow whatever language the test
    // runs in.
    std::string Text(const std::string& key) { return LocalizationManager::Instance().LocalizedText(key); }

    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeRewardedAds> ads;
    std::shared_ptr<FakeNotifications> notifications;
    std::shared_ptr<FakeReachability> network;
    std::shared_ptr<FakeClock> clock;
    std::vector<std::pair<std::string, float>> toasts;
};

TEST_F(FacadesTest, StartUpStartsTheThreeServicesOnce) {
    // The first Instance() call does the start-up. The second returns the same object, which is
    // why the activation count below is still 1.
    AnalyticsManager& a = AnalyticsManager::Instance();
    EXPECT_EQ(&a, &AnalyticsManager::Instance());
    EXPECT_EQ(a.app(), "fake-app");
    EXPECT_EQ(analytics->activations, 1);
    ASSERT_EQ(analytics->attribution.size(), 1u);
    EXPECT_EQ(analytics->attribution[0].environment, "production");
    EXPECT_EQ(std::string(AnalyticsManager::kAttributionAppToken).size(), 12u);

    // The social overlay hides and shows the game.
    ASSERT_TRUE(analytics->onHideGame);
    // The argument tells whether the game is shown: false freezes game time and true sets the
    // scale back to 1.
    analytics->onHideGame(false);
    EXPECT_EQ(Time::timeScale(), 0.f);
    analytics->onHideGame(true);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(FacadesTest, AFailedDependencyCheckIsAnErrorLineAndEventsStillGoOut) {
    // Set before the first Instance(), because the dependency check belongs to start-up. The app
    // name then stays empty, yet later events are still sent.
    analytics->dependencyStatus = "UnavailableOther";
    AnalyticsManager::Instance().Login();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "UnavailableOther"));
    EXPECT_EQ(AnalyticsManager::Instance().app(), "");
    EXPECT_NE(Find("login_success"), nullptr);
}

TEST_F(FacadesTest, EventNamesAndParametersAsTheGameSendsThem) {
    auto& a = AnalyticsManager::Instance();
    // The last argument picks the variant: true adds _L to the event name, false leaves the bare
    // stage number.
    a.StageEnter(3, true);
    a.StageEnter(12, false);
    a.StageClear(2, true);
    a.StageFail(4, 17, false);
    a.StageClearInfo(5, 1234, 900, true);
    a.MissionClear("MISSION_KILL_ENEMY", "Daily", 50);
    a.LevelUp(8);
    a.PurchaseGem("gem130");
    a.RewardAdsType("NoHeartMode");
    a.ShopItemType("FreeBox");
    a.TutorialStart();
    a.LogEvent("accept_term_of_service");

    std::vector<std::string> expected = {
        "EventStageEnter_3_L", "EventStageEnter_12", "EventStageClear_2_L", "EventFailedStage_4",
        "EventStageClearInfo_5_L", "mission_clear", AnalyticsNames::LevelUp, "EventIAPBuyGem_gem130",
        "reward_ads_type", "shop_item_type", AnalyticsNames::TutorialBegin, "accept_term_of_service"};
    // The social copies are recorded as well, but the list holds one name per call, in the order
    // of the calls.
    EXPECT_EQ(analytics->Names(), expected);
    EXPECT_EQ(analytics->crashLines.size(), expected.size()) << "one crash-report line per event";
    ScreenNotices::CrashLog("InventoryDatabase - repaired");
    EXPECT_EQ(analytics->crashLines.back(), "InventoryDatabase - repaired") << "view-less services log through the facade";

    // For the social service the variant is folded into the level by adding 100: stage 3 becomes
    // 103 and cleared stage 2 becomes 102, while plain stage 12 stays 12.
    EXPECT_EQ(IntParam(*Find("EventStageEnter_3_L", "social"), AnalyticsNames::SocialParameterLevel), 103);
    EXPECT_EQ(IntParam(*Find("EventStageEnter_12", "social"), AnalyticsNames::SocialParameterLevel), 12);
    EXPECT_EQ(IntParam(*Find(AnalyticsNames::SocialLevelAchieved, "social"), AnalyticsNames::SocialParameterLevel), 102);
    EXPECT_EQ(IntParam(*Find("EventFailedStage_4"), "minorStage"), 17);
    EXPECT_EQ(IntParam(*Find("EventStageClearInfo_5_L"), "DPS"), 1234);
    EXPECT_EQ(IntParam(*Find("EventStageClearInfo_5_L", "social"), "Health"), 900);
    const auto* mission = Find("mission_clear");
    // Read by position, so the order of the parameters is part of what is checked: first the
    // mission, then its kind.
    EXPECT_EQ(std::get<std::string>(mission->parameters[0].value), "MISSION_KILL_ENEMY");
    EXPECT_EQ(std::get<std::string>(mission->parameters[1].value), "Daily");
    EXPECT_EQ(IntParam(*mission, "value"), 50);
    EXPECT_EQ(IntParam(*Find("Level Up", "social"), "level"), 8);
    EXPECT_NE(Find("accept_term_of_service", "social"), nullptr);
    EXPECT_EQ(std::get<std::string>(Find("reward_ads_type")->parameters[0].value), "NoHeartMode");
}

TEST_F(FacadesTest, TheDesktopServiceWritesTheEventsToItsFile) {
    AnalyticsServices::Reset();  // the desktop stand-in
    // Has to follow the change of service, so that the manager made next starts on the desktop
    // one.
    AnalyticsManager::ResetForTests();
    AnalyticsManager::Instance().RecordAccumPurchaseCount(2);
    AnalyticsManager::Instance().CrashLog("CloudDataSynchronizer - 시작 실패");
    std::ifstream in(Files::DataPath("analytics.jsonl"));
    std::string line;
    bool found = false;
    // Each line of the file is a JSON object of its own. The loop searches for the event, since
    // its position among the lines is not fixed here.
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "EventIAPPurchaseCount") {
            EXPECT_EQ(j["parameters"]["Count"], 2);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_NE(Files::ReadText(Files::DataPath("crash_report.jsonl"))->find("시작 실패"), std::string::npos);
}

TEST_F(FacadesTest, ThreePurchasesFromAFreshInstall) {
    // The first purchase sends three events, first, count and retention; the second and third send
    // just the count. That gives 3 + 1 + 1 = 5 events.
    for (int i = 0; i < 3; ++i) FirstActionChecker::Purchase();
    std::vector<std::string> expected = {"EventIAPPurchaseFirst", "EventIAPPurchaseCount", "EventIAPPurchaseRetention",
                                         "EventIAPPurchaseCount", "EventIAPPurchaseCount"};
    EXPECT_EQ(analytics->Names(), expected);
    // The count events stand at indexes 1, 3 and 4. The running number is kept in the settings
    // under PURCHASE_COUNT, so it can outlast a session.
    EXPECT_EQ(IntParam(analytics->events[1], "Count"), 1);
    EXPECT_EQ(IntParam(analytics->events[3], "Count"), 2);
    EXPECT_EQ(IntParam(analytics->events[4], "Count"), 3);
    EXPECT_EQ(Settings::GetInt("PURCHASE_COUNT"), 3);

    // Drops the purchase events, so that the list below holds store visits alone.
    analytics->events.clear();
    FirstActionChecker::EnterToStore();
    FirstActionChecker::EnterToStore();
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"EventEnterStore", "EventIAPEnterStoreFirst", "EventEnterStore"}));
    // This value is a flag and not a counter: it stays at 1 after the second visit.
    EXPECT_EQ(Settings::GetInt("FIRST_ENTER_STORE"), 1);
}

class AdsManagerTest : public FacadesTest {
protected:
    void SetUp() override {
        // The fakes have to be in place before the component is created, or its start-up would not
        // reach the fake ads.
        FacadesTest::SetUp();
        manager = Scene().CreateObject("AdsManager").AddComponent<AdsManager>();
        Step();  // StartUp starts the service
    }
    AdsManager* manager = nullptr;
    std::vector<bool> granted;
    // Makes a callback that appends each outcome, so a test sees both whether it was called and
    // with what. It captures the fixture and is valid only while that lives.
    std::function<void(bool)> Record() {
        return [this](bool reward) { granted.push_back(reward); };
    }
};

TEST_F(AdsManagerTest, CompletedSkippedAndUnavailableAdverts) {
    EXPECT_EQ(ads->starts, 1);
    EXPECT_EQ(AdsManager::Instance(), manager);

    // Showing an advert only opens it and logs the start event. The outcome waits until the fake
    // is told to finish.
    manager->ShowRewardedAds(Record());
    EXPECT_TRUE(granted.empty()) << "nothing before the advert closes";
    ads->Finish(true);
    manager->ShowRewardedAds(Record());
    ads->Finish(false);  // skipped: grants nothing
    EXPECT_EQ(granted, (std::vector<bool>{true, false}));
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"show_reward_ads_start", "show_reward_ads_start"}));

    // With no advert ready the callback runs at once with true. No advert is shown and no start
    // event is sent, so both counts stay at 2.
    ads->ready = false;
    manager->ShowRewardedAds(Record());
    EXPECT_EQ(granted.back(), true) << "no advert to show: the reward is granted";
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Fail to load rewarded ads"));
    EXPECT_EQ(ads->shows, 2);
    EXPECT_EQ(analytics->Names().size(), 2u);
}

TEST_F(AdsManagerTest, TheRemoveAdsPackGrantsWithoutAVideo) {
    // One stored pack is enough to skip the video. Unlike the case of no advert being ready, the
    // start event is still sent.
    Settings::SetInt("IAP_REMOVE_ADS_PACK_COUNT", 1);
    manager->ShowRewardedAds(Record());
    EXPECT_EQ(granted, std::vector<bool>{true});
    EXPECT_EQ(ads->shows, 0);
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"show_reward_ads_start"});
    EXPECT_TRUE(log->Contains("광고 제거 아이템 구입함"));
}

TEST_F(AdsManagerTest, AnAdvertThatClosesAfterItsSceneIsGoneCallsNobody) {
    manager->ShowRewardedAds(Record());
    engine->Scenes().Register("next", [](engine::Scene&) {});
    // The scene goes while the advert is still open, and the manager with it. The late result must
    // then be dropped, since the callback may refer to objects of the old scene.
    engine->Scenes().LoadScene("next");
    Step();
    ads->Finish(true);
    EXPECT_TRUE(granted.empty());
}

TEST_F(FacadesTest, HeartNotificationIsReplacedAndCancelledById) {
    auto& n = NotificationManager::Instance();
    EXPECT_EQ(notifications->registrations, 1);
    // The kinds are flags joined with |, and they are registered once, when the manager is made.
    EXPECT_EQ(notifications->registeredKinds, NotificationBadge | NotificationSound | NotificationAlert);

    n.CancelHeartNotification();  // nothing stored yet: nothing cancelled
    EXPECT_TRUE(notifications->cancelled.empty());
    // The first call stores its id under HEART_NOTI_KEY. The second cancels that id before
    // scheduling its own, so repeated calls never pile up.
    n.ScheduleHeartNotification(600);
    n.ScheduleHeartNotification(600);
    ASSERT_EQ(notifications->scheduled.size(), 1u) << "only the second remains";
    const LocalNotification& heart = notifications->scheduled[0];
    EXPECT_EQ(Settings::GetString("HEART_NOTI_KEY"), heart.id);
    EXPECT_EQ(heart.title, Text("UI_MAIN_HEART_READY_TITLE"));
    EXPECT_EQ(heart.alertBody, Text("UI_MAIN_HEART_READY_DESCRIPTION"));
    // The delay becomes an absolute UTC time: 1,000,000 + 600 = 1,000,600.
    EXPECT_DOUBLE_EQ(heart.fireTimeUtc, clock->UtcNow() + 600);
    EXPECT_FALSE(heart.repeats);

    n.ScheduleLongTimeNoSeeNotification();
    // 604800 s is 7 * 86400, one week from now.
    EXPECT_DOUBLE_EQ(notifications->scheduled.back().fireTimeUtc, clock->UtcNow() + 604800);
    n.CancelLongTimeNoSeeNotification();
    n.CancelHeartNotification();
    EXPECT_TRUE(notifications->scheduled.empty());
    // A stored key is therefore no sign that a notification is still pending.
    EXPECT_TRUE(Settings::HasKey("HEART_NOTI_KEY")) << "the stored id is left in place";

    n.RegisterLocalNoti("UI_MAIN_LTNS_TITLE", "UI_MAIN_LTNS_DESCRIPTION", 30);
    // The call takes text keys, but the field holds the translated title.
    EXPECT_EQ(n.title, Text("UI_MAIN_LTNS_TITLE"));
    EXPECT_EQ(n.fireAfterSec, 30);
    EXPECT_EQ(notifications->scheduled.size(), 1u);
}

TEST_F(FacadesTest, OnTheDesktopADueNotificationShowsAsAToast) {
    Notifications::Set(nullptr);  // the desktop stand-in
    // The manager is reset after the service is swapped, so that it starts on the desktop one.
    NotificationManager::ResetForTests();
    NotificationManager::Instance().ScheduleHeartNotification(60);
    clock->Advance(61);
    // No frame runs here, so the due check is made by hand. At 61 s the notification set for 60 s
    // is due.
    Notifications::Desktop()->CheckDue(clock->UtcNow());
    ASSERT_EQ(toasts.size(), 1u);
    // The toast only has to contain the description, so it may carry other text as well.
    EXPECT_NE(toasts[0].first.find(Text("UI_MAIN_HEART_READY_DESCRIPTION")), std::string::npos);
}

TEST_F(FacadesTest, NoNetworkRunsTheDeclineActionAndShowsTheToast) {
    auto* checker = Scene().CreateObject("NetworkChecker").AddComponent<NetworkChecker>();
    EXPECT_EQ(NetworkChecker::Instance(), checker);
    int accepted = 0, declined = 0;
    // While the network is reachable, just the accept action runs and no toast appears.
    checker->IsNetworkAvailable([&] { ++accepted; }, [&] { ++declined; });
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(toasts.empty());

    network->reachability = NetworkReachability::NotReachable;
    checker->IsNetworkAvailable([&] { ++accepted; }, [&] { ++declined; });
    // The decline action may be left out. The toast still shows, which makes two toasts but only
    // one decline.
    checker->IsNetworkAvailable([&] { ++accepted; });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(declined, 1);
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0].first, Text("NETWORK_CANT_ACCESS"));
    EXPECT_FLOAT_EQ(toasts[0].second, 1.f);
}

TEST_F(FacadesTest, RateMyAppFillsTheDialogWithTheLocalizedTexts) {
    auto dialog = std::make_shared<FakeRateApp>();
    RateApp::Set(dialog);
    // The call goes through Utility, so this covers the whole way from there to the installed
    // dialog.
    Utility::ShowRateMyApp();
    ASSERT_EQ(dialog->shows, 1);
    EXPECT_EQ(dialog->last.title, Text("RATE_MY_APP_TITLE"));
    EXPECT_EQ(dialog->last.message, Text("RATE_MY_APP_MESSAGE"));
    EXPECT_EQ(dialog->last.rateButton, Text("RATE_MY_APP_RATE_IT"));
    EXPECT_EQ(dialog->last.laterButton, Text("RATE_MY_APP_LATER"));
    EXPECT_EQ(dialog->last.neverButton, Text("RATE_MY_APP_DONT_ASK"));
    // Comparing two empty strings would also pass above, so this makes sure there is a real title.
    EXPECT_FALSE(dialog->last.title.empty());
}

}  // namespace
