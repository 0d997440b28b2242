#pragma once
// The mana the hand and the dodge button spend, 0 to 10, shown as a bar with the current and
// the maximum value. Driven by bus keys only: "MANA_GAUGE_INIT" sets, "MANA_GAUGE_INCREASE" adds
// and "MANA_USE" subtracts; the last two answer with the new value.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class ManaGauge : public engine::ComponentT<ManaGauge> {
public:
    int Value() const { return m_Value; }
    // Value and text at once; the bar on the next frame.
    void SetValue(int n);
    // Value and text at once; the bar grows or shrinks in 0.1 s.
    void AddWithAnimation(int delta);
    int Clamp(int n) const;
    void ChangeGaugeFill() { m_FillPending = true; }
    void UpdateGaugeSize();
    float ScaledWidth() const;

    void OnCreated() override;
    void OnRemoved() override;
    void StartUp() override;
    void Tick() override;

    template <class V>
    void Fields(V& v) {
        v("m_Fill", m_Fill);
        v("m_MaxValue", m_MaxValue);
        v("m_CurrManaText", m_CurrManaText);
        v("m_MaxManaText", m_MaxManaText);
        v("m_Value", m_Value);
    }

    engine::Ref<engine::RectTransform> m_Fill;
    int m_MaxValue = 10;
    engine::Ref<engine::Text> m_CurrManaText, m_MaxManaText;
    glm::vec2 m_GaugeSize{0.f};
    float m_MaxWidth = 0;
    int m_Value = 0;

private:
    void ShowText();
    bool m_FillPending = false;
    bool m_Started = false;
};
