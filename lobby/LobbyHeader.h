#pragma once
// The lobby's strip of balances at the top: level, gold, gems and card points. It sets a number
// on the update events (which carry the new total) and counts it up on the increase events
// (after rewards and purchases, when icons fly to it). Experience reaches the account here:
// "INCREASE_EXP" adds it and brings the level achievements up to date.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include "playerdata/Inventory.h"

class LobbyHeader : public engine::ComponentT<LobbyHeader> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    // The numbers from the scene's balance copy and the account's level.
    void Initialize();

    void RefreshLevelText();

    template <class V>
    void Fields(V& v) {
        v("m_Inventory", m_Inventory);
        v("m_GoldText", m_GoldText);
        v("m_GemText", m_GemText);
        v("m_CardPointText", m_CardPointText);
        v("m_LevelText", m_LevelText);
    }

    engine::Ref<Inventory> m_Inventory;
    engine::Ref<engine::Text> m_GoldText, m_GemText, m_CardPointText, m_LevelText;

private:
    void Set(engine::Text* text, int value);
    void CountUp(engine::Text* text, int add);
};
