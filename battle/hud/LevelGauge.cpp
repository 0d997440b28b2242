/*
 * Keeps the level number and the bar in step with an experience total. InitWithExp sets both at
 * once; AddExp raises the total first and lets the bar catch up, its wrap callback moving the
 * level on and its end callback going through Settle. m_CurrLevelExp and m_NextLevelExp bracket
 * the current level, so the bar works in experience above m_CurrLevelExp. m_Run ties each callback
 * to the call that started it.
 */
#include "battle/hud/LevelGauge.h"

#include <algorithm>
#include <memory>
#include <string>

#include "playerdata/UserInfoDatabase.h"

using namespace engine;

void LevelGauge::StartUp() {
    if (Lumbra::ProgressBar* bar = m_ExpProgressBar.Get()) {
        bar->EaseType = Ease::OutQuint;
        bar->Less1ChangeDuration = 1.f;
    }
}

void LevelGauge::InitWithDBExp() { InitWithExp(UserInfoDatabase::Instance().GetExp()); }

void LevelGauge::InitWithExp(int exp) {
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    const int level = account.CalculateLevel(exp);
    m_CurrExp = std::min(exp, account.Curve().CeilingExp());
    m_CurrLevel = level;
    ShowLevel();
    m_CurrLevelExp = account.CalculateExp(level);
    m_NextLevelExp = account.CalculateExp(level + 1);
    ++m_Run;  // an animation still running belongs to the old numbers
    if (Lumbra::ProgressBar* bar = m_ExpProgressBar.Get()) {
        bar->m_ChangeSequence.Kill();
        bar->SetMaxValue(float(m_NextLevelExp - m_CurrLevelExp));
        // With thresholds of 100 and 150 and a total of 120, the bar's maximum is 50 and it stands
        // at 20.
        bar->UpdateValueWithNoAnimation(float(m_CurrExp - m_CurrLevelExp));
    }
}

void LevelGauge::ShowLevel() {
    if (Text* t = m_LevelText.Get()) t->SetText(std::to_string(m_CurrLevel));
}

void LevelGauge::AddExp(int exp, Callback callback, bool immediately) {
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    m_LevelUpCount = 0;
    const int old = m_CurrExp;
    // Level 100 is the account's last: its experience is pinned at the threshold.
    m_CurrExp = std::min(old + std::max(exp, 0), account.Curve().CeilingExp());
    const uint64_t run = ++m_Run;
    // Held by pointer because the end callback is a const lambda, while Settle takes the callback
    // by non-const reference.
    auto done = std::make_shared<Callback>(std::move(callback));
    Lumbra::ProgressBar* bar = m_ExpProgressBar.Get();
    if (!bar) {
        // Without a bar the numbers still follow, level by level.
        while (m_CurrLevel < UserInfoDatabase::m_MaxLevel && m_CurrExp >= m_NextLevelExp) {
            ++m_CurrLevel;
            ++m_LevelUpCount;
            m_CurrLevelExp = account.CalculateExp(m_CurrLevel);
            m_NextLevelExp = account.CalculateExp(m_CurrLevel + 1);
        }
        ShowLevel();
        Settle(run, *done);
        return;
    }
    if (immediately) {
        bar->Less1ChangeDuration = 0.001f;
        bar->Over1ChangeDuration = 0.001f;
    }
    // The target counts from the start of the present level and may pass the bar's maximum: with
    // thresholds 100 and 150, a total of 160 asks for 60 out of 50, which takes one wrap.
    bar->UpdateValueOverflow(
        float(m_CurrExp - m_CurrLevelExp),
        [this, run] {
            if (run != m_Run) return;
            UserInfoDatabase& db = UserInfoDatabase::Instance();
            ++m_CurrLevel;
            ShowLevel();
            ++m_LevelUpCount;
            m_CurrLevelExp = db.CalculateExp(m_CurrLevel);
            m_NextLevelExp = db.CalculateExp(std::min(m_CurrLevel + 1, UserInfoDatabase::m_MaxLevel + 1));
            if (Lumbra::ProgressBar* b = m_ExpProgressBar.Get()) b->SetMaxValue(float(m_NextLevelExp - m_CurrLevelExp));
        },
        [this, run, done] {
            // The bar also reports the end of a move that a wrap has just replaced; only a
            // remainder below the level's span is the real end.
            Lumbra::ProgressBar* b = m_ExpProgressBar.Get();
            // At the last level no further wrap can follow, so the end counts there even with the
            // bar full.
            if (b && b->m_RemainValue >= b->MaxValue() && m_CurrLevel < UserInfoDatabase::m_MaxLevel) return;
            Settle(run, *done);
        });
}

void LevelGauge::Settle(uint64_t run, Callback& callback) {
    if (run != m_Run) return;
    ++m_Run;  // reported once
    // Copied first, since the callback may start another AddExp, which resets the counter.
    const int gained = m_LevelUpCount;
    if (gained > 0) UserInfoDatabase::Instance().AddCardPoint(gained, false);
    if (callback) callback(m_CurrLevel, gained);
}
