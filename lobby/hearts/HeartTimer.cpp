/*
 * Backs the storage calls of GameTimer with TimerData under _dbKey, and takes the current count
 * from the account's hearts.
 */
#include "lobby/hearts/HeartTimer.h"

#include "foundation/TimeUtil.h"
#include "foundation/services/NotificationManager.h"
#include "playerdata/TimerData.h"
#include "playerdata/UserInfoDatabase.h"

int HeartTimer::GetStartTime() { return TimerData::Instance().GetStartTime(_dbKey); }
int HeartTimer::GetFinishTime() { return TimerData::Instance().GetTime(_dbKey); }
void HeartTimer::SetStartTime(int seconds) { TimerData::Instance().SetStartTime(_dbKey, seconds); }

void HeartTimer::SetTimerData(int finishSeconds, int remainedRewardCount) {
    TimerData& timers = TimerData::Instance();
    timers.SetTime(_dbKey, finishSeconds);
    timers.SetRewardCount(_dbKey, remainedRewardCount);
    // The finish time belongs to the last pending heart, so the notification is timed for when all
    // are back, not for the next one. A save with none pending cancels it.
    if (remainedRewardCount > 0)
        NotificationManager::Instance().ScheduleHeartNotification(finishSeconds - TimeUtil::CurrentSeconds());
    else
        NotificationManager::Instance().CancelHeartNotification();
}

int HeartTimer::GetCurrentRewardCount() { return UserInfoDatabase::Instance().GetHeart(); }
