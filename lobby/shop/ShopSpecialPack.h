#pragma once
// A pack sold through the store. `Buy` asks `IAPManager` for the purchase with
// `PurchaseComplete` as the success action, so the store's success is the only path that
// grants; `GiveProduct` is each kind's goods; `HideEventArea` takes the offer off the list.
// The kinds are in ShopSpecialPacks.h.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "foundation/views/VoView.h"

namespace engine {
class VerticalLayoutGroup;
}

class ShopSpecialPack : public engine::ComponentT<ShopSpecialPack> {
public:
    void OnCreated() override;
    void OnRemoved() override;

    // The store's success: indicator hidden, sounds, the goods, the button off at once (a
    // second tap of a double tap buys nothing) and the offer hidden 0.1 s later.
    virtual void PurchaseComplete();
    // Sends "IN_APP_PURCHASE" with 1 (the kinds add their goods).
    virtual void GiveProduct();
    // Empty here; the kinds hide their offer.
    virtual void HideEventArea() {}
    // A once-only pack already bought: `Buy` does not ask the store again.
    virtual bool SoldOut() const { return false; }

    void GiveGems();
    void GiveGolds();
    void GiveCardPoints();
    void PlaySound();
    void HideEventAreaWithDelay();
    void Buy();
    void PurchaseFailed();
    void ShowIndicator();
    // The restore report: a once-only pack's offer goes when the report names it.
    virtual void OnDidFinishRestoringPurchases(const std::vector<std::string>& productIds);

    engine::Ref<engine::SceneObject> m_EventRoot;
    engine::Ref<engine::Button> m_PurchaseButton;
    engine::Ref<engine::SceneObject> m_CanvasRoot;
    engine::Ref<engine::SceneObject> m_GemStartTrans, m_GemDestination, m_GoldStartTrans, m_GoldDestination;
    engine::Ref<engine::SceneObject> m_CardPointStartTrans, m_CardPointDestination;
    engine::Ref<VoView> m_IndicatorView;
    engine::Ref<engine::VerticalLayoutGroup> m_PackParentLayoutGroup;
    engine::Ref<engine::SceneObject> m_GemPrefab, m_CoinPrefab, m_CardPointPrefab;
    int m_GemCount = 0, m_GoldCount = 0, m_CardPointCount = 0;
    std::string pid;

protected:
    void HideIndicator();
    // Button off, offer hidden; with `relayout` the list closes up.
    void HideOffer(bool relayout);
};
