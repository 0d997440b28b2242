/*
 * Holds a clamped mana value and draws it as the width of a fill. The number and text change at
 * once, while the width follows either through Tick, after SetValue, or through a short tween,
 * after AddWithAnimation. Both width paths wait for StartUp, which measures the full width.
 */
#include "battle/hud/ManaGauge.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/TextFormat.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"

using namespace engine;

void ManaGauge::OnCreated() {
    EventManager& bus = EventManager::Instance();
    bus.Listen("MANA_GAUGE_INIT", this, [this](const std::string&, const AnyRef&, const BoxedValue& v) { SetValue(v.AsInt()); });
    bus.Listen("MANA_GAUGE_INCREASE", this, [this](const std::string&, const AnyRef&, const BoxedValue& v) {
        AddWithAnimation(v.AsInt());
        // Sent while the bar is still moving, but m_Value is already final and clamped: using 5
        // with 2 left answers 0.
        EventManager::Instance().Broadcast("MANA_GAUGE_INCREASE_FINISH", BoxedValue(m_Value));
    });
    bus.Listen("MANA_USE", this, [this](const std::string&, const AnyRef&, const BoxedValue& v) {
        AddWithAnimation(-v.AsInt());
        EventManager::Instance().Broadcast("MANA_USE_FINISH", BoxedValue(m_Value));
    });
}

void ManaGauge::OnRemoved() {
    EventManager& bus = EventManager::Instance();
    bus.Unlisten("MANA_GAUGE_INIT", this);
    bus.Unlisten("MANA_GAUGE_INCREASE", this);
    bus.Unlisten("MANA_USE", this);
}

void ManaGauge::StartUp() {
    if (RectTransform* fill = m_Fill.Get()) {
        // The fill's size at this moment counts as full, so nothing may resize it earlier;
        // m_Started guards that.
        m_GaugeSize = fill->SizeDelta();
        m_MaxWidth = m_GaugeSize.x;
    }
    m_Started = true;
    SetValue(m_Value);
    if (Text* max = m_MaxManaText.Get()) max->SetText(Format("Max : {0}", m_MaxValue));
}

// The inner max keeps the bounds in order, as std::clamp requires, even for a negative maximum.
int ManaGauge::Clamp(int n) const { return std::clamp(n, 0, std::max(0, m_MaxValue)); }

// A full width of 200 with 3 of 10 mana gives 60.
float ManaGauge::ScaledWidth() const { return m_MaxValue > 0 ? m_MaxWidth * static_cast<float>(m_Value) / static_cast<float>(m_MaxValue) : 0.f; }

void ManaGauge::ShowText() {
    if (Text* t = m_CurrManaText.Get()) t->SetText(std::to_string(m_Value));
}

void ManaGauge::SetValue(int n) {
    if (RectTransform* fill = m_Fill.Get()) Tweens::Kill(fill);  // a running grow would undo the set
    m_Value = Clamp(n);
    ShowText();
    ChangeGaugeFill();
}

void ManaGauge::Tick() {
    if (!m_FillPending || !m_Started) return;
    m_FillPending = false;
    UpdateGaugeSize();
}

void ManaGauge::UpdateGaugeSize() {
    if (RectTransform* fill = m_Fill.Get()) fill->SetSizeDelta({ScaledWidth(), m_GaugeSize.y});
}

void ManaGauge::AddWithAnimation(int delta) {
    m_Value = Clamp(m_Value + delta);
    ShowText();
    RectTransform* fill = m_Fill.Get();
    if (!fill || !m_Started) {
        ChangeGaugeFill();
        return;
    }
    // A fill still pending from SetValue would make Tick jump the bar to its target during the
    // tween.
    m_FillPending = false;
    Tweens::Kill(fill);
    Tweens::SizeDelta(*fill, {ScaledWidth(), m_GaugeSize.y}, 0.1f).SetEase(Ease::OutQuad).SetTarget(fill);
}
