/*
 * Gives each lobby test a game whose global state starts afresh. SetUp puts the fakes in place,
 * lets Forget drop what an earlier test left, and then stores the settings and registers templates
 * and scenes. A test opens the lobby, acts on it, and reads the outcome from the fakes or from
 * events, which fills once Record has been called for a key. TearDown runs the base teardown while
 * the fakes are still installed.
 */
#pragma once
// The lobby under test: the game's scenes registered, the game's default data, equipment
// templates for every prefab the default rows name (the lobby's balance copy reads the main
// items), and every outside service replaced by its fake: a stepped clock, a device, a
// browser, notifications, adverts, reachability, analytics, the rate prompt and the store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateRegistry.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/services/Analytics.h"
#include "engine/services/Browser.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/RateAppDialog.h"
#include "engine/services/RewardedAds.h"
#include "engine/services/Store.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/services/NotificationManager.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "lobby/GameScenes.h"
#include "lobby/shop/IAPManager.h"
#include "playerdata/Database.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "playerdata/equipment/Equip.h"
#include "tests/lobby/StandInTemplates.h"
#include "tests/support/TestSupport.h"

namespace lobby_testing {

// One broadcast as the recorder received it; events keeps them in order of arrival.
struct Event {
    std::string key;
    BoxedValue value;
};

// The fixture shares each fake with the engine, so a test steers and inspects the same object that
// the game calls.
class LobbyTest : public testing_support::EngineTest {
protected:
    // 2026-12-26 12:00 UTC.
    static constexpr double kNow = 1798286400.0;

    void SetUp() override {
        EngineTest::SetUp();
        // The clock starts at kNow and is moved on by the tests, so times can be compared exactly.
        clock = std::make_shared<engine::FakeClock>(kNow);
        engine::Clock::Set(clock);
        device = std::make_shared<engine::FakeDevice>();
        engine::Device::Set(device);
        browser = std::make_shared<engine::FakeBrowser>();
        engine::Browser::Set(browser);
        notifications = std::make_shared<engine::FakeNotifications>();
        engine::Notifications::Set(notifications);
        ads = std::make_shared<engine::FakeRewardedAds>();
        engine::RewardedAds::Set(ads);
        network = std::make_shared<engine::FakeReachability>();
        engine::Network::Set(network);
        analytics = std::make_shared<engine::FakeAnalytics>();
        engine::AnalyticsServices::Set(analytics);
        rate = std::make_shared<engine::FakeRateApp>();
        engine::RateApp::Set(rate);
        store = std::make_shared<engine::FakeStore>();
        engine::Store::Set(store);
        // Leftovers go before the settings, templates and scenes of this test are put in.
        Forget();
        engine::Settings::SetString("LANGUAGE", "ENGLISH");
        // The lobby's guided tutorial would lie over every screen; its own test turns it on.
        engine::Settings::SetInt("LOBBY_TUTORIAL_PART", 2);
        RegisterTemplates();
        RegisterGameScenes(*engine);
    }
    void TearDown() override {
        // Runs first, so that whatever the base teardown still calls finds the fakes and not an
        // empty slot.
        EngineTest::TearDown();
        // Clears the singletons this test filled, so the next one does not inherit them.
        Forget();
        engine::TableDatabase::ResetInstance();
        engine::TemplateRegistry::Instance().Clear();
        engine::Device::Set(nullptr);
        engine::Browser::Set(nullptr);
        engine::Notifications::Set(nullptr);
        engine::RewardedAds::Set(nullptr);
        engine::Network::Set(nullptr);
        engine::AnalyticsServices::Reset();
        engine::RateApp::Set(nullptr);
        engine::Store::Set(nullptr);
        engine::QualitySettings::Reset();
        engine::Screen::Reset();
    }
    // Imitates a fresh start of the program inside one test. It drops the data and managers held
    // in memory but touches neither the save file nor the stored settings. A test that wants
    // default data also has to remove Database::DefaultSaveFilePath(), or the old rows can be
    // loaded again.
    void Forget() {
        InventoryDatabase::ResetForTests();
        UserInfoDatabase::ResetForTests();
        PlayDataDatabase::ResetForTests();
        Database::ResetLoadStateForTests();
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
        LocalizationManager::ResetForTests();
        AnalyticsManager::ResetForTests();
        NotificationManager::ResetForTests();
        IAPManager::ResetForTests();
        engine::TableDatabase::ResetInstance();
    }
    // Separate from SetUp so that a test can register the templates again after calling Forget.
    static void RegisterTemplates() { RegisterStandInTemplates(); }

    // Loads "1.Main" and runs its first frame (the load itself takes the frame before).
    engine::Scene& OpenLobby() {
        engine->Scenes().LoadScene("1.Main");
        StepFrames(2);
        // A failed check is reported but does not stop the caller, who still gets whatever scene
        // is active.
        EXPECT_EQ(engine->Scenes().ActiveSceneName(), "1.Main");
        return Scene();
    }
    template <class T>
    T* Find(const char* path) {
        // A wrong path is reported with its name and gives null instead of a crash. An object
        // without a T is not reported here, so the caller should check the result.
        engine::SceneObject* o = Scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Records every broadcast of `key` from now on.
    void Record(const std::string& key) {
        // One object serves as the listener for every key, made at the first call and kept by the
        // fixture.
        if (!m_Listener) {
            m_Listener = std::make_unique<engine::SceneObject>("recorder");
        }
        // The callback captures the fixture and appends to its events, so it must not be called
        // after the fixture is gone; the reset in TearDown comes before that.
        EventManager::Instance().Listen(key, engine::AnyRef(m_Listener.get()),
                                        [this](const std::string& k, const engine::AnyRef&, const BoxedValue& v) {
                                            events.push_back({k, v});
                                        });
    }
    // A key that was not passed to Record counts as 0 however often it was sent, so a test that
    // expects 0 needs a Record first.
    int Count(const std::string& key) const {
        int n = 0;
        for (const Event& e : events) n += e.key == key;
        return n;
    }
    bool ErrorLogged() const { return log->Contains(engine::LogLevel::Error, ""); }

    std::shared_ptr<engine::FakeClock> clock;
    std::shared_ptr<engine::FakeDevice> device;
    std::shared_ptr<engine::FakeBrowser> browser;
    std::shared_ptr<engine::FakeNotifications> notifications;
    std::shared_ptr<engine::FakeRewardedAds> ads;
    std::shared_ptr<engine::FakeReachability> network;
    std::shared_ptr<engine::FakeAnalytics> analytics;
    std::shared_ptr<engine::FakeRateApp> rate;
    std::shared_ptr<engine::FakeStore> store;
    std::vector<Event> events;

private:
    // Outlives the event manager's reset in TearDown, since members are destroyed after it.
    std::unique_ptr<engine::SceneObject> m_Listener;
};

}  // namespace lobby_testing
