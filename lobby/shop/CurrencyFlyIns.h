#pragma once
// Currency that was credited elsewhere (the gold a run brought home, the lobby tutorial's reward)
// flies from the middle of the screen into the header, which then counts up to it. Neither
// controller touches a balance: the sender has already saved it.
#include "engine/core/Component.h"

class CoinAnimationController : public engine::ComponentT<CoinAnimationController> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    // "PLAY_GOLD_GETTER_ANIMATION" with the gold: 15 coins, then "INCREASE_GOLD" with it.
    void EventReceived(int gold);

    engine::Ref<engine::SceneObject> m_CanvasRoot, m_GoldDestination, m_GoldPrefab, m_CenterTrans;
};

class CardPointAnimationController : public engine::ComponentT<CardPointAnimationController> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    // "PLAY_CARDPOINT_GETTER_ANIMATION" with the points: 3 icons, then "INCREASE_CARDPOINT".
    void EventReceived(int cardPoints);

    engine::Ref<engine::SceneObject> m_CanvasRoot, m_CardPointDestination, m_CardPointPrefab, m_CenterTrans;
};
