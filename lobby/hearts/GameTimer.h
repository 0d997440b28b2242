#pragma once
// A regeneration countdown: rewards (hearts) come back one per period, counted by a call
// repeated every second ("CountDown"), and survive the game being closed through a stored
// finish time. The stored finish time is when the last pending reward is due, so a restore
// works out from it how many rewards are still owed and credits the rest once.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class GameTimer : public engine::ComponentT<GameTimer> {
public:
    static constexpr const char* kTimerMethod = "CountDown";

    void Initialize();
    // Repeats CountDown every second, starting at once, unless it already repeats.
    void StartCountDown();
    // One second of the countdown.
    void CountDown();
    // One more reward to regenerate.
    void AddReward();
    void SaveTime();
    // One pending reward given early (bought, or an advert): the finish comes a period closer.
    void RemoveReward();
    // Idle: no repetition, a zero time shown.
    void StopTimer();
    void RefreshTimerText();
    // Credits the rewards that came due while nobody counted.
    void RestoreTime();
    void OnAppPause(bool paused) override;

    // Storage of the concrete timer.
    virtual int GetStartTime() { return 0; }
    virtual int GetFinishTime() { return 0; }
    virtual void SetStartTime(int seconds) { (void)seconds; }
    virtual void SetTimerData(int finishSeconds, int remainedRewardCount) { (void)finishSeconds, (void)remainedRewardCount; }
    virtual int GetCurrentRewardCount() { return 0; }
    virtual void OfferRewards(int count);

    bool IsInitialized() const { return _isInitialized; }
    bool IsCounting() { return IsInvoking(kTimerMethod); }

    template <class V>
    void Fields(V& v) {
        v("m_TimerText", m_TimerText);
        v("m_TotalRewardCount", m_TotalRewardCount);
        v("m_RewardSeconds", m_RewardSeconds);
        v("m_TimespanFormat", m_TimespanFormat);
    }

    engine::Ref<engine::Text> m_TimerText;
    int m_TotalRewardCount = 5;
    int m_RewardSeconds = 900;
    int m_RemainSeconds = -1;  // seconds left in the current period; -1 when idle
    int m_RemainRewardCount = 0;
    std::function<void(int)> offerRewardsCallback;
    std::string m_TimespanFormat = "mm:ss";
    int _timeSpan = 0;  // seconds last shown

protected:
    bool _isInitialized = false;

private:
    char m_Label[16] = {};
};
