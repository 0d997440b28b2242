/*
 * Gives hearts for gems or for a finished advert; both ways end in RecoverHearts, which fills the
 * row, stores the count, shortens the timer and hides the popup. Show settles the allowance first,
 * because the label and the advert button read m_AvailableAdsCount. m_AdvertPending blocks a
 * second advert until the first is answered.
 */
#include "lobby/hearts/HeartPopupView.h"

#include "engine/platform/Settings.h"
#include "foundation/LocalizationManager.h"
#include "foundation/SoundManager.h"
#include "foundation/TimeUtil.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/services/NetworkChecker.h"
#include "playerdata/UserInfoDatabase.h"

void HeartPopupView::Show(bool value) {
    VoPopupView::Show(value);
    if (!value) return;
    CheckResetAdsLimit();
    UpdateTodayRemainAds();
    UpdateAdsButton();
    UpdateBuyHeartsButton();
}

void HeartPopupView::CheckResetAdsLimit() {
    // The stored day is written with the first advert of a day, so until then each showing takes
    // this branch and sets the full allowance again.
    if (engine::Settings::GetInt(m_PrevTodayKey, 0) < TimeUtil::Today()) {
        m_AvailableAdsCount = kAdsPerDay;
        engine::Settings::SetInt(m_AvailableAdsCountKey, kAdsPerDay);
    } else {
        m_AvailableAdsCount = engine::Settings::GetInt(m_AvailableAdsCountKey, kAdsPerDay);
    }
}

void HeartPopupView::UpdateTodayRemainAds() {
    if (engine::Text* t = m_TodayRemained.Get())
        t->SetText(LocalizationManager::Instance().LocalizedText("UI_MAIN_HEART_REMAIN") +
                   std::to_string(m_AvailableAdsCount));
}

void HeartPopupView::UpdateAdsButton() {
    if (engine::Button* b = m_RecoverByAdsButton.Get()) b->SetInteractable(m_AvailableAdsCount > 0 && !m_AdvertPending);
}

void HeartPopupView::UpdateBuyHeartsButton() {
    if (engine::Button* b = m_BuyHeartButton.Get())
        b->SetInteractable(UserInfoDatabase::Instance().GetRuby() >= m_BuyHeartPrice);
    if (engine::Text* t = m_BuyHeartPriceText.Get()) t->SetText(std::to_string(m_BuyHeartPrice));
}

void HeartPopupView::BuyHearts() {
    // The price is taken here; on a refusal only the button is brought up to date.
    if (!UserInfoDatabase::Instance().UseRuby(m_BuyHeartPrice)) {
        UpdateBuyHeartsButton();
        return;
    }
    AnalyticsManager::Instance().LogEvent("buy_heart");
    RecoverHearts(5);
    UpdateBuyHeartsButton();
}

void HeartPopupView::RecoverHeartByAds() {
    if (m_AdvertPending || m_AvailableAdsCount <= 0) return;
    // A full allowance means the first advert of the day. Storing the day makes CheckResetAdsLimit
    // read the saved count from now on instead of resetting it.
    if (m_AvailableAdsCount == kAdsPerDay) engine::Settings::SetInt(m_PrevTodayKey, TimeUtil::Today());
    // Spent before the advert is requested and not given back: 5 becomes 4 even if the advert
    // fails or is broken off.
    --m_AvailableAdsCount;
    engine::Settings::SetInt(m_AvailableAdsCountKey, m_AvailableAdsCount);
    UpdateTodayRemainAds();
    m_AdvertPending = true;
    UpdateAdsButton();

    engine::Ref<HeartPopupView> self(this);
    // Every way out below has to call this, or the button stays disabled.
    auto answered = [self] {
        if (HeartPopupView* me = self.Get()) {
            me->m_AdvertPending = false;
            me->UpdateAdsButton();
        }
    };
    NetworkChecker* network = NetworkChecker::Instance();
    AdsManager* ads = AdsManager::Instance();
    if (!network || !ads) {
        answered();
        return;
    }
    network->IsNetworkAvailable(
        [self, ads = engine::Ref<AdsManager>(ads), answered] {
            AdsManager* a = ads.Get();
            if (!a) return answered();
            a->ShowRewardedAds([self, answered](bool completed) {
                // Comes before the result is looked at, so an advert broken off frees the button
                // too.
                answered();
                HeartPopupView* me = self.Get();
                if (!me || !completed) return;
                AnalyticsManager::Instance().CompleteRewardAds();
                AnalyticsManager::Instance().RewardAdsType("NoHeartMode");
                me->RecoverHearts(1);
            });
        },
        answered);
}

void HeartPopupView::RecoverHearts(int count) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIEffect("gem_buy");
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    if (HeartToggle* row = m_HeartToggle.Get()) {
        row->ActiveHearts(account.GetHeart() + count);
        account.SetHeart(row->activesCount);
    }
    // One pending reward is dropped per heart given. With five bought and three pending, the third
    // call stops the timer and the last two do nothing.
    if (GameTimer* timer = m_HeartTimer.Get())
        for (int i = 0; i < count; ++i) timer->RemoveReward();
    Show(false);
}
