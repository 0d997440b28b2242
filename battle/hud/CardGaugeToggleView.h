#pragma once
// The card gauge's row of lamps. Every won stage lights the next lamp; a full row asks for a card
// choice. The rows grow with the run (1, 1, 1, 2, 2, 2, 2, 3 ... lamps, 25 phases over 85 lamps,
// then rows of 5), so the choices come more rarely; the stage driver rebuilds the row from the
// cleared-stage count whenever a stage loads, so a resumed run shows the right phase.
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/views/Toggles.h"

class CardGaugeToggleView : public engine::ComponentT<CardGaugeToggleView> {
public:
    int activeToggleCount() const { return m_RearToggleIdx + 1; }
    bool isOnAll() const { return activeToggleCount() == m_ActiveTogglesCount; }

    // Lights the next lamp; a full row runs `activeAllCallback`.
    void SetOnNextToggle(const std::function<void()>& activeAllCallback);
    void SetOffAllToggles();
    void ActiveNextPhaseToggleView();
    // Shows the first n lamps and hides the rest.
    void ActiveToggles(int n);
    void InitFullGaugeToggles();
    // All lamps off, then the first n on, silently.
    void SetOnToggles(int n);
    // The phase and lit lamps after `clearedStage` won stages; nothing for a negative count.
    void ActiveToggleItemsAtStage(int clearedStage);
    void ShowShinyEffect(bool value);

    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        v("m_CardGaugeToggle", m_CardGaugeToggle);
        v("m_MaxTogglesCount", m_MaxTogglesCount);
    }

    std::vector<engine::Ref<Toggle>> m_CardGaugeToggle;
    int m_RearToggleIdx = -1;
    int m_ActiveTogglesCount = 1;
    int m_MaxTogglesCount = 5;
    std::deque<int> m_FullGaugeToggles;

private:
    int NextPhaseSize();
    Toggle* Lamp(int i) const;
};
