/*
 * Sells card points for gems and card boxes for card points. Each offer runs in two stages: a
 * button method opens a dialog, and its OK action calls a Confirm method that spends first and
 * grants only if the spending succeeded. The balances live in UserInfoDatabase, and the buttons
 * are recomputed from it on activation and whenever one of the listened events fires.
 */
#include "lobby/shop/ShopCardBoxController.h"

#include "battle/cards/CardDatabase.h"
#include "engine/platform/Log.h"
#include "lobby/shop/ShopLootBoxResultView.h"
#include "lobby/shop/ShopOffers.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
// One list serves both Listen and Unlisten, so a key added here is also released on removal.
constexpr std::initializer_list<const char*> kKeys = {"UPDATE_GEM", "UPDATE_CARDPOINT", "COUNTER_UP_FINISH"};
}

void ShopCardBoxController::OnCreated() {
    // The callback reads the balances afresh and takes nothing from the event, so one function
    // fits all three keys.
    ShopOffers::Listen(*this, kKeys, [this] {
        UpdateCardBoxButton();
        UpdateCardPointButtons(UserInfoDatabase::Instance().GetRuby());
    });
}

void ShopCardBoxController::OnRemoved() { ShopOffers::Unlisten(*this, kKeys); }

void ShopCardBoxController::OnActivated() {
    ShopOffers::SetNumber(m_CardPoint1PriceText, m_CardPoint1Price);
    ShopOffers::SetNumber(m_CardPoint2PriceText, m_CardPoint2Price);
    ShopOffers::SetNumber(m_CardBoxText, m_CardBoxPrice);
    ShopOffers::SetNumber(m_Card5BoxText, m_Card5BoxPrice);
    ShopOffers::SetNumber(m_CardPoint1PointText, m_Card1Point);
    ShopOffers::SetNumber(m_CardPoint2PointText, m_Card2Point);
    UpdateCardBoxButton();
    UpdateCardPointButtons(UserInfoDatabase::Instance().GetRuby());
}

bool ShopCardBoxController::IsCardBoxButtonInteractable() {
    // Enough points are not sufficient: a box also needs cards left to draw, and the five-card box
    // has its own check for that.
    return UserInfoDatabase::Instance().GetCardPoint() >= m_CardBoxPrice && CardDatabase::Instance().IsGotchaAvailable();
}

bool ShopCardBoxController::IsCard5BoxButtonInteractable() {
    return UserInfoDatabase::Instance().GetCardPoint() >= m_Card5BoxPrice &&
           CardDatabase::Instance().IsGotcha5Available();
}

void ShopCardBoxController::UpdateCardBoxButton() {
    ShopOffers::SetInteractable(m_CardBoxButton, IsCardBoxButtonInteractable());
    ShopOffers::SetInteractable(m_Card5BoxButton, IsCard5BoxButtonInteractable());
}

void ShopCardBoxController::UpdateCardPointButtons(int totalGem) {
    ShopOffers::SetInteractable(m_CardPoint1Button, totalGem >= m_CardPoint1Price);
    ShopOffers::SetInteractable(m_CardPoint2Button, totalGem >= m_CardPoint2Price);
}

void ShopCardBoxController::OpenCardBox() {
    // The dialog may outlive the controller, so its action holds a Ref and does nothing once that
    // resolves to null.
    engine::Ref<ShopCardBoxController> self(this);
    ShopOffers::Confirm("UI_MAIN_SHOP_SELECT_LOOT_BOX_CARD", [self] {
        if (ShopCardBoxController* me = self.Get()) me->ConfirmCardBox(Shop::BoxType::CARD);
    });
}

void ShopCardBoxController::OpenCard5Box() {
    engine::Ref<ShopCardBoxController> self(this);
    ShopOffers::Confirm("UI_MAIN_SHOP_SELECT_LOOT_BOX_CARD5", [self] {
        if (ShopCardBoxController* me = self.Get()) me->ConfirmCardBox(Shop::BoxType::CARD_5);
    });
}

void ShopCardBoxController::BuyCardPoint1() {
    engine::Ref<ShopCardBoxController> self(this);
    ShopOffers::Confirm("UI_MAIN_SHOP_SELECT_CARDPOINT_1", [self] {
        if (ShopCardBoxController* me = self.Get()) me->ConfirmCardPoint(1);
    });
}

void ShopCardBoxController::BuyCardPoint10() {
    engine::Ref<ShopCardBoxController> self(this);
    // This is offer 2 despite the 10 in the method's name, which matches the default amount of
    // points: 10 for 250 gems.
    ShopOffers::Confirm("UI_MAIN_SHOP_SELECT_CARDPOINT_2", [self] {
        if (ShopCardBoxController* me = self.Get()) me->ConfirmCardPoint(2);
    });
}

bool ShopCardBoxController::ConfirmCardBox(Shop::BoxType type) {
    const bool five = type == Shop::BoxType::CARD_5;
    // The cards left may have run out since the dialog opened: check before spending.
    const bool available = five ? CardDatabase::Instance().IsGotcha5Available()
                                : CardDatabase::Instance().IsGotchaAvailable();
    // Looked up before any spending, because points taken without a view to open the box would buy
    // nothing.
    ShopLootBoxResultView* result = m_ResultView.Get();
    bool opened = false;
    if (!available || !result) {
        engine::Log::Warning("ShopCardBoxController - not enough cards left for the box");
    } else if (!UserInfoDatabase::Instance().UseCardPoint(five ? m_Card5BoxPrice : m_CardBoxPrice)) {
        engine::Log::Warning("ShopCardBoxController - the card points no longer cover the box");
    } else {
        result->ShowBoxOpen(type);
        opened = true;
    }
    // Runs after refusals too, so a button that was still enabled on old data is corrected.
    UpdateCardBoxButton();
    return opened;
}

bool ShopCardBoxController::ConfirmCardPoint(int n) {
    // Any n other than 1 selects the second offer, here and for the start place below.
    const int price = n == 1 ? m_CardPoint1Price : m_CardPoint2Price;
    const int amount = n == 1 ? m_Card1Point : m_Card2Point;
    if (!UserInfoDatabase::Instance().UseRuby(price)) {
        engine::Log::Warning("ShopCardBoxController - the gems no longer cover card point offer " + std::to_string(n));
        return false;
    }
    UserInfoDatabase::Instance().AddCardPoint(amount, true);
    // The amount is passed twice, as the icon count and as the event's value: offer 2 sends 10 and
    // 10 by default.
    ShopOffers::Fly(amount, m_CardPointPrefab.Get(), m_CanvasRoot.Get(),
                    n == 1 ? m_CardPoint1Trans.Get() : m_CardPoint10Trans.Get(), m_CardPointDestination.Get(),
                    "INCREASE_CARDPOINT", amount);
    return true;
}
