/*
 * Rolls an item's grade and spreads its stats through the engine's random source, and looks up a
 * grade's text and colour, checking the grade before it indexes the two tables.
 */
#include "playerdata/equipment/EquipUtil.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

const std::array<std::string, 4> EquipUtil::UniqText = {"N", "S", "R", "UR"};

const std::array<engine::Color, 4> EquipUtil::UniqColor = {
    engine::Color(191.f / 255.f, 191.f / 255.f, 191.f / 255.f, 1.f),
    engine::Color(0.f / 255.f, 182.f / 255.f, 255.f / 255.f, 1.f),
    engine::Color(224.f / 255.f, 0.f / 255.f, 255.f / 255.f, 1.f),
    engine::Color(255.f / 255.f, 216.f / 255.f, 0.f / 255.f, 1.f),
};

// The bounds must be tested from smallest to largest, since each one includes those before it. A
// roll of 0.02 fails 0.003 and passes 0.033, giving grade 2.
int EquipUtil::GetRandomUniqueness() {
    const float r = engine::Random::Range(0.f, 1.f);
    // Running sums of the grade probabilities, written out so they are exactly these floats.
    if (r <= 0.003f) return 3;
    if (r <= 0.033f) return 2;
    if (r <= 0.183f) return 1;
    return 0;
}

float EquipUtil::GetDistributedValue(float value) { return GetDistributedValue(value, 0.1f); }

float EquipUtil::GetDistributedValue(float value, float ratio) {
    const float u = engine::Random::Range(-ratio, ratio);
    return value * (1.f + u);
}

const std::string& EquipUtil::TextOf(int uniqueness) {
    // TextOf returns a reference, so the empty text is static and outlives the call.
    static const std::string none;
    if (uniqueness < 0 || uniqueness > 3) {
        engine::Log::Error("uniqueness 값은 [0,3] 이어야함. 전달 된 값 : {0}", uniqueness);
        return none;
    }
    return UniqText[static_cast<size_t>(uniqueness)];
}

engine::Color EquipUtil::ColorOf(int uniqueness) {
    if (uniqueness < 0 || uniqueness > 3) {
        engine::Log::Error("uniqueness 값은 [0,3] 이어야함. 전달 된 값 : {0}", uniqueness);
        // A grade out of range falls back to the colour of grade 0.
        return UniqColor[0];
    }
    return UniqColor[static_cast<size_t>(uniqueness)];
}
