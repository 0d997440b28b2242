#pragma once
// The minion rescue: for one mana every living minion heals a third of its health and flashes
// its shield, then the button cools down for ten seconds (a dark overlay unwinds over it). It is
// pressable only when cooled down and affordable; affordability follows the mana gauge's answers
// and the run's starting mana.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class ManaGauge;

class DodgeButton : public engine::ComponentT<DodgeButton> {
public:
    // The click handler.
    void DodgeAllMinion();
    // White when affordable, gray otherwise (normal and disabled colour only).
    void Active(bool value);
    void CheckButtonInteractable();

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;
    void Tick() override;

    template <class V>
    void Fields(V& v) {
        v("m_Button", m_Button);
        v("m_InactiveImage", m_InactiveImage);
        v("m_CostText", m_CostText);
        v("m_Cost", m_Cost);
        v("m_Duration", m_Duration);
    }

    engine::Ref<ManaGauge> m_ManaGauge;
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Image> m_InactiveImage;
    engine::Ref<engine::Text> m_CostText;
    int m_Cost = 1;
    int m_Duration = 10;  ///< [Units: s] cooldown
    bool m_IsPressed = false;
    float m_AccumTime = 0;
    bool m_HasEnoughMana = false;
    bool m_ValidTime = true;

private:
    int Mana() const;
    void OnMana(int mana);
    bool m_Bound = false;
};
