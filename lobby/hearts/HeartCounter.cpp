/*
 * Turns each spent heart into a pending reward of the timer, which comes back through GrantHearts
 * to the row and the account.
 */
#include "lobby/hearts/HeartCounter.h"

#include "playerdata/UserInfoDatabase.h"

void HeartCounter::StartUp() {
    RestoreHeartFromDB();
    if (GameTimer* timer = m_Timer.Get()) {
        engine::Ref<HeartCounter> self(this);
        // Set before Initialize, whose restore may hand out overdue hearts at once.
        timer->offerRewardsCallback = [self](int count) {
            if (HeartCounter* me = self.Get()) me->GrantHearts(count);
        };
        timer->Initialize();
    }
}

void HeartCounter::RestoreHeartFromDB() {
    if (HeartToggle* row = m_HeartToggle.Get()) row->ActiveHearts(UserInfoDatabase::Instance().GetHeart());
}

void HeartCounter::GrantHearts(int count) {
    HeartToggle* row = m_HeartToggle.Get();
    if (!row) return;
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    const int hearts = account.GetHeart() + count;
    // With 4 stored, 3 granted and a maximum of 5 the row is given 5; the count the row then holds
    // is what gets stored.
    row->ActiveHearts(hearts < row->maxActivesCount ? hearts : row->maxActivesCount);
    account.SetHeart(row->activesCount);
}

void HeartCounter::UseHeart() {
    HeartToggle* row = m_HeartToggle.Get();
    if (!row || row->activesCount == 0) return;
    row->ActiveHearts(row->activesCount - 1);
    if (GameTimer* timer = m_Timer.Get()) timer->AddReward();
    UserInfoDatabase::Instance().SetHeart(row->activesCount);
}

// A missing row counts as empty, in line with UseHeart doing nothing without one.
bool HeartCounter::IsEmpty() const {
    const HeartToggle* row = m_HeartToggle.Get();
    return !row || row->activesCount == 0;
}
