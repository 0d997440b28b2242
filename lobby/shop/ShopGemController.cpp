/*
 * Takes a gem pack from button press to credited gems. BuyGemN checks the product, then the
 * network, then for a pending purchase, and only after that shows the indicator and makes the
 * request. The answer arrives later through one of two callbacks, and both end by hiding the
 * indicator. The pack's index ties together its product id, icon count and reward.
 */
#include "lobby/shop/ShopGemController.h"

#include "engine/platform/Log.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/services/FirstActionChecker.h"
#include "foundation/services/NetworkChecker.h"
#include "lobby/shop/IAPManager.h"
#include "lobby/shop/ShopOffers.h"
#include "playerdata/UserInfoDatabase.h"

void ShopGemController::OnActivated() {
    // Both lists can be set from outside and may differ in length, so the shorter one ends the
    // loop.
    for (size_t i = 0; i < m_GemRewardTexts.size() && i < m_GemRewards.size(); ++i)
        ShopOffers::SetNumber(m_GemRewardTexts[i], m_GemRewards[i]);
}

void ShopGemController::ShowIndicator() {
    if (VoView* v = m_IndicatorView.Get()) v->Show(true);
    else EventManager::Instance().Broadcast("INDICATOR_VIEW_SHOW");
}

void ShopGemController::HideIndicator() {
    if (VoView* v = m_IndicatorView.Get()) v->Show(false);
    else EventManager::Instance().Broadcast("INDICATOR_VIEW_HIDE");
}

void ShopGemController::PurchaseFailed() { HideIndicator(); }

void ShopGemController::BuyGemN(int idx) {
    if (idx < 0 || idx >= 5) return;
    const std::string pid = kProductIds[idx];
    if (!IAPManager::Instance().FindProductByPID(pid)) {
        engine::Log::Error("Fail to find product by pid : " + pid);
        return;
    }
    NetworkChecker* network = NetworkChecker::Instance();
    if (!network) {
        engine::Log::Warning("ShopGemController - no network checker in the scene; \"" + pid + "\" is not bought");
        return;
    }
    engine::Ref<ShopGemController> self(this);
    network->IsNetworkAvailable([self, pid] {
        ShopGemController* me = self.Get();
        if (!me) return;
        // Must come before ShowIndicator: RequestPurchase refuses a second purchase without
        // running either action, so nothing would hide the indicator for this press.
        if (IAPManager::Instance().HasPendingPurchase()) {
            engine::Log::Warning("ShopGemController - a purchase is already pending; \"" + pid + "\" waits");
            return;
        }
        me->ShowIndicator();
        IAPManager::Instance().RequestPurchase(
            pid,
            [self](const std::string& bought) {
                if (ShopGemController* c = self.Get()) c->BuyGemByStoreButton(bought);
            },
            [self] {
                if (ShopGemController* c = self.Get()) c->PurchaseFailed();
            });
    });
}

void ShopGemController::BuyGemByStoreButton(const std::string& pid) {
    int idx = -1;
    for (int i = 0; i < 5; ++i)
        if (pid == kProductIds[i]) idx = i;
    // The reward list may be shorter than the five ids, and BuyGemInternal indexes it unchecked,
    // so this test guards that access. "gem130" gives index 2: 17 icons and 130 gems.
    if (idx < 0 || idx >= static_cast<int>(m_GemRewards.size()))
        AnalyticsManager::Instance().CrashLog("IAP 시 잘못된 pid가 넘어옴 : " + pid);
    else
        BuyGemInternal(kIcons[idx], idx);
    HideIndicator();
}

void ShopGemController::BuyGemInternal(int spreadCount, int idx) {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayUIEffect("coin_collect");
        sound->PlayUIEffect("gem_buy");
    }
    EventManager::Instance().Broadcast("IN_APP_PURCHASE", BoxedValue(1));
    // Gems come from the reward list, not from the icon count, which only affects the animation.
    const int gems = m_GemRewards[idx];
    UserInfoDatabase::Instance().AddRuby(gems, true);
    FirstActionChecker::Purchase();
    AnalyticsManager::Instance().PurchaseGem(kProductIds[idx]);
    // Every pack's icons start at the fourth pack's place.
    ShopOffers::Fly(spreadCount, m_GemPrefab.Get(), m_CanvasRoot.Get(), m_Gem4Trans.Get(), m_GemDestination.Get(),
                    "INCREASE_GEM", gems);
}
