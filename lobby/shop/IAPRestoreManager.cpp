/*
 * Credits gem packs whose store transaction has no requester. It registers with IAPManager when
 * created and withdraws when removed; in between, IAPManager drops repeated transaction ids before
 * calling BuyProduct, which itself keeps no record of what it granted.
 */
#include "lobby/shop/IAPRestoreManager.h"

#include "foundation/SoundManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/services/FirstActionChecker.h"
#include "lobby/shop/IAPManager.h"
#include "playerdata/UserInfoDatabase.h"

void IAPRestoreManager::OnCreated() {
    // The handler outlives this call inside IAPManager, so it holds a Ref and looks the component
    // up each time instead of keeping a raw pointer.
    engine::Ref<IAPRestoreManager> self(this);
    IAPManager::Instance().SetUnrequestedHandler(this, [self](const std::string& pid) {
        if (IAPRestoreManager* me = self.Get()) me->BuyProduct(pid);
    });
}

void IAPRestoreManager::OnRemoved() { IAPManager::Instance().ClearUnrequestedHandler(this); }

void IAPRestoreManager::BuyProduct(const std::string& pid) {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayUIEffect("coin_collect");
        sound->PlayUIEffect("gem_buy");
    }
    static const struct {
        const char* id;
        int gems;
    } packs[] = {{"gem10", 10}, {"gem40", 40}, {"gem130", 130}, {"gem470", 470}, {"gem1100", 1100}};
    for (const auto& pack : packs) {
        // An id outside the table runs off the end of the loop, so no gems, first-purchase mark or
        // analytics follow.
        if (pid != pack.id) continue;
        UserInfoDatabase::Instance().AddRuby(pack.gems);
        FirstActionChecker::Purchase();
        AnalyticsManager::Instance().PurchaseGem(pid);
        return;
    }
}

void IAPRestoreManager::PurchaseFailure(const std::string& pid, const std::string& reason) {
    AnalyticsManager::Instance().CrashLog("Fail to purchase product : " + pid + " reason : " + reason);
}
