#pragma once
// Grades ("uniqueness" 0..3, shown N, S, R, UR): texts, colours, the random roll and the random
// spread of a stat. Draws go through the engine's random source.
#include <array>
#include <string>

#include "engine/core/Color.h"

class EquipUtil {
public:
    static const std::array<std::string, 4> UniqText;
    static const std::array<engine::Color, 4> UniqColor;

    static constexpr float m_URProb = 0.003f;
    static constexpr float m_RProb = 0.03f;
    static constexpr float m_SProb = 0.15f;
    static constexpr float m_NProb = 0.817f;

    // r from [0, 1]: r <= 0.003 is UR (3), <= 0.033 R (2), <= 0.183 S (1), else N (0).
    static int GetRandomUniqueness();
    // value x (1 + u), u from [-0.1, 0.1] (or [-ratio, ratio]).
    static float GetDistributedValue(float value);
    static float GetDistributedValue(float value, float ratio);

    // The grade text, or "" (logged) for a grade outside 0..3.
    static const std::string& TextOf(int uniqueness);
    static engine::Color ColorOf(int uniqueness);
};
