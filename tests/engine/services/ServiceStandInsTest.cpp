/*
 * Exercises the desktop versions of analytics, notifications, network reachability, rewarded
 * adverts and the rating prompt. Several of them record to files in the data folder, so the tests
 * parse those files or read them back through a second object, as a restarted game would. A
 * FakeClock starts each test at the same time, and the notification tests advance it by hand
 * before calling CheckDue. The advert test runs through the engine's frames instead, with
 * StepSeconds moving its countdown and Input delivering the skip.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/RateAppDialog.h"
#include "engine/services/RewardedAds.h"
#include "engine/services/ServiceSystems.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// A missing file gives an empty list, because getline fails at once. A line that is not valid JSON
// makes parse throw, which fails the calling test.
std::vector<nlohmann::json> JsonLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

class ServiceStandInsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock = std::make_shared<FakeClock>(1'700'000'000.0);
        Clock::Set(clock);
    }
    // These services are installed statically, so they are cleared here whether or not the test
    // set them. That keeps one test's advert service or clock out of the next.
    void TearDown() override {
        Clock::Set(nullptr);
        RewardedAds::Set(nullptr);
        Notifications::Set(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<FakeClock> clock;
};

TEST_F(ServiceStandInsTest, AnalyticsEventsAndCrashLinesAreJsonLinesInTheDataFolder) {
    JsonLinesAnalytics analytics;
    analytics.LogEvent("EventIAPPurchaseCount", {{"Count", int64_t{2}}});
    analytics.LogEvent("mission_clear", {{"name", std::string("MISSION_MISSION")}, {"value", int64_t{4}}});
    analytics.LogSocialEvent("Level Up", {{"level", int64_t{7}}});
    analytics.CrashLog("InventoryDatabase - 무기 목록이 비어 있음");
    auto events = JsonLines(Files::DataPath("analytics.jsonl"));
    // Four calls were made but three lines are expected: the crash line goes to its own file,
    // while the social event shares this one and is told apart by its service field.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "EventIAPPurchaseCount");
    EXPECT_EQ(events[0]["parameters"]["Count"], 2);
    EXPECT_EQ(events[1]["parameters"]["name"], "MISSION_MISSION");
    EXPECT_EQ(events[2]["service"], "social");
    // The time comes from the installed clock, which this test does not advance, so the exact
    // start value is expected.
    EXPECT_DOUBLE_EQ(events[0]["time"].get<double>(), 1'700'000'000.0);
    auto crash = JsonLines(Files::DataPath("crash_report.jsonl"));
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0]["line"], "InventoryDatabase - 무기 목록이 비어 있음");
}

TEST_F(ServiceStandInsTest, NotificationsAreRecordedCancelledByIdAndShownWhenDue) {
    {
        DesktopNotifications n;
        // The id is left empty and Schedule returns the one it chose, which is what Cancel needs
        // later.
        LocalNotification a{"", "Hearts", "Your hearts are full", clock->UtcNow() + 600};
        LocalNotification b{"", "Box", "A box is ready", clock->UtcNow() + 60};
        std::string idA = n.Schedule(a);
        std::string idB = n.Schedule(b);
        EXPECT_NE(idA, idB);
        n.Cancel(idA);
        // An unknown id is ignored: the box notification must still be there afterwards.
        n.Cancel("no such id");
        ASSERT_EQ(n.Scheduled().size(), 1u);
        EXPECT_EQ(n.Scheduled()[0].id, idB);
    }
    // A new process reads the record back and shows the notification when it falls due.
    DesktopNotifications later;
    std::vector<std::string> shown;
    later.SetDueHandler([&](const LocalNotification& n) { shown.push_back(n.alertBody); });
    // The box is due in 60 seconds, so this first check shows nothing. The advance of 61 then
    // takes the clock one second past it.
    later.CheckDue(clock->UtcNow());
    EXPECT_TRUE(shown.empty());
    clock->Advance(61);
    later.CheckDue(clock->UtcNow());
    EXPECT_EQ(shown, std::vector<std::string>{"A box is ready"});
    later.CheckDue(clock->UtcNow());
    EXPECT_EQ(shown.size(), 1u) << "shown once";
    EXPECT_TRUE(later.Scheduled().empty());
}

TEST_F(ServiceStandInsTest, ANotificationDueWhileTheGameWasClosedIsDroppedNotShown) {
    {
        DesktopNotifications n;
        n.Schedule({"", "Hearts", "full", clock->UtcNow() + 10});
        n.Schedule({"", "Later", "later", clock->UtcNow() + 1000});
    }
    // The first entry was due at +10 and is 90 seconds late when the next object reads the file,
    // so it is dropped. The other still has 900 seconds to go and is kept. In the test above the
    // object already existed when its entry fell due, which is why that one was shown.
    clock->Advance(100);
    DesktopNotifications next;
    int shown = 0;
    next.SetDueHandler([&](const LocalNotification&) { ++shown; });
    next.CheckDue(clock->UtcNow());
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(next.Scheduled().size(), 1u);
    EXPECT_EQ(next.Scheduled()[0].title, "Later");
}

TEST_F(ServiceStandInsTest, ADamagedNotificationFileIsForgottenNotFatal) {
    Files::WriteAtomic(DesktopNotifications::FilePath(), std::string("{broken"));
    DesktopNotifications n;
    EXPECT_TRUE(n.Scheduled().empty());
    // Nothing is taken over from the damaged file, so numbering starts again at 1.
    EXPECT_EQ(n.Schedule({"", "t", "b", clock->UtcNow() + 5}), "1");
}

TEST_F(ServiceStandInsTest, ReachabilityFromTheRoutingTables) {
    struct Case { const char* v4; const char* v6; NetworkReachability expected; };
    const char* header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    // Thirty-two hex zeros are a 128-bit address of zeros, and with the prefix length 00 after it
    // they describe the IPv6 default route.
    const std::string v6Default = std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 " +
                                  std::string(32, '0') + " 00000064 00000000 00000000 00000003     eth0\n";
    // The destination is again zeros with prefix 00, but the route belongs to lo, so it must not
    // count as a connection.
    const std::string v6Loopback = std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 " +
                                   std::string(32, '0') + " ffffffff 00000001 00000000 00200200       lo\n";
    // The first two rows differ in the interface name alone, which decides between local network
    // and carrier. The third has a destination other than zero, so it is no default route. The
    // fourth matches the first except for flags 0002 instead of 0003, which lack the lowest bit,
    // the one that marks a route as up.
    const Case cases[] = {
        {"eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"wwan0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", "", NetworkReachability::NotReachable},
        {"eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "", NetworkReachability::NotReachable},  // not up
        {"", v6Default.c_str(), NetworkReachability::ReachableViaLocalAreaNetwork},
        {"", v6Loopback.c_str(), NetworkReachability::NotReachable},
    };
    for (auto& c : cases) {
        Files::WriteAtomic(dir->File("route"), std::string(header) + c.v4);
        Files::WriteAtomic(dir->File("ipv6_route"), std::string(c.v6));
        DesktopReachability r(dir->File("route"), dir->File("ipv6_route"));
        EXPECT_EQ(r.Reachability(), c.expected) << c.v4 << c.v6;
    }
    // Tables that cannot be read count as no connection rather than as an error.
    DesktopReachability missing(dir->File("none"), dir->File("none6"));
    EXPECT_EQ(missing.Reachability(), NetworkReachability::NotReachable);
}

TEST_F(ServiceStandInsTest, AdvertOverlayCompletesAfterItsCountdownOrIsSkipped) {
    auto ads = std::make_shared<DesktopRewardedAds>();
    RewardedAds::Set(ads);
    AddServiceSystems(*engine);
    EXPECT_FALSE(ads->IsRewardedVideoReady()) << "not before the service starts";
    ads->Start();
    ASSERT_TRUE(ads->IsRewardedVideoReady());

    std::vector<bool> results;
    ads->ShowRewardedVideo([&](bool completed) { results.push_back(completed); });
    EXPECT_FALSE(ads->IsRewardedVideoReady()) << "one advert at a time";
    // This stops half a second before the end, and the next step of one second passes it by half a
    // second, so the answer must fall between the two.
    StepSeconds(DesktopRewardedAds::kVideoSeconds - 0.5f);
    EXPECT_TRUE(results.empty());
    StepSeconds(1.f);
    EXPECT_EQ(results, std::vector<bool>{true});

    // Skip with the button; the game under the overlay never sees the press.
    ads->ShowRewardedVideo([&](bool completed) { results.push_back(completed); });
    Step();
    // Canvas units have their origin at the bottom left, so on the 1080 x 1920 canvas this is the
    // point (940, 1820), near the top right corner.
    Input::PointerDown({1080.f - 140.f, 1920.f - 100.f});
    Step();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Input::PointerPressedThisFrame());

    ads->ShowRewardedVideo([&](bool completed) { results.push_back(completed); });
    // Escape counts as a skip just like the button, so the callback gets false and no reward is
    // due.
    Input::KeyDown(SDLK_ESCAPE);
    Step();
    EXPECT_EQ(results.back(), false);
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(ServiceStandInsTest, TheRatePromptStopsAskingAfterRateOrNever) {
    DesktopRateApp dialog;
    std::vector<RateAppChoice> answers = {RateAppChoice::Later, RateAppChoice::Never, RateAppChoice::Rate};
    size_t next = 0;
    RateAppTexts seen;
    // This function takes the place of the window and hands out the scripted answers in order.
    // Rate is never reached, because the stored Never stops the third Show before it asks.
    dialog.ask = [&](const RateAppTexts& t) { seen = t; return answers[next++]; };
    dialog.Show({"Rate us", "Enjoying it?", "Rate", "Later", "Never"});
    EXPECT_EQ(seen.neverButton, "Never");
    // Later is stored as well, but unlike Never it does not keep the next Show from asking.
    EXPECT_EQ(DesktopRateApp::StoredChoice(), RateAppChoice::Later);
    dialog.Show({"Rate us", "m", "r", "l", "n"});
    EXPECT_EQ(DesktopRateApp::StoredChoice(), RateAppChoice::Never);
    dialog.Show({"Rate us", "m", "r", "l", "n"});
    // Show was called three times and asked twice.
    EXPECT_EQ(dialog.shown, 2);

    // Headless: no window, no answer, nothing stored.
    Files::Remove(DesktopRateApp::FilePath());
    // With the stored Never removed, this prompt is free to ask again. It has no ask function, so
    // None below means that nothing was written, not that an old choice was kept.
    DesktopRateApp headless;
    headless.Show({"t", "m", "r", "l", "n"});
    EXPECT_EQ(DesktopRateApp::StoredChoice(), RateAppChoice::None);
}

}  // namespace
