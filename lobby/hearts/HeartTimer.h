#pragma once
// The hearts' countdown over the Timer row "heart"; the count it regenerates is the account's
// heart count. Every change of the finish time moves the hearts-ready notification there.
#include "lobby/hearts/GameTimer.h"

class HeartTimer : public engine::ComponentT<HeartTimer, GameTimer> {
public:
    static constexpr const char* _dbKey = "heart";

    int GetStartTime() override;
    int GetFinishTime() override;
    void SetStartTime(int seconds) override;
    // With no heart left pending the notification is cancelled instead of moved.
    void SetTimerData(int finishSeconds, int remainedRewardCount) override;
    int GetCurrentRewardCount() override;

    template <class V>
    void Fields(V& v) {
        GameTimer::Fields(v);
    }
};
