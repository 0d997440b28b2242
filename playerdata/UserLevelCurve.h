#pragma once
// The account's level curve: 100 levels over cumulative experience thresholds,
// threshold[i] = threshold[i - 1] + 3000 + 600 i, so 3600, 7800, ... 3267000 (level 100).
// `UserInfoDatabase` owns one; the pinning of the stored experience at level 100 is its part.
#include <array>
#include <cstdint>

class UserLevelCurve {
public:
    static constexpr int kMaxLevel = 100;
    static constexpr int kInitExp = 3000;
    static constexpr int kStepExp = 600;

    UserLevelCurve() { GenerateExpTable(); }
    void GenerateExpTable();

    // The level of an experience total below the level-100 threshold, or 0 when the total has
    // reached it (the caller then pins the experience and answers 100).
    int LevelBelowCeiling(int64_t exp) const;
    // The total at which `level` (1 to 101) starts; 101 gives the end of level 100. Outside
    // that range: 0 below, the last threshold above (logged).
    int CalculateExp(int level) const;
    // 3267000: the experience an account at level 100 keeps.
    int CeilingExp() const { return m_ExpTable[kMaxLevel - 1]; }
    const std::array<int, kMaxLevel + 1>& ExpTable() const { return m_ExpTable; }

private:
    std::array<int, kMaxLevel + 1> m_ExpTable{};
};
