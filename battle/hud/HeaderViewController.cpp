/*
 * Turns balance, experience and minion count events into header texts, and passes some gains on to
 * the stored data. Total events overwrite a number, while gain events animate from the old number
 * to the new one, with one Counter per currency tracking the running animation. Experience goes to
 * the user database, the gauge and the level missions; in-game gold goes to the run's Loot. The
 * lobby and battle layouts fill different references, so the text updates tolerate unset ones.
 */
#include "battle/hud/HeaderViewController.h"

#include "battle/stage/Loot.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "foundation/EventManager.h"
#include "foundation/views/ShopUtil.h"
#include "playerdata/MissionDatabase.h"
#include "playerdata/UserInfoDatabase.h"

using namespace engine;

namespace {
// Holds the keys OnCreated listens to, for OnRemoved to drop; a key added there must be added here
// too, or its listener stays registered with a dangling this.
constexpr const char* kKeys[] = {"INCREASE_GOLD", "INCREASE_GEM",    "INCREASE_CARDPOINT",
                                 "INCREASE_EXP",  "UPDATE_GOLD",     "UPDATE_GEM",
                                 "UPDATE_CARDPOINT", "INCREASE_GOLD_INGAME", "MINION_COUNT_UPDATE"};
}

void HeaderViewController::OnCreated() {
    EventManager& bus = EventManager::Instance();
    AnyRef self(this);
    auto on = [&](const char* key, void (HeaderViewController::*handler)(int)) {
        bus.Listen(key, self, [this, handler](const std::string&, const AnyRef&, const BoxedValue& v) {
            (this->*handler)(v.AsInt());
        });
    };
    on("INCREASE_GOLD", &HeaderViewController::CountUpGoldText);
    on("INCREASE_GEM", &HeaderViewController::CountUpGemText);
    on("INCREASE_CARDPOINT", &HeaderViewController::CountUpCardPointText);
    on("INCREASE_EXP", &HeaderViewController::OnIncreaseExp);
    on("UPDATE_GOLD", &HeaderViewController::RefreshGoldText);
    on("UPDATE_GEM", &HeaderViewController::RefreshGemText);
    on("UPDATE_CARDPOINT", &HeaderViewController::RefreshCardPointText);
    on("INCREASE_GOLD_INGAME", &HeaderViewController::OnIncreaseGoldInGame);
    // Registered apart from the others because its value is a pair, which the int handlers cannot
    // take.
    bus.Listen("MINION_COUNT_UPDATE", self, [this](const std::string&, const AnyRef&, const BoxedValue& v) {
        auto [current, max] = v.AsIntPair();
        RefreshMinionCountText(current, max);
    });
}

void HeaderViewController::OnRemoved() {
    EventManager& bus = EventManager::Instance();
    for (const char* key : kKeys) bus.Unlisten(key, AnyRef(this));
}

void HeaderViewController::Initialize() {
    if (LevelGauge* g = m_LevelGauge.Get()) g->InitWithDBExp();
    if (Inventory* inv = m_Inventory.Get()) {
        RefreshCardPointText(inv->CardPoint());
        RefreshGemText(inv->Gem());
        RefreshGoldText(inv->Gold());
    }
}

void HeaderViewController::SetNumber(const Ref<Text>& text, double value) {
    if (Text* t = text.Get()) t->SetText(Culture::Current().FormatNumber(value, "N0"));
}

void HeaderViewController::StopCounter(Counter& counter) {
    if (counter.routine) StopRoutine(counter.routine);
    counter.routine = {};
}

void HeaderViewController::RefreshGoldText(int value) {
    // A count-up left running would write over this total on its next step.
    StopCounter(m_GoldCounter);
    SetNumber(m_GoldText, value);
}
void HeaderViewController::RefreshGemText(int value) {
    if (!m_GemText) return;
    StopCounter(m_GemCounter);
    SetNumber(m_GemText, value);
}
void HeaderViewController::RefreshCardPointText(int value) {
    if (!m_CardPointText) return;
    StopCounter(m_CardPointCounter);
    SetNumber(m_CardPointText, value);
}

void HeaderViewController::CountUpGoldText(int add) { CountUp(m_GoldText, m_GoldCounter, add); }
void HeaderViewController::CountUpGemText(int add) { CountUp(m_GemText, m_GemCounter, add); }
void HeaderViewController::CountUpCardPointText(int add) { CountUp(m_CardPointText, m_CardPointCounter, add); }

// If 100 is shown and 50 is added, the target is 150. Another 30 during the animation starts from
// 150 and aims at 180, even if the text reads 120 at that moment, so quick gains are not lost.
void HeaderViewController::CountUp(const Ref<Text>& text, Counter& counter, int add) {
    Text* t = text.Get();
    if (!t) return;
    int64_t old = 0;
    if (counter.routine) {
        // The running count-up has not shown its total yet: continue from it, not from the
        // number it passes through.
        old = counter.target;
    } else {
        double shown = 0;
        // The old number is read back from the text in the same culture SetNumber wrote it with.
        // Text that does not parse counts as 0.
        if (Culture::Current().TryParseDecimal(t->text(), shown)) old = int64_t(shown);
    }
    // Stopping clears the routine handle, so the old target has to be read before this.
    StopCounter(counter);
    counter.target = old + add;
    // An inactive header gets the final number at once, with no routine started.
    if (!Owner().ActiveInHierarchy()) {
        SetNumber(text, double(counter.target));
        return;
    }
    counter.routine = StartRoutine(RunCounter(old, add, text, &counter));
}

Routine HeaderViewController::RunCounter(int64_t old, int64_t add, Ref<Text> text, Counter* counter) {
    co_await ShopUtil::PointCounterUp(old, add, text);
    // An empty handle tells the next CountUp to read the shown text again instead of the target.
    counter->routine = {};
}

void HeaderViewController::RefreshMinionCountText(int current, int max) {
    Text* t = m_MinionCountText.Get();
    if (!t) return;
    t->SetText(Format("{0}/{1}", current, max));
    t->SetColor(current > max ? Color{1, 0, 0, 1} : Color::White());
}

void HeaderViewController::UpdateStageText(const std::string& stage) {
    if (Text* t = m_StageText.Get()) t->SetText(stage);
}

void HeaderViewController::OnIncreaseExp(int amount) {
    // The full amount is stored before the gauge animates, so the saved experience does not depend
    // on the animation or on a gauge being present.
    UserInfoDatabase::Instance().AddExp(amount);
    if (LevelGauge* g = m_LevelGauge.Get()) {
        // The callback holds a Ref and looks the view up when it runs, so a missing view just
        // shows nothing.
        Ref<LevelUpView> view = m_LevelUpView;
        g->AddExp(
            amount,
            [view](int level, int gained) {
                if (gained > 0)
                    if (LevelUpView* v = view.Get()) v->ShowWithLevel(level, gained);
            },
            true);
    }
    MissionDatabase::Instance().SyncUserLevelToLevelMission();
}

void HeaderViewController::OnIncreaseGoldInGame(int amount) {
    Loot* loot = Loot::Instance();
    if (!loot) {
        Log::Warning("HeaderViewController: no run loot for INCREASE_GOLD_INGAME {0}", amount);
        return;
    }
    // Integer division drops the remainder of each pickup: 10 coins give 3 experience, 2 coins
    // give none.
    loot->m_Exp += amount / 3;
    loot->m_Coin += amount;
    StopCounter(m_GoldCounter);
    // Shows the run's total directly, so the text follows the loot and not the sum of earlier
    // additions.
    SetNumber(m_GoldText, loot->m_Coin);
}
