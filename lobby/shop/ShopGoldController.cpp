/*
 * Sells three gold offers for gems. Buy opens the confirm dialog, and its OK action runs
 * ConfirmGold, which takes the gems, adds the gold and starts the flying icons. Buttons follow the
 * gem balance on activation and on the listened events.
 */
#include "lobby/shop/ShopGoldController.h"

#include <string>

#include "engine/platform/Log.h"
#include "foundation/SoundManager.h"
#include "lobby/shop/ShopOffers.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
constexpr std::initializer_list<const char*> kKeys = {"UPDATE_GEM", "COUNTER_UP_FINISH"};
}

void ShopGoldController::OnCreated() {
    // The balance is read when the event fires, not when the listener is registered.
    ShopOffers::Listen(*this, kKeys, [this] { UpdateButtons(UserInfoDatabase::Instance().GetRuby()); });
}

void ShopGoldController::OnRemoved() { ShopOffers::Unlisten(*this, kKeys); }

void ShopGoldController::OnActivated() {
    ShopOffers::SetNumber(m_Gold1Text, m_Gold1Price);
    ShopOffers::SetNumber(m_Gold2Text, m_Gold2Price);
    ShopOffers::SetNumber(m_Gold3Text, m_Gold3Price);
    ShopOffers::SetNumber(m_Gold1PointText, m_Gold1Point);
    ShopOffers::SetNumber(m_Gold2PointText, m_Gold2Point);
    ShopOffers::SetNumber(m_Gold3PointText, m_Gold3Point);
    UpdateButtons(UserInfoDatabase::Instance().GetRuby());
}

void ShopGoldController::UpdateButtons(int totalGems) {
    ShopOffers::SetInteractable(m_Gold1Button, totalGems >= m_Gold1Price);
    ShopOffers::SetInteractable(m_Gold2Button, totalGems >= m_Gold2Price);
    ShopOffers::SetInteractable(m_Gold3Button, totalGems >= m_Gold3Price);
}

void ShopGoldController::Buy(int n) {
    engine::Ref<ShopGoldController> self(this);
    // The offer number completes the text key: n = 2 asks for "UI_MAIN_SHOP_SELECT_GOLD_2".
    ShopOffers::Confirm("UI_MAIN_SHOP_SELECT_GOLD_" + std::to_string(n), [self, n] {
        if (ShopGoldController* me = self.Get()) me->ConfirmGold(n);
    });
}

bool ShopGoldController::ConfirmGold(int n) {
    // Rejected before any gems are taken, as only offers 1 to 3 exist.
    if (n < 1 || n > 3) return false;
    // The balance may have changed while the dialog was open, so the result of the spending
    // decides, not the button's state.
    if (!UserInfoDatabase::Instance().UseRuby(Price(n))) {
        engine::Log::Warning("ShopGoldController - the gems no longer cover gold offer " + std::to_string(n));
        return false;
    }
    const int amount = Point(n);
    UserInfoDatabase::Instance().AddGold(amount, true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect("coin_collect");
    engine::SceneObject* start = n == 1 ? m_Gold1Trans.Get() : n == 2 ? m_Gold2Trans.Get() : m_Gold3Trans.Get();
    // The icon count depends on the offer alone, 10, 20 or 30, while the gold amount travels
    // separately as the last argument.
    ShopOffers::Fly(n * 10, m_GoldPrefab.Get(), m_CanvasRoot.Get(), start, m_GoldDestination.Get(), "INCREASE_GOLD",
                    amount);
    return true;
}
