/*
 * Passes the amount carried by each of two fly-in events to ShopOffers::Fly, along with the
 * prefab, the places it needs and the name of the matching increase event. Each controller listens
 * from OnCreated to OnRemoved and shares no state with the other.
 */
#include "lobby/shop/CurrencyFlyIns.h"

#include <string>

#include "foundation/EventManager.h"
#include "lobby/shop/ShopOffers.h"

namespace {
constexpr const char* kGoldKey = "PLAY_GOLD_GETTER_ANIMATION";
constexpr const char* kCardPointKey = "PLAY_CARDPOINT_GETTER_ANIMATION";
}  // namespace

void CoinAnimationController::OnCreated() {
    // The callback holds a bare this, so OnRemoved has to unlisten with the same key and owner
    // before the component goes away.
    EventManager::Instance().Listen(kGoldKey, this, [this](const std::string&, const engine::AnyRef&, const BoxedValue& v) {
        EventReceived(v.AsInt());
    });
}

void CoinAnimationController::OnRemoved() { EventManager::Instance().Unlisten(kGoldKey, this); }

void CoinAnimationController::EventReceived(int gold) {
    // The number of coins is fixed at 15 whatever the amount; the full sum travels as the last
    // argument.
    ShopOffers::Fly(15, m_GoldPrefab.Get(), m_CanvasRoot.Get(), m_CenterTrans.Get(), m_GoldDestination.Get(),
                    "INCREASE_GOLD", gold);
}

void CardPointAnimationController::OnCreated() {
    EventManager::Instance().Listen(kCardPointKey, this,
                                    [this](const std::string&, const engine::AnyRef&, const BoxedValue& v) {
                                        EventReceived(v.AsInt());
                                    });
}

void CardPointAnimationController::OnRemoved() { EventManager::Instance().Unlisten(kCardPointKey, this); }

void CardPointAnimationController::EventReceived(int cardPoints) {
    ShopOffers::Fly(3, m_CardPointPrefab.Get(), m_CanvasRoot.Get(), m_CenterTrans.Get(), m_CardPointDestination.Get(),
                    "INCREASE_CARDPOINT", cardPoints);
}
