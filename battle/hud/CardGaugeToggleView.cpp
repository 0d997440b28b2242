/*
 * Keeps the gauge as three pieces of state: a queue of coming row sizes, the current row size and
 * the index of the last lit lamp. Starting a phase takes a size off the queue and shows that many
 * lamps; lighting advances the index until the row is full. A resumed run refills the queue and
 * replays it up to the cleared stage.
 */
#include "battle/hud/CardGaugeToggleView.h"

#include "engine/core/SceneObject.h"
#include "foundation/SoundManager.h"

void CardGaugeToggleView::StartUp() {
    SetOffAllToggles();
    InitFullGaugeToggles();
    ActiveNextPhaseToggleView();
}

Toggle* CardGaugeToggleView::Lamp(int i) const {
    if (i < 0 || i >= static_cast<int>(m_CardGaugeToggle.size())) return nullptr;
    return m_CardGaugeToggle[static_cast<size_t>(i)].Get();
}

void CardGaugeToggleView::InitFullGaugeToggles() {
    m_FullGaugeToggles.clear();
    // Size s is queued s + 2 times: size 1 three times, size 2 four times, size 5 seven times.
    for (int size = 1; size <= m_MaxTogglesCount; ++size)
        for (int k = 0; k < size + 2; ++k) m_FullGaugeToggles.push_back(size);
}

int CardGaugeToggleView::NextPhaseSize() {
    // Once the queue runs dry, each further phase has the largest size.
    if (m_FullGaugeToggles.empty()) return m_MaxTogglesCount;
    int size = m_FullGaugeToggles.front();
    m_FullGaugeToggles.pop_front();
    return size;
}

void CardGaugeToggleView::SetOnNextToggle(const std::function<void()>& activeAllCallback) {
    // The index advances even when no lamp exists there, so the count stays right with fewer lamps
    // wired.
    ++m_RearToggleIdx;
    if (Toggle* lamp = Lamp(m_RearToggleIdx)) lamp->SetOn(true);
    SoundManager* sound = SoundManager::Instance();
    if (activeToggleCount() < m_ActiveTogglesCount) {
        if (sound) sound->PlayUIEffect("card_gauge_up");
        return;
    }
    if (sound) sound->PlayUIEffect("card_gauge_full");
    if (activeAllCallback) activeAllCallback();
}

void CardGaugeToggleView::SetOffAllToggles() {
    m_RearToggleIdx = -1;
    for (auto& ref : m_CardGaugeToggle)
        if (Toggle* lamp = ref.Get(); lamp && lamp->Owner().ActiveSelf()) lamp->SetOn(false);
}

void CardGaugeToggleView::ActiveNextPhaseToggleView() { ActiveToggles(NextPhaseSize()); }

void CardGaugeToggleView::ActiveToggles(int n) {
    for (int i = 0; i < static_cast<int>(m_CardGaugeToggle.size()); ++i)
        if (Toggle* lamp = Lamp(i)) lamp->Owner().SetActive(i < n);
    m_ActiveTogglesCount = n;
}

void CardGaugeToggleView::SetOnToggles(int n) {
    SetOffAllToggles();
    for (int i = 0; i < n; ++i) {
        ++m_RearToggleIdx;
        if (Toggle* lamp = Lamp(m_RearToggleIdx)) lamp->SetOn(true);
    }
}

void CardGaugeToggleView::ActiveToggleItemsAtStage(int clearedStage) {
    if (clearedStage < 0) return;
    InitFullGaugeToggles();
    int start = 0;
    int size = NextPhaseSize();
    // Skips every phase already filled. For 6 cleared stages, sizes 1, 1, 1, 2 bring start to 5;
    // the next 2 would reach 7, so a row of 2 shows with 1 lamp lit.
    while (start + size <= clearedStage) {
        start += size;
        size = NextPhaseSize();
    }
    // Shown first, because switching off skips hidden lamps.
    ActiveToggles(size);
    SetOnToggles(clearedStage - start);
}

void CardGaugeToggleView::ShowShinyEffect(bool value) {
    for (auto& ref : m_CardGaugeToggle)
        if (Toggle* lamp = ref.Get(); lamp && lamp->Owner().ActiveSelf()) lamp->Shiny(value);
}
