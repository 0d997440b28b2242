/*
 * Counts the current period down in m_RemainSeconds and hands out a reward through OfferRewards at
 * each zero while any are pending. AddReward and RemoveReward keep the stored finish time in step.
 * RestoreTime rebuilds the seconds and the pending count from it, so Initialize runs it before the
 * countdown starts.
 */
#include "lobby/hearts/GameTimer.h"

#include <cstdio>

#include "engine/platform/Log.h"
#include "foundation/TimeUtil.h"

void GameTimer::Initialize() {
    RestoreTime();
    StartCountDown();
    _isInitialized = true;
}

void GameTimer::StartCountDown() {
    if (IsInvoking(kTimerMethod)) return;
    engine::Ref<GameTimer> self(this);
    InvokeRepeating(kTimerMethod, 0.f, 1.f, [self] {
        if (GameTimer* t = self.Get()) t->CountDown();
    });
}

void GameTimer::CountDown() {
    if (m_RemainSeconds < 0) {  // nothing to count (a restore found everything due)
        StopTimer();
        return;
    }
    if (m_RemainSeconds == 0) {
        if (m_RemainRewardCount > 0) {
            --m_RemainRewardCount;
            OfferRewards(1);
        }
        // Tested again because OfferRewards runs a callback that may have changed it.
        if (m_RemainSeconds == 0) {
            if (m_RemainRewardCount > 0) {
                m_RemainSeconds = m_RewardSeconds;
            } else {
                StopTimer();  // shows 00:00 and rests idle until the next reward is added
                return;
            }
        }
    }
    // With a period of 900 the first call shows 15:00 and call 900 shows 00:01; call 901 pays the
    // reward and, if more are pending, shows 15:00 again.
    _timeSpan = m_RemainSeconds;
    RefreshTimerText();
    --m_RemainSeconds;
}

void GameTimer::AddReward() {
    ++m_RemainRewardCount;
    if (m_RemainSeconds < 0) m_RemainSeconds = m_RewardSeconds;
    SaveTime();
    StartCountDown();
}

void GameTimer::SaveTime() {
    const int now = TimeUtil::CurrentSeconds();
    int finish;
    // The first pending reward is due a period from now, a further one a period after the last:
    // with 900, one added at 1000 finishes at 1900, a second added at 1300 at 2800.
    if (m_RemainRewardCount == 1) {
        SetStartTime(now);
        finish = now + m_RewardSeconds;
    } else {
        finish = GetFinishTime() + m_RewardSeconds;
    }
    SetTimerData(finish, m_RemainRewardCount);
}

void GameTimer::RemoveReward() {
    // Surplus calls do nothing, so a caller need not know how many rewards are pending.
    if (m_RemainRewardCount <= 0) return;
    --m_RemainRewardCount;
    if (m_RemainRewardCount == 0) StopTimer();
    SetTimerData(GetFinishTime() - m_RewardSeconds, m_RemainRewardCount);
}

void GameTimer::StopTimer() {
    CancelInvoke(kTimerMethod);
    m_RemainSeconds = -1;
    _timeSpan = 0;
    RefreshTimerText();
}

void GameTimer::RefreshTimerText() {
    engine::Text* text = m_TimerText.Get();
    if (!text) return;
    const int shown = _timeSpan > 0 ? _timeSpan : 0;
    std::snprintf(m_Label, sizeof m_Label, "%02d:%02d", (shown / 60) % 60, shown % 60);
    if (text->text() != m_Label) text->SetText(m_Label);
}

void GameTimer::OfferRewards(int count) {
    if (offerRewardsCallback)
        offerRewardsCallback(count);
    else
        engine::Log::Warning("offerRewardsCallback is null");
}

void GameTimer::OnAppPause(bool paused) {
    if (!paused && _isInitialized) RestoreTime();
}

void GameTimer::RestoreTime() {
    const int finish = GetFinishTime();
    const int now = TimeUtil::CurrentSeconds();
    const int current = GetCurrentRewardCount();
    if (finish == 0 || current == m_TotalRewardCount || m_RewardSeconds <= 0) return;
    // Counted from the finish time, every reward not yet owed is credited exactly once, however
    // often the game restores.
    const int ahead = finish - now;
    // Rounded up, since a period partly over still owes its reward. With 5 in total, 2 owned, a
    // period of 900 and a finish 1000 seconds ahead, 2 are owed, 1 is due and 100 seconds remain
    // in the current period.
    const int owed = ahead > 0 ? (ahead + m_RewardSeconds - 1) / m_RewardSeconds : 0;
    int due = m_TotalRewardCount - current - owed;
    if (due < 0) due = 0;
    m_RemainRewardCount = owed;
    m_RemainSeconds = owed > 0 ? ahead - (owed - 1) * m_RewardSeconds : 0;
    if (due > 0) OfferRewards(due);
}
