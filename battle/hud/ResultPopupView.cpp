/*
 * Runs the end of a battle, from the revive offer to the payout and the way out. A death leads,
 * after a delay, to a countdown that ends in a revive or in ShowFail; clearing all stages leads to
 * ShowComplete. Both results pass BeginResult, which admits just the first, and then ShowPopup,
 * which pays the account at once. The gold counter, the level gauge and OnGaugeFinished then
 * follow one another, and only the last enables the buttons that leave.
 */
#include "battle/hud/ResultPopupView.h"

#include <algorithm>
#include <cmath>

#include "battle/savedrun/PlayDataDatabase.h"
#include "battle/hud/RunEnd.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Culture.h"
#include "engine/platform/TextFormat.h"
#include "engine/tween/TransformTweens.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/services/NetworkChecker.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/UserInfoDatabase.h"

using namespace engine;

namespace {
void SetActive(const Ref<SceneObject>& o, bool value) {
    if (SceneObject* s = o.Get()) s->SetActive(value);
}
void SetActive(const Ref<Button>& b, bool value) {
    if (Button* s = b.Get()) s->Owner().SetActive(value);
}
void PlayParticle(const Ref<ParticleSystem>& p, bool on) {
    if (ParticleSystem* s = p.Get()) {
        s->Owner().SetActive(on);
        if (on) s->Play();
    }
}
void ShowNumber(const Ref<Text>& text, double value) {
    if (Text* t = text.Get()) t->SetText(Culture::Current().FormatNumber(value, "N0"));
}
}  // namespace

void ResultPopupView::OnCreated() {
    VoView::OnCreated();
    EventManager& bus = EventManager::Instance();
    AnyRef self(this);
    bus.Listen("PLAYER_DEAD", self, [this](const std::string&, const AnyRef&, const BoxedValue&) {
        if (m_ResultShown) return;
        m_PendingOpen.Kill();
        // A repeated death restarts the 2 s wait instead of adding a second one. The result is
        // checked again when the wait ends, because a cleared stage may have been shown meanwhile.
        m_PendingOpen = Tweens::NewSequence().AppendInterval(2.f).AppendCallback([this] {
            if (m_ResultShown) return;
            Show(true);
            if (m_ReviveCount < m_MaxReviveCount) CountDown();
            else ShowFail(false);
        });
        m_PendingOpen.SetTarget(this);
    });
    bus.Listen("CLEAR_ALL_STAGE", self, [this](const std::string&, const AnyRef&, const BoxedValue&) {
        if (m_ResultShown) return;
        // This wait is not kept in m_PendingOpen. If a death is pending too, whichever result
        // comes first wins, and the check inside drops the other.
        Tweens::NewSequence()
            .AppendInterval(1.f)
            .AppendCallback([this] {
                if (m_ResultShown) return;
                Show(true);
                RunEnd::PauseAllActors(true);
                ShowComplete();
            })
            .SetTarget(this);
    });
    bus.Listen("REVIVE_COUNT_INCREASE", self, [this](const std::string&, const AnyRef&, const BoxedValue&) {
        // An extra life raises the limit by one and also turns the next offer's advert button into
        // the free one.
        m_HaveExtraLife = true;
        ++m_MaxReviveCount;
    });
}

void ResultPopupView::OnRemoved() {
    VoView::OnRemoved();
    EventManager& bus = EventManager::Instance();
    for (const char* key : {"PLAYER_DEAD", "CLEAR_ALL_STAGE", "REVIVE_COUNT_INCREASE"}) bus.Unlisten(key, AnyRef(this));
}

void ResultPopupView::StartUp() {
    VoView::StartUp();
    if (Text* t = m_CoinCountText.Get()) t->SetText("0");
    // The paid revive can be tapped only while the gems cover its price; Revive refreshes this
    // after each use.
    if (Button* b = m_ReviveButton.Get()) b->SetInteractable(UserInfoDatabase::Instance().GetRuby() >= m_RevivePrice);
    if (Text* t = m_ReviveButtonText.Get()) t->SetText(Format("x {0}", m_RevivePrice));
    InvisibleAllLootItem();
}

// Looks the loot up on first use and again whenever the reference is empty. It can still return
// null, which the callers treat as no coins, no experience and no items.
Loot* ResultPopupView::RunLoot() {
    if (!m_Loot) m_Loot.Reset(Loot::Instance());
    return m_Loot.Get();
}

// ---------------------------------------------------------------- revive offer

void ResultPopupView::CountDown() {
    ShowContinuePopup(true);
    // A countdown left running beside the new one would end the run early.
    StopCountDown();
    // The routine is started on this component, so its object has to be active first.
    if (!Owner().ActiveInHierarchy()) Show(true);
    m_CountDown = StartRoutine(CountDownRoutine());
}

Routine ResultPopupView::CountDownRoutine() {
    // Zero is shown for a full second as well: a start of 5 gives 6 s in all.
    for (int n = m_MaxCount; n >= 0; --n) {
        if (Text* t = m_Counter.Get()) t->SetText(std::to_string(n));
        co_await WaitSeconds{1.f};
    }
    // Cleared before ShowFail, which reaches StopCountDown through BeginResult; with the handle
    // still set, the routine would stop itself in the middle of this call.
    m_CountDown = {};
    ShowFail(false);
}

void ResultPopupView::StopCountDown() {
    if (m_CountDown) StopRoutine(m_CountDown);
    m_CountDown = {};
}

void ResultPopupView::ShowContinuePopup(bool value) {
    SceneObject* panel = m_ContinuePopupView.Get();
    if (!panel) return;
    if (!value) {
        // Hiding only shrinks the panel to nothing; BeginResult is what deactivates it.
        panel->GetTransform().SetLocalScale(glm::vec3(0.f));
        return;
    }
    panel->SetActive(true);
    panel->GetTransform().SetLocalScale(glm::vec3(0.f));
    SetActive(m_FreeReviveButton, m_HaveExtraLife);
    SetActive(m_AdsReviveButton, !m_HaveExtraLife);
    Tweens::Scale(*panel, 1.f, m_PopupInterval).SetEase(Ease::OutBack);
}

void ResultPopupView::Revive(bool isFree) {
    if (m_ResultShown) return;
    // A free revive skips the payment. If the gems cannot be spent, nothing has changed yet and
    // the countdown goes on.
    if (!isFree && !UserInfoDatabase::Instance().UseRuby(m_RevivePrice)) return;
    StopCountDown();
    Show(false);
    ++m_ReviveCount;
    RunEnd::PauseAllActors(false);
    EventManager::Instance().Broadcast("PLAYER_REVIVE");
    ShowContinuePopup(false);
    // The price may no longer be covered for a later death.
    if (Button* b = m_ReviveButton.Get()) b->SetInteractable(UserInfoDatabase::Instance().GetRuby() >= m_RevivePrice);
}

void ResultPopupView::ReviveWithExtraLife() {
    if (m_ResultShown) return;
    // Used up before the revive, so the next offer shows the advert button again. The check above
    // keeps the life from being spent once a result is up.
    m_HaveExtraLife = false;
    Revive(true);
}

void ResultPopupView::ReviveWithAd() {
    if (m_ResultShown) return;
    // The network check and the advert answer later, when this view may be gone, so the callbacks
    // hold a Ref and look it up each time.
    Ref<ResultPopupView> self(this);
    NetworkChecker* net = NetworkChecker::Instance();
    AdsManager* ads = AdsManager::Instance();
    auto play = [self, ads] {
        ResultPopupView* v = self.Get();
        // The countdown kept running during the network check and may have ended in a result by
        // now.
        if (!v || v->m_ResultShown) return;
        // The advert runs in real time while game time goes on: the offer waits for its answer.
        v->StopCountDown();
        auto answer = [self](bool completed) {
            ResultPopupView* view = self.Get();
            if (!view || view->m_ResultShown) return;
            if (completed) {
                AnalyticsManager::Instance().CompleteRewardAds();
                AnalyticsManager::Instance().RewardAdsType("Continue");
                view->Revive(true);
            } else {
                // An advert broken off ends the run at once; the countdown is not resumed.
                view->ShowFail(false);
            }
        };
        if (ads) ads->ShowRewardedAds(answer);
        else answer(true);  // no advert service in the scene: nothing to watch
    };
    if (net) net->IsNetworkAvailable(play);
    else play();
}

// ---------------------------------------------------------------- results and payout

bool ResultPopupView::BeginResult() {
    // Both stops come before the check, so even a refused second result leaves no countdown or
    // delayed opening behind.
    StopCountDown();
    m_PendingOpen.Kill();
    if (m_ResultShown) return false;
    m_ResultShown = true;
    SetActive(m_ContinuePopupView, false);
    // From here the saved run is gone, as its result is final.
    PlayDataDatabase::Instance().Clear();
    return true;
}

void ResultPopupView::ShowComplete() {
    if (!BeginResult()) return;
    if (StaticParams::GetValue("noHeartMode", true).AsBool()) AnalyticsManager::Instance().LogEvent("NoHeartModeClear");
    ShowContinuePopup(false);
    ShowPopup(true);
    SetActive(m_CompleteTitle, true);
    PlayParticle(m_CompleteShineParticle, true);
    PlayParticle(m_CompleteConfettiParticle, true);
    SetActive(m_FailTitle, false);
}

void ResultPopupView::ShowFail(bool /*giveup*/) {
    if (!BeginResult()) return;
    RunEnd::NotifyFailed();
    ShowContinuePopup(false);
    ShowPopup(true);
    SetActive(m_CompleteTitle, false);
    PlayParticle(m_CompleteShineParticle, false);
    PlayParticle(m_CompleteConfettiParticle, false);
    SetActive(m_FailTitle, true);
}

void ResultPopupView::ShowPopup(bool value) {
    SceneObject* panel = m_PopupView.Get();
    if (!value) {
        if (panel) Tweens::Scale(*panel, 0.f, m_PopupInterval);
        return;
    }
    if (!isShowing() || !Owner().ActiveInHierarchy()) Show(true);
    // Locked until OnGaugeFinished, so the player cannot leave or triple the gold while the
    // amounts are still counting.
    for (Button* b : {m_AdRewardButton.Get(), m_NoAdRewardButton.Get()})
        if (b) b->SetInteractable(false);
    Loot* loot = RunLoot();
    // Read now and captured by value, so the delayed count-up shows the same amounts that Pay
    // credits below.
    const int coin = loot ? loot->Coin() : 0;
    const int exp = loot ? loot->Exp() : 0;
    Ref<ResultPopupView> self(this);
    auto countUp = [self, coin, exp] {
        if (ResultPopupView* v = self.Get()) CoroutineWorker::Run(v->GoldCountUp(coin, exp));
    };
    if (panel) {
        panel->SetActive(true);
        panel->GetTransform().SetLocalScale(glm::vec3(0.f));
        Tweens::NewSequence()
            .Append(Tweens::Scale(*panel, 1.f, m_PopupInterval).SetEase(Ease::OutBack))
            .AppendInterval(0.3f)
            .AppendCallback(countUp)
            .SetTarget(this);
    } else {
        // Without a panel the count-up still starts after the same delay, because the buttons are
        // unlocked only at its end.
        Tweens::NewSequence().AppendInterval(m_PopupInterval + 0.3f).AppendCallback(countUp).SetTarget(this);
    }
    // The gauge starts from the experience before this run's.
    if (LevelGauge* g = m_LevelGauge.Get()) g->InitWithExp(UserInfoDatabase::Instance().GetExp());
    ShowLootItem();
    // Has to follow the gauge's InitWithExp: Pay adds this run's experience to the account, and
    // the gauge would otherwise start at the new total and then add the run a second time.
    Pay();
}

void ResultPopupView::ShowLootItem() {
    Loot* loot = RunLoot();
    if (!loot) return;
    const std::vector<int>& grades = loot->EquipCandidateUniquness();
    for (size_t i = 0; i < grades.size(); ++i) {
        // Every looted grade becomes an item, even past the icons there are.
        auto item = InventoryDatabase::Instance().GotchaRandomEquipWithoutMinion(grades[i], false);
        // With 5 grades and 4 icons, 5 items are drawn and the fifth stays without an icon.
        EquipIcon* icon = i < m_EquipIcons.size() ? m_EquipIcons[i].Get() : nullptr;
        if (!icon) continue;
        icon->Owner().SetActive(true);
        if (item) icon->Init(item->Icon, item->Level, item->Uniqueness);
    }
}

void ResultPopupView::InvisibleAllLootItem() {
    for (auto& icon : m_EquipIcons)
        if (EquipIcon* i = icon.Get()) i->Owner().SetActive(false);
}

void ResultPopupView::Pay() {
    Loot* loot = RunLoot();
    const int coin = loot ? loot->Coin() : 0;
    const int exp = loot ? loot->Exp() : 0;
    // Kept for ReceiveRewardsWithAd, which works out the bonus from it.
    m_PaidCoin = coin;
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    account.AddGold(coin, true);
    StaticParams::SetValue("LOOTED_GOLD", coin);
    account.AddExp(exp);
    account.Save();
}

Routine ResultPopupView::GoldCountUp(int total, int exp) {
    // Spreads the total over 45 frames: 900 coins grow by 20 a frame. The min below makes the last
    // step hit the total exactly, and a total of 0 skips the loop.
    const double step = double(total) / 45.0;
    double shown = 0;
    while (shown != double(total)) {
        shown = std::min(shown + step, double(total));
        ShowNumber(m_CoinCountText, std::trunc(shown));
        co_await NextFrame{};
    }
    co_await WaitSeconds{0.3f};
    Ref<ResultPopupView> self(this);
    // The gauge only animates, since the account already has the experience. Its callback holds a
    // Ref because the view may be gone when the bar settles.
    if (LevelGauge* g = m_LevelGauge.Get())
        g->AddExp(exp, [self](int level, int gained) {
            if (ResultPopupView* v = self.Get()) v->OnGaugeFinished(level, gained);
        }, false);
    else
        OnGaugeFinished(UserInfoDatabase::Instance().GetLevel(), 0);
}

void ResultPopupView::OnGaugeFinished(int level, int levelUpCount) {
    if (Button* b = m_AdRewardButton.Get()) {
        b->SetInteractable(true);
        Tweens::PunchScale(b->Owner(), glm::vec3(0.1f), 0.2f, 10);
    }
    if (Button* b = m_NoAdRewardButton.Get()) b->SetInteractable(true);
    // The level-up screen opens only for a real gain, and its rewards are granted there, not in
    // Pay.
    if (levelUpCount > 0)
        if (LevelUpView* v = m_LevelUpView.Get()) v->ShowWithLevel(level, levelUpCount);
}

void ResultPopupView::ReceiveRewardsWithAd() {
    if (!m_ResultShown || m_Leaving || m_BonusTaken) return;
    Ref<ResultPopupView> self(this);
    AdsManager* ads = AdsManager::Instance();
    auto play = [self, ads] {
        ResultPopupView* v = self.Get();
        // Checked again because the player may have left, or tapped twice, while the network check
        // was running.
        if (!v || v->m_Leaving) return;
        // Set here and not at the tap, so the plain exit stays usable until the advert is really
        // requested.
        v->m_Leaving = true;
        auto answer = [self](bool completed) {
            ResultPopupView* view = self.Get();
            if (!view) return;
            // m_BonusTaken keeps a second answer from paying again.
            if (completed && !view->m_BonusTaken) {
                view->m_BonusTaken = true;
                const int coin = view->m_PaidCoin;
                ShowNumber(view->m_CoinCountText, 3.0 * coin);
                // Pay has already credited the gold once, so tripling adds only twice the amount:
                // 900 paid gets 1800 more, and both the text and LOOTED_GOLD read 2700.
                UserInfoDatabase::Instance().AddGold(2 * coin, true);
                StaticParams::SetValue("LOOTED_GOLD", 3 * coin);
                UserInfoDatabase::Instance().Save();
            }
            // Leaves whether or not the advert was completed; without it the player keeps the
            // single payment.
            view->Leave();
        };
        if (ads) ads->ShowRewardedAds(answer);
        else answer(true);
    };
    if (NetworkChecker* net = NetworkChecker::Instance()) net->IsNetworkAvailable(play);
    else play();
}

void ResultPopupView::LeaveWithoutAd() {
    if (!m_ResultShown || m_Leaving) return;
    // Blocks a second tap as well as an advert request still waiting for the network.
    m_Leaving = true;
    Leave();
}

void ResultPopupView::Leave() { RunEnd::LoadMain(); }
