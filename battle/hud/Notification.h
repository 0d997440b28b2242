#pragma once
// The badge over the card gauge counting the card choices still waiting.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

class Notification : public engine::ComponentT<Notification> {
public:
    static constexpr float m_ScaleInterval = 0.1f;

    void IncreaseCount();
    // At 1 (or below) the badge hides and the count stays 0.
    void DecreaseCount();
    void SetCount(int n);
    int Count() const { return m_Count; }
    void Show();
    void Hide();
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        v("m_MainText", m_MainText);
        v("m_ShadowText", m_ShadowText);
        v("m_CanvasGroup", m_CanvasGroup);
    }

    engine::Ref<engine::Text> m_MainText, m_ShadowText;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    int m_Count = 0;

private:
    void ShowText();
};
