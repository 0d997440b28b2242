#pragma once
// A stepped battle scene over the shipped default data: a fresh account, a clean bus and scene
// parameters, tweens, a task runner, fake advert, network and analytics services, and a record
// of the bus keys a test asks for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/db/TableDatabase.h"
#include "engine/input/Haptics.h"
#include "engine/platform/Clock.h"
#include "engine/services/Analytics.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/RewardedAds.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "foundation/Utility.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/Database.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "tables/RowFactories.h"
#include "tests/support/TestSupport.h"

namespace run_testing {

struct Event {
    std::string key;
    BoxedValue value;
};

class RunTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tables::EnsureRowFactories();
        engine::TableDatabase::SetInstance(engine::TableDatabase::LoadAsset());
        Forget();
        Database::isAlreadyLoaded = true;  // the database of this test is the one in memory
        engine::Clock::Set(std::make_shared<engine::FakeClock>(1700000000.0));
        analytics = std::make_shared<engine::FakeAnalytics>();
        engine::AnalyticsServices::Set(analytics);
        ads = std::make_shared<engine::FakeRewardedAds>();
        engine::RewardedAds::Set(ads);
        network = std::make_shared<engine::FakeReachability>();
        engine::Network::Set(network);
        engine::Haptics::ClearCalls();
        engine::TweenSystem::Ensure(*engine);
        Scene().CreateObject("CoroutineWorker").AddComponent<CoroutineWorker>();
        SoundManager::CreateInScene(Scene());
    }
    void TearDown() override {
        EngineTest::TearDown();  // the scene's objects unregister while the bus still knows them
        Forget();
        engine::RewardedAds::Set(nullptr);
        engine::Network::Set(nullptr);
        engine::AnalyticsServices::Reset();
        engine::Clock::Set(nullptr);
        engine::TableDatabase::ResetInstance();
    }
    void Forget() {
        InventoryDatabase::ResetForTests();
        UserInfoDatabase::ResetForTests();
        AnalyticsManager::ResetForTests();
        Database::ResetLoadStateForTests();
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
        Utility::ClearTimeMap();
    }

    // Records every broadcast of these keys from now on.
    void Record(std::initializer_list<const char*> keys) {
        if (!m_Listener) m_Listener = &Scene().CreateObject("listener");
        for (const char* key : keys)
            EventManager::Instance().Listen(key, m_Listener, [this](const std::string& k, const engine::AnyRef&,
                                                                    const BoxedValue& v) { events.push_back({k, v}); });
    }
    int Count(const std::string& key) const {
        int n = 0;
        for (auto& e : events) n += e.key == key;
        return n;
    }
    int AnalyticsCount(const std::string& name) const {
        int n = 0;
        for (auto& e : analytics->events) n += e.service == "analytics" && e.name == name;
        return n;
    }
    static UserInfoDatabase& Account() { return UserInfoDatabase::Instance(); }

    std::shared_ptr<engine::FakeAnalytics> analytics;
    std::shared_ptr<engine::FakeRewardedAds> ads;
    std::shared_ptr<engine::FakeReachability> network;
    std::vector<Event> events;

private:
    engine::SceneObject* m_Listener = nullptr;
};

}  // namespace run_testing
