#pragma once
// The strip at the top of the lobby and of the battle: gold, gems, card points, the level gauge,
// the minion count and the stage name. Balance totals ("UPDATE_*") set a number at once; gains
// ("INCREASE_*") count it up over 45 frames. In battle the gold is the run's looted gold, and
// coin pickups reach the run loot through here.
#include <cstdint>

#include "battle/hud/LevelGauge.h"
#include "battle/hud/LevelUpView.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Graphic.h"
#include "playerdata/Inventory.h"

class HeaderViewController : public engine::ComponentT<HeaderViewController> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override {}

    // The lobby's start: the gauge from the account, the balances from the scene's Inventory.
    void Initialize();

    void RefreshGoldText(int value);
    void RefreshGemText(int value);
    void RefreshCardPointText(int value);
    void CountUpGoldText(int add);
    void CountUpGemText(int add);
    void CountUpCardPointText(int add);
    // "{0}/{1}", red above the maximum.
    void RefreshMinionCountText(int current, int max);
    void UpdateStageText(const std::string& stage);

    template <class V>
    void Fields(V& v) {
        v("m_LevelGauge", m_LevelGauge);
        v("m_LevelUpView", m_LevelUpView);
        v("m_CardPointText", m_CardPointText);
        v("m_GemText", m_GemText);
        v("m_GoldText", m_GoldText);
        v("m_MinionCountText", m_MinionCountText);
        v("m_StageText", m_StageText);
        v("m_Inventory", m_Inventory);
    }

    engine::Ref<LevelGauge> m_LevelGauge;
    engine::Ref<LevelUpView> m_LevelUpView;
    engine::Ref<engine::Text> m_CardPointText, m_GemText, m_GoldText, m_MinionCountText, m_StageText;
    engine::Ref<Inventory> m_Inventory;

private:
    // One running count-up per text: a new one starts from the running one's target.
    struct Counter {
        engine::RoutineHandle routine{};
        int64_t target = 0;
    };
    void CountUp(const engine::Ref<engine::Text>& text, Counter& counter, int add);
    static void SetNumber(const engine::Ref<engine::Text>& text, double value);
    void StopCounter(Counter& counter);
    engine::Routine RunCounter(int64_t old, int64_t add, engine::Ref<engine::Text> text, Counter* counter);
    void OnIncreaseExp(int amount);
    void OnIncreaseGoldInGame(int amount);

    Counter m_GoldCounter, m_GemCounter, m_CardPointCounter;
};
