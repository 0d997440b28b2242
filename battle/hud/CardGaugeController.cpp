/*
 * Connects the event bus to the lamp row: one event lights a lamp, another swaps a finished row
 * for the next. The controller holds no progress itself; the toggle view does.
 */
#include "battle/hud/CardGaugeController.h"

#include "foundation/EventManager.h"

void CardGaugeController::OnCreated() {
    EventManager& bus = EventManager::Instance();
    bus.Listen("CARD_GAUGE_INCREASE", this, [this](const std::string&, const engine::AnyRef&, const BoxedValue&) {
        IncreaseGauge();
    });
    bus.Listen("CLEAR_MINOR_STAGE", this, [this](const std::string&, const engine::AnyRef&, const BoxedValue&) {
        CardGaugeToggleView* view = m_CardGaugeToggleView.Get();
        // A partly lit row carries over to the next stage untouched.
        if (!view || !view->isOnAll()) return;
        view->SetOffAllToggles();
        view->ActiveNextPhaseToggleView();
    });
}

void CardGaugeController::OnRemoved() {
    EventManager& bus = EventManager::Instance();
    // The handlers capture this, so they must not outlive the component.
    bus.Unlisten("CARD_GAUGE_INCREASE", this);
    bus.Unlisten("CLEAR_MINOR_STAGE", this);
}

void CardGaugeController::IncreaseGauge() {
    if (CardGaugeToggleView* view = m_CardGaugeToggleView.Get())
        view->SetOnNextToggle([] { EventManager::Instance().Broadcast("CARD_SELECTION_ADD_QUEUE", BoxedValue("N")); });
}
