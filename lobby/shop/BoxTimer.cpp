/*
 * Runs the cooldown between free openings of a box. StartUp loads the stored finish time and gives
 * the single button its free or its gem action. While the time lies ahead, a repeating CountDown
 * updates the text and frees the button once it has passed. A free opening waits for the network
 * check, then stores a new finish time and starts the cycle again.
 */
#include "lobby/shop/BoxTimer.h"

#include "foundation/EventManager.h"
#include "foundation/TimeUtil.h"
#include "foundation/services/NetworkChecker.h"
#include "foundation/services/NotificationManager.h"
#include "playerdata/TimerData.h"

void BoxTimer::StartUp() {
    // Must come first, because the two button methods below hand these actions to the button.
    InitButtonAction();
    finishTimeSeconds = LoadFinishTime();
    // The finish second itself still counts as waiting, just as CountDown ends only below zero.
    if (finishTimeSeconds < TimeUtil::CurrentSeconds()) {
        SetTimerToZero();
        ActiveNoGemButton();
    } else {
        ActiveGemButton();
        StartCountDown();
    }
}

void BoxTimer::InitButtonAction() {
    engine::Ref<BoxTimer> self(this);
    // The event is looked up at the press, so m_UseGemEvent may be assigned after StartUp.
    m_UseGemAction = [self] {
        if (BoxTimer* me = self.Get(); me && me->m_UseGemEvent) me->m_UseGemEvent();
    };
    m_NonGemAction = [self] {
        if (BoxTimer* me = self.Get()) me->OpenBoxWithoutGem();
    };
}

int BoxTimer::LoadFinishTime() { return TimerData::Instance().GetTime(DBKey); }

void BoxTimer::SaveFinishTime() {
    finishTimeSeconds = TimeUtil::CurrentSeconds() + GetAfterSeconds();
    TimerData::Instance().SetTime(DBKey, finishTimeSeconds);
}

void BoxTimer::SetClick(const std::function<void()>& action) {
    engine::Button* button = m_BoxOpenButton.Get();
    if (!button) return;
    // Drops the previous action, so a press cannot run both the free and the gem one.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(action);
}

void BoxTimer::ActiveNoGemButton() {
    SetClick(m_NonGemAction);
    if (auto* o = m_NoGemButtonTextArea.Get()) o->SetActive(true);
    if (auto* o = m_GemButtonTextArea.Get()) o->SetActive(false);
    canOpenBoxWithoutGem = true;
    if (engine::Button* button = m_BoxOpenButton.Get()) button->SetInteractable(true);
}

void BoxTimer::ActiveGemButton() {
    SetClick(m_UseGemAction);
    if (auto* o = m_GemButtonTextArea.Get()) o->SetActive(true);
    if (auto* o = m_NoGemButtonTextArea.Get()) o->SetActive(false);
    canOpenBoxWithoutGem = false;
    EventManager::Instance().Broadcast("REFRESH_BUTTON_WITH_GEM");
}

void BoxTimer::StartCountDown() {
    // Repeats on this component even while the tab is hidden, so the box turns free on time.
    if (m_CountingDown) return;
    m_CountingDown = true;
    engine::Ref<BoxTimer> self(this);
    InvokeRepeating(countDownMethod, 0.f, 1.f, [self] {
        if (BoxTimer* me = self.Get()) me->CountDown();
    });
}

void BoxTimer::CountDown() {
    const int remain = finishTimeSeconds - TimeUtil::CurrentSeconds();
    if (remain < 0) {
        ActiveNoGemButton();
        CancelInvoke(countDownMethod);
        // Without this reset, StartCountDown would return early after the next free opening and
        // the text would stand still.
        m_CountingDown = false;
        return;
    }
    RefreshTimerText(remain);
}

std::string BoxTimer::FormatRemain(int s) {
    if (s < 0) s = 0;
    // 90061 seconds give "1d, 1h", leaving out the smaller units; 3661 give "1h 1m 1s".
    const int days = s / 86400, hours = (s / 3600) % 24, minutes = (s / 60) % 60, seconds = s % 60;
    if (days > 0) return std::to_string(days) + "d, " + std::to_string(hours) + "h";
    return std::to_string(hours) + "h " + std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
}

void BoxTimer::RefreshTimerText(int remainSeconds) {
    if (engine::Text* t = m_TimerText.Get()) t->SetText(FormatRemain(remainSeconds));
}

void BoxTimer::OpenBoxUsingGem() {
    if (m_UseGemEvent) m_UseGemEvent();
}

void BoxTimer::OpenBoxWithoutGem() {
    NetworkChecker* network = NetworkChecker::Instance();
    if (!network) return;
    engine::Ref<BoxTimer> self(this);
    network->IsNetworkAvailable([self] {
        BoxTimer* me = self.Get();
        if (!me || !me->canOpenBoxWithoutGem) return;  // a second tap before the answer opens nothing
        // Clears canOpenBoxWithoutGem at once, which is what turns away a second answer. The
        // finish time follows before the countdown, whose ticks are reckoned from it, and the
        // opening event comes last.
        me->ActiveGemButton();
        me->SaveFinishTime();
        me->StartCountDown();
        me->RegisterNotification();
        if (me->m_NonGemEvent) me->m_NonGemEvent();
    });
}

void BoxTimer::RegisterNotification() {
    NotificationManager::Instance().RegisterLocalNoti(notiTitleKey, notiDescKey, GetAfterSeconds());
}

bool BoxTimer::IsPassedFinishTime() const { return finishTimeSeconds < TimeUtil::CurrentSeconds(); }
