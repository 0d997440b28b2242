/*
 * Builds the cumulative threshold table and answers levels and totals by searching or indexing it.
 */
#include "playerdata/UserLevelCurve.h"

#include "engine/platform/Log.h"

void UserLevelCurve::GenerateExpTable() {
    m_ExpTable[0] = 0;
    for (int i = 1; i <= kMaxLevel; ++i) m_ExpTable[i] = m_ExpTable[i - 1] + kInitExp + i * kStepExp;
}

int UserLevelCurve::LevelBelowCeiling(int64_t exp) const {
    for (int i = 0; i <= kMaxLevel; ++i) {
        if (m_ExpTable[i] > exp) {
            // A negative total has index 0; it is still level 1's range start.
            const int level = i == 0 ? 1 : i;
            // Index i is the level whose end lies above `exp`: 3599 stops at 1, 3600 at 2.
            // Stopping at 100 means level 100 has begun, so it reports 0 like a total past the
            // table.
            return level < kMaxLevel ? level : 0;
        }
    }
    return 0;
}

int UserLevelCurve::CalculateExp(int level) const {
    if (level < 1) {
        engine::Log::Error("CalculateExp: level {0} is below 1", level);
        return 0;
    }
    if (level > kMaxLevel + 1) {
        engine::Log::Error("CalculateExp: level {0} is above {1}", level, kMaxLevel + 1);
        return m_ExpTable[kMaxLevel];
    }
    return m_ExpTable[level - 1];
}
