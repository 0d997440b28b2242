#pragma once
// Lights a lamp of the card gauge per won stage ("CARD_GAUGE_INCREASE"); a full row queues a card
// choice ("CARD_SELECTION_ADD_QUEUE" "N"), and the stage's clear moves a full row to its next
// phase ("CLEAR_MINOR_STAGE").
#include "battle/hud/CardGaugeToggleView.h"
#include "engine/core/Component.h"
#include "foundation/views/ProgressBar.h"

class CardGaugeController : public engine::ComponentT<CardGaugeController> {
public:
    void IncreaseGauge();
    void OnCreated() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        v("m_GaugeProgressBar", m_GaugeProgressBar);
        v("m_CardGaugeToggleView", m_CardGaugeToggleView);
    }

    engine::Ref<Lumbra::ProgressBar> m_GaugeProgressBar;  // not drawn; kept for the scene's layout
    engine::Ref<CardGaugeToggleView> m_CardGaugeToggleView;
};
