/*
 * Turns short card descriptions into table text, loads them, and keeps what the cards and the
 * event bus do as plain values a test can compare. A test loads its rows, creates a
 * RecordingTarget if its cards act on actors, calls Record for the keys it cares about, and then
 * runs the action. The results are read from the target's calls and from events, both in the order
 * they happened.
 */
#pragma once
// The battle tests' base: a database of the game's schema (the game's rows, or rows a test
// writes), the services forgotten around each test, a recording stand-in for what cards act on,
// and the bus events of chosen keys recorded in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/cards/CardDatabase.h"
#include "battle/cards/CardEffectTarget.h"
#include "engine/db/TableDatabase.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Clock.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "playerdata/ActorInfo.h"
#include "playerdata/Database.h"
#include "tables/AllTables.h"
#include "tests/support/TestSupport.h"

namespace battle_testing {

// The second half of the id is fixed, so the same n gives the same text and a test can refer to a
// row by its number.
inline std::string IdText(uint64_t n) { return engine::EntityId(n, 0x2000).ToText(); }

// One CardList row: id n, name, grade, price, max uses, ability code, deck and owned flags.
inline std::string CardRow(uint64_t n, const std::string& name, const std::string& code, bool using_ = true,
                           bool having = true, int maxUse = 0, int grade = 0, int price = 3) {
    // The values are pasted in without escaping, so name and code must not contain quotes or
    // backslashes.
    return "{ \"$id\": \"" + IdText(n) + "\", \"name\": \"" + name + "\", \"icon\": \"card_hero_heal\", " +
           "\"uniqueness\": " + std::to_string(grade) + ", \"price\": " + std::to_string(price) +
           ", \"currUseCount\": 0, \"maxUseCount\": " + std::to_string(maxUse) +
           ", \"descriptionKey\": \"CARD_HERO_HEAL_DESC\", \"abilityCode\": \"" + code +
           "\", \"isUsing\": " + (using_ ? "true" : "false") + ", \"isHaving\": " + (having ? "true" : "false") + " }";
}
inline std::string Rows(const std::string& table, const std::vector<std::string>& rows) {
    std::string out = "{ \"table\": \"" + table + "\", \"rows\": [";
    // The first row follows a space and later ones a comma, so rows a and b give "[ a, b ] }".
    // With no rows the array is simply empty.
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : " ") + rows[i];
    return out + " ] }";
}

// Records every call a card makes on the actors, in order, as short texts.
class RecordingTarget : public ICardEffectTarget {
public:
    // Creating the object makes it the current target, so it must stay alive for as long as cards
    // are played against it.
    RecordingTarget() { SetCurrent(this); }
    ~RecordingTarget() override { ClearCurrent(this); }

    void UpgradePlayer(PlayerUpgradeOption o, float r) override { Add("UpgradePlayer", static_cast<int>(o), r); }
    void UpgradeMinion(MinionUpgradeOption o, float r) override { Add("UpgradeMinion", static_cast<int>(o), r); }
    void RecoverPlayerByRatio(float r) override { Add("RecoverPlayer", -1, r); }
    void AddPlayerBackShotCount() override { calls.push_back("BackShot"); }
    void AddPlayerFrontShotCount() override { calls.push_back("FrontShot"); }
    void AddPlayerMultiShotCount() override { calls.push_back("MultiShot"); }
    // Hands out a real object and records nothing; changes made by a card are checked on special
    // itself.
    ActorSpecialInfo* PlayerSpecialInfo() override { return &special; }
    void ReviveAllMinions() override { calls.push_back("ReviveAllMinions"); }
    // The ratio 0 leaves only the unit type in the text, such as "InstantiateMinion(1)".
    void InstantiateMinion(MinionUnitType t) override { Add("InstantiateMinion", static_cast<int>(t), 0); }
    bool IsInstantiatable() override { return instantiatable; }
    void HealAllMinionsSelf(float r) override { Add("HealAllMinions", -1, r); }
    void HealAllMinionsByRatio(float r) override { Add("HealAllMinionsByRatio", -1, r); }
    ManaGauge* PlayerManaGauge() override { return manaGauge; }

    std::vector<std::string> calls;
    ActorSpecialInfo special;
    bool instantiatable = true;
    ManaGauge* manaGauge = nullptr;

private:
    // Option 2 with ratio 0.5 gives "UpgradePlayer(2) 0.5". An option of -1 means the call has
    // none and drops the brackets. A ratio of 0 is dropped too, so a test must expect the bare
    // name in that case.
    void Add(const char* what, int option, float ratio) {
        std::string s = what;
        if (option >= 0) s += "(" + std::to_string(option) + ")";
        if (ratio != 0) s += " " + engine::FormatArg::ToShortestText(ratio);
        calls.push_back(s);
    }
};

struct Event {
    std::string key;
    BoxedValue value;
};

class BattleTest : public testing_support::EngineTest {
protected:
    // The base sets up first, then the clock is replaced by a fake one with a fixed start time, so
    // results do not depend on when the test runs.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::Set(std::make_shared<engine::FakeClock>(1700000000.0));
        Forget();
    }
    // Undoes SetUp in reverse: the services are reset while the database still exists, then the
    // database goes, and the base finishes last.
    void TearDown() override {
        Forget();
        engine::TableDatabase::ResetInstance();
        EngineTest::TearDown();
    }
    // Runs both before and after a test, so state left by an earlier one cannot leak in. A fixture
    // that overrides it should call this version as well.
    virtual void Forget() {
        CardDatabase::ResetForTests();
        Database::ResetLoadStateForTests();
        EventManager::ResetForTests();
        StaticParams::ClearForTests();
    }

    // A fresh database of the game's schema with these row files; none: the game's own rows.
    void Load(const std::vector<std::string>& rowFiles) { testing_support::LoadGameDatabase(rowFiles); }
    void LoadCards(const std::vector<std::string>& rows) { Load({Rows("CardList", rows)}); }

    void Record(const std::string& key) {
        // One scene object, made on first use, listens for all recorded keys. Events sent before
        // Record is called are not captured.
        if (!m_Listener) m_Listener = &Scene().CreateObject("listener");
        EventManager::Instance().Listen(key, m_Listener, [this](const std::string& k, const engine::AnyRef&,
                                                                const BoxedValue& v) { events.push_back({k, v}); });
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.key);
        return out;
    }
    int CountKey(const std::string& key) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto& e : events) n += e.key == key;
        return n;
    }

    std::vector<Event> events;

private:
    // Points to an object created in the scene; the fixture does not delete it.
    engine::SceneObject* m_Listener = nullptr;
};

}  // namespace battle_testing
