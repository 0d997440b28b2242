/*
 * Takes a store pack from the tap to the goods. `Buy` runs its refusals, shows the indicator and
 * hands `IAPManager` two callbacks; success leads to `PurchaseComplete`, which grants through the
 * virtual `GiveProduct` and then schedules the virtual `HideEventArea`, while failure only hides
 * the indicator. Restored purchases come in by a separate listener that can hide the offer but
 * grants nothing. The `Give...` helpers are the building blocks from which the kinds assemble
 * their goods.
 */
#include "lobby/shop/ShopSpecialPack.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"
#include "foundation/services/FirstActionChecker.h"
#include "lobby/shop/IAPManager.h"
#include "lobby/shop/ShopOffers.h"
#include "playerdata/UserInfoDatabase.h"

void ShopSpecialPack::OnCreated() {
    // The listener holds a `Ref` and checks it on each call, so a report that arrives after this
    // component is gone does nothing. `this` serves as the key by which `OnRemoved` takes the
    // listener out again.
    engine::Ref<ShopSpecialPack> self(this);
    IAPManager::Instance().AddRestoreListener(this, [self](const std::vector<std::string>& ids) {
        if (ShopSpecialPack* me = self.Get()) me->OnDidFinishRestoringPurchases(ids);
    });
}

void ShopSpecialPack::OnRemoved() { IAPManager::Instance().RemoveRestoreListener(this); }

// Without an indicator view of its own, the pack asks for one by event; `HideIndicator` makes the
// same choice, so the two stay paired.
void ShopSpecialPack::ShowIndicator() {
    if (VoView* v = m_IndicatorView.Get()) v->Show(true);
    else EventManager::Instance().Broadcast("INDICATOR_VIEW_SHOW");
}

void ShopSpecialPack::HideIndicator() {
    if (VoView* v = m_IndicatorView.Get()) v->Show(false);
    else EventManager::Instance().Broadcast("INDICATOR_VIEW_HIDE");
}

void ShopSpecialPack::PurchaseFailed() { HideIndicator(); }

// Every refusal returns before `ShowIndicator`, because no store callback would follow to hide the
// indicator again.
void ShopSpecialPack::Buy() {
    if (!IAPManager::Instance().FindProductByPID(pid)) {
        engine::Log::Error("Fail to find product by pid : " + pid);
        return;
    }
    if (IAPManager::Instance().IsProductPurchased(pid)) {
        engine::Log::Warning("해당 상품은 이미 구매했음 : " + pid);
        return;
    }
    if (SoldOut()) {
        engine::Log::Warning("ShopSpecialPack - \"" + pid + "\" was bought already; the store is not asked again");
        return;
    }
    if (IAPManager::Instance().HasPendingPurchase()) {
        engine::Log::Warning("ShopSpecialPack - a purchase is already pending; \"" + pid + "\" waits");
        return;
    }
    ShowIndicator();
    engine::Ref<ShopSpecialPack> self(this);
    IAPManager::Instance().RequestPurchase(
        pid,
        [self](const std::string&) {
            if (ShopSpecialPack* me = self.Get()) me->PurchaseComplete();
        },
        [self] {
            if (ShopSpecialPack* me = self.Get()) me->PurchaseFailed();
        });
}

void ShopSpecialPack::PurchaseComplete() {
    // The button goes off before anything is granted and stays off through the 0.1 s until the
    // offer is hidden. `PurchaseFailed` leaves it alone, so a failed purchase can be tried again.
    ShopOffers::SetInteractable(m_PurchaseButton, false);
    HideIndicator();
    PlaySound();
    GiveProduct();
    FirstActionChecker::Purchase();
    HideEventAreaWithDelay();
}

void ShopSpecialPack::GiveProduct() { EventManager::Instance().Broadcast("IN_APP_PURCHASE", BoxedValue(1)); }

void ShopSpecialPack::GiveGems() {
    // The balance is credited in full before the flight starts, so the amount owned does not wait
    // for the animation. `GiveGolds` and `GiveCardPoints` keep the same order.
    UserInfoDatabase::Instance().AddRuby(m_GemCount, true);
    ShopOffers::Fly(15, m_GemPrefab.Get(), m_CanvasRoot.Get(), m_GemStartTrans.Get(), m_GemDestination.Get(),
                    "INCREASE_GEM", m_GemCount);
}

void ShopSpecialPack::GiveGolds() {
    UserInfoDatabase::Instance().AddGold(m_GoldCount, true);
    ShopOffers::Fly(30, m_CoinPrefab.Get(), m_CanvasRoot.Get(), m_GoldStartTrans.Get(), m_GoldDestination.Get(),
                    "INCREASE_GOLD", m_GoldCount);
}

void ShopSpecialPack::GiveCardPoints() {
    UserInfoDatabase::Instance().AddCardPoint(m_CardPointCount, true);
    // Only the first argument is capped at 10: 4 points pass 4 and 250 points pass 10, while the
    // full count still goes along with the event name.
    ShopOffers::Fly(std::min(m_CardPointCount, 10), m_CardPointPrefab.Get(), m_CanvasRoot.Get(),
                    m_CardPointStartTrans.Get(), m_CardPointDestination.Get(), "INCREASE_CARDPOINT", m_CardPointCount);
}

void ShopSpecialPack::PlaySound() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayUIEffect("coin_collect");
        sound->PlayUIEffect("gem_buy");
    }
}

void ShopSpecialPack::HideEventAreaWithDelay() {
    engine::Ref<ShopSpecialPack> self(this);
    Invoke("HideEventArea", 0.1f, [self] {
        if (ShopSpecialPack* me = self.Get()) me->HideEventArea();
    });
}

void ShopSpecialPack::OnDidFinishRestoringPurchases(const std::vector<std::string>& productIds) {
    // Only a once-only pack the report names goes; a repeatable pack stays on sale.
    if (IAPManager::OnceOnlyFlag(pid) && std::find(productIds.begin(), productIds.end(), pid) != productIds.end())
        HideEventArea();
}

void ShopSpecialPack::HideOffer(bool relayout) {
    ShopOffers::SetInteractable(m_PurchaseButton, false);
    if (engine::SceneObject* root = m_EventRoot.Get()) root->SetActive(false);
    if (!relayout) return;
    if (engine::VerticalLayoutGroup* list = m_PackParentLayoutGroup.Get()) {
        // Switching the group off and on makes it lay out its children again, which closes the gap
        // left by the hidden root.
        list->SetEnabled(false);
        list->SetEnabled(true);
    }
}
