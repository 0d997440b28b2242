#pragma once
// A small player database for the service tests: the game's schema with rows the test writes,
// equipment templates registered under their row's prefab name (each with its component, the
// minions with a stand-in fighter), the services forgotten before and after each test, and the
// toasts, crash-report lines and bus events recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TemplateRegistry.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Clock.h"
#include "foundation/EventManager.h"
#include "foundation/ScreenNotices.h"
#include "foundation/StaticParams.h"
#include "playerdata/Database.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"
#include "playerdata/equipment/Equip.h"
#include "tables/AllTables.h"
#include "tests/support/TestSupport.h"

namespace playerdata_testing {

// The battle's minion fighter, as far as the minion items see it.
class FakeMinion : public engine::ComponentT<FakeMinion>, public IMinionInfo {
public:
    ActorInfo m_Info;
    ActorInfo& MinionInfo() override { return m_Info; }
    template <class V>
    void Fields(V&) {}
};

// A canonical 22-character id text for small numbers.
inline std::string IdText(uint64_t n) { return engine::EntityId(n, 0x1000).ToText(); }

// One row of a row file: `{ "$id": <id of n>, <fields> }`.
inline std::string Row(uint64_t n, const std::string& fields) {
    return "{ \"$id\": \"" + IdText(n) + "\", " + fields + " }";
}
// A row file of `table` with these rows.
inline std::string Rows(const std::string& table, const std::vector<std::string>& rows) {
    std::string out = "{ \"table\": \"" + table + "\", \"rows\": [";
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : " ") + rows[i];
    return out + " ] }";
}

struct Event {
    std::string key;
    BoxedValue value;
};

class PlayerDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::Set(std::make_shared<engine::FakeClock>(1700000000.0));
        Forget();
        ScreenNotices::SetToastHandler([this](const std::string& key, float seconds) {
            toasts.emplace_back(key, seconds);
        });
        ScreenNotices::SetCrashLogHandler([this](const std::string& line) { crashLines.push_back(line); });
    }
    void TearDown() override {
        Forget();
        ScreenNotices::SetToastHandler(nullptr);
        ScreenNotices::SetCrashLogHandler(nullptr);
        engine::TableDatabase::ResetInstance();
        engine::TemplateRegistry::Instance().Clear();
        engine::Clock::Set(nullptr);
        EngineTest::TearDown();
    }
    void Forget() {
        InventoryDatabase::ResetForTests();
        UserInfoDatabase::ResetForTests();
        Database::ResetLoadStateForTests();
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
    }

    // A fresh database of the game's schema with these row files (the asset's row format).
    void Load(const std::vector<std::string>& rowFiles) { testing_support::LoadGameDatabase(rowFiles); }

    // Templates named like the rows' prefab names, each with the component of its kind.
    template <class C>
    C* Template(const std::string& name) {
        engine::SceneObject& root = engine::TemplateRegistry::Instance().Register(name, [](engine::SceneObject& o) {
            o.AddComponent<C>();
            if constexpr (std::is_base_of_v<EquipMinion, C>) o.AddComponent<FakeMinion>();
        });
        return root.GetComponent<C>();
    }
    static FakeMinion* Fighter(const std::string& templateName) {
        engine::SceneObject* t = engine::TemplateRegistry::Instance().Get(templateName);
        return t ? t->GetComponent<FakeMinion>() : nullptr;
    }

    // Records every broadcast of `key` from now on.
    void Record(const std::string& key) {
        if (!m_Listener) m_Listener = &Scene().CreateObject("listener");
        EventManager::Instance().Listen(key, m_Listener, [this](const std::string& k, const engine::AnyRef&,
                                                                const BoxedValue& v) { events.push_back({k, v}); });
    }

    std::vector<std::pair<std::string, float>> toasts;
    std::vector<std::string> crashLines;
    std::vector<Event> events;

private:
    engine::SceneObject* m_Listener = nullptr;
};

}  // namespace playerdata_testing
