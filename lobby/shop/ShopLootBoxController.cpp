/*
 * Opens the three equipment boxes by one of three routes: for gems, after an advert, or free. The
 * gem route goes through a dialog and takes the price only on its OK; the advert route waits for a
 * finished advert. The routes meet in OpenBox, which broadcasts the opening and hands the box kind
 * to the result view. Between OnCreated and OnRemoved, balance events re-test which buttons can be
 * pressed.
 */
#include "lobby/shop/ShopLootBoxController.h"

#include "engine/platform/Log.h"
#include "foundation/EventManager.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "lobby/shop/BoxTimer.h"
#include "lobby/shop/ShopLootBoxResultView.h"
#include "lobby/shop/ShopOffers.h"
#include "playerdata/UserInfoDatabase.h"

namespace Shop {
namespace {
// Listen and Unlisten both take this list, so a key added here is also dropped again in OnRemoved.
constexpr std::initializer_list<const char*> kKeys = {"UPDATE_GEM", "COUNTER_UP_FINISH", "REFRESH_BUTTON_WITH_GEM"};
bool IsFree(const engine::Ref<BoxTimer>& timer) {
    const BoxTimer* t = timer.Get();
    return t && t->canOpenBoxWithoutGem;
}
}  // namespace

void ShopLootBoxController::OnCreated() {
    ShopOffers::Listen(*this, kKeys, [this] { UpdateButtons(UserInfoDatabase::Instance().GetRuby()); });
}

void ShopLootBoxController::OnRemoved() { ShopOffers::Unlisten(*this, kKeys); }

void ShopLootBoxController::OnActivated() {
    UpdateButtons(UserInfoDatabase::Instance().GetRuby());
    ShopOffers::SetNumber(m_WoodenBoxPriceText, m_WoodenBoxPrice);
    ShopOffers::SetNumber(m_SilverBoxPriceText, m_SilverBoxPrice);
    ShopOffers::SetNumber(m_GoldBoxPriceText, m_GoldBoxPrice);
}

// The wooden box is BoxType::FREE and still has a gem price, used when it is opened for gems. Card
// kinds have no price here and give 0.
int ShopLootBoxController::Price(BoxType type) const {
    switch (type) {
        case BoxType::FREE: return m_WoodenBoxPrice;
        case BoxType::SILVER: return m_SilverBoxPrice;
        case BoxType::GOLD: return m_GoldBoxPrice;
        default: return 0;
    }
}

// With 12 gems and no timer free, the wooden (3) and silver (12) buttons work and the gold one
// (50) does not. A free timer enables its button at any balance.
void ShopLootBoxController::UpdateButtons(int totalGem) {
    ShopOffers::SetInteractable(m_FreeBoxButton, IsFree(m_WoodenBoxTimer) || totalGem >= m_WoodenBoxPrice);
    ShopOffers::SetInteractable(m_SilverBoxButton, IsFree(m_SilverBoxTimer) || totalGem >= m_SilverBoxPrice);
    ShopOffers::SetInteractable(m_GoldBoxButton, IsFree(m_GoldBoxTimer) || totalGem >= m_GoldBoxPrice);
}

void ShopLootBoxController::AskGemOpen(const char* titleKey, BoxType type) {
    engine::Ref<ShopLootBoxController> self(this);
    ShopOffers::Confirm(titleKey, [self, type] {
        if (ShopLootBoxController* me = self.Get()) me->ConfirmGemOpen(type);
    });
}

void ShopLootBoxController::OpenFreeBoxUsingGem() { AskGemOpen("UI_MAIN_SHOP_SELECT_LOOT_BOX_FREE", BoxType::FREE); }
void ShopLootBoxController::OpenSilverBoxUsingGem() { AskGemOpen("UI_MAIN_SHOP_SELECT_LOOT_BOX_RARE", BoxType::SILVER); }
void ShopLootBoxController::OpenGoldBoxUsingGem() { AskGemOpen("UI_MAIN_SHOP_SELECT_LOOT_BOX_GOLD", BoxType::GOLD); }

bool ShopLootBoxController::ConfirmGemOpen(BoxType type) {
    // The balance may have changed while the dialog was open, so UseRuby decides here, before
    // OpenBox leads to a draw.
    if (!UserInfoDatabase::Instance().UseRuby(Price(type))) {
        engine::Log::Warning("ShopLootBoxController - the gems no longer cover box " + std::to_string(int(type)));
        return false;
    }
    OpenBox(type);
    return true;
}

void ShopLootBoxController::OpenWithAds(BoxType type, const char* adsType) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    engine::Ref<ShopLootBoxController> self(this);
    // Copied into a string because the callback can run after this call has returned.
    std::string kind = adsType;
    ads->ShowRewardedAds([self, type, kind](bool finished) {
        if (!finished) return;
        AnalyticsManager::Instance().CompleteRewardAds();
        AnalyticsManager::Instance().RewardAdsType(kind);
        if (ShopLootBoxController* me = self.Get()) me->OpenBox(type);
    });
}

void ShopLootBoxController::OpenSilverBoxWithAds() { OpenWithAds(BoxType::SILVER, "SilverBox"); }
void ShopLootBoxController::OpenGolBoxUsingWithAds() { OpenWithAds(BoxType::GOLD, "GoldBox"); }

void ShopLootBoxController::OpenBox(BoxType type) {
    EventManager::Instance().Broadcast("OPEN_BOX", BoxedValue(1));
    if (ShopLootBoxResultView* view = m_ResultView.Get()) view->ShowBoxOpen(type);
}

}  // namespace Shop
