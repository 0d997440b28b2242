#pragma once
// The busy indicator shown while a network operation runs: "INDICATOR_VIEW_SHOW" shows it and
// "INDICATOR_VIEW_HIDE" hides it; 15 s without a hide, it shows "NETWORK_CANT_ACCESS" and
// hides itself. A hide or a new show cancels the pending time-out, so an old time-out never
// hides a newer indicator. The time-out holds while the store waits on the player (its purchase
// dialog is open): that wait is the player's, not the network's.
#include "engine/tween/Tween.h"
#include "foundation/views/VoView.h"

class IndicatorView : public engine::ComponentT<IndicatorView, VoView> {
public:
    static constexpr float kTimeout = 15.f;

    void OnCreated() override;
    void OnRemoved() override;
    void Show(bool value) override;
    void Tick() override;

    engine::Sequence m_IndicatorSeq;
    bool m_HeldForPlayer = false;
};
