#pragma once
// The no-hearts popup: five hearts for gems, or one for a rewarded advert (five adverts a day).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/views/VoView.h"
#include "lobby/hearts/GameTimer.h"
#include "lobby/hearts/HeartToggle.h"

class HeartPopupView : public engine::ComponentT<HeartPopupView, VoPopupView> {
public:
    static constexpr int kAdsPerDay = 5;

    // On showing, the day's advert allowance and both buttons are brought up to date.
    void Show(bool value) override;
    void CheckResetAdsLimit();
    void UpdateTodayRemainAds();
    void UpdateAdsButton();
    void UpdateBuyHeartsButton();
    // Five hearts, only once the gems were taken.
    void BuyHearts();
    // One heart after an advert watched to the end; the button waits for the advert's answer.
    void RecoverHeartByAds();
    void RecoverHearts(int count);

    template <class V>
    void Fields(V& v) {
        VoPopupView::Fields(v);
        v("m_TodayRemained", m_TodayRemained);
        v("m_RecoverByAdsButton", m_RecoverByAdsButton);
        v("m_BuyHeartButton", m_BuyHeartButton);
        v("m_BuyHeartPriceText", m_BuyHeartPriceText);
        v("m_HeartToggle", m_HeartToggle);
        v("m_HeartTimer", m_HeartTimer);
        v("m_BuyHeartPrice", m_BuyHeartPrice);
        v("m_AvailableAdsCount", m_AvailableAdsCount);
        v("m_PrevTodayKey", m_PrevTodayKey);
        v("m_AvailableAdsCountKey", m_AvailableAdsCountKey);
    }

    engine::Ref<engine::Text> m_TodayRemained;
    engine::Ref<engine::Button> m_RecoverByAdsButton, m_BuyHeartButton;
    engine::Ref<engine::Text> m_BuyHeartPriceText;
    engine::Ref<HeartToggle> m_HeartToggle;
    engine::Ref<GameTimer> m_HeartTimer;
    int m_BuyHeartPrice = 50;
    int m_AvailableAdsCount = kAdsPerDay;
    std::string m_PrevTodayKey = "PREV_HOUR";
    std::string m_AvailableAdsCountKey = "AVAILABLE_ADS";

private:
    bool m_AdvertPending = false;
};
