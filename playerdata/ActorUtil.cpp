#include "playerdata/ActorUtil.h"

float ActorUtil::Status::CalculateValue(float startValue, float gradeFactor, float gradeNFactor, float gradeDiffFactor,
                                        int level, float levelUpSuppFactor) {
    const float levelPart = (static_cast<float>(level - 1) * gradeFactor) / levelUpSuppFactor;
    const float gradePart = 1.f + (gradeFactor - gradeNFactor) * gradeDiffFactor;
    return (gradePart + levelPart) * startValue;
}

float ActorUtil::Status::Warrior::GradeFactorRatio(int uniqueness) {
    switch (uniqueness) {
        case 1: return 1.2f;
        case 2: return 1.5f;
        case 3: return 2.1f;
        default: return 0.8f;
    }
}

float ActorUtil::Status::Warrior::LevelUpSuppFactor(int) { return 23.f; }

float ActorUtil::Status::Warrior::CalculateDamageRatio(float startValue, int level, int uniqueness) {
    const float g = GradeFactorRatio(uniqueness);
    const float s = LevelUpSuppFactor(uniqueness);
    return ((g - 0.8f) + 1.f + (static_cast<float>(level - 1) * g) / s) * startValue;
}

float ActorUtil::Status::Warrior::GradeFactorHealthRatio(int uniqueness) {
    switch (uniqueness) {
        case 1: return 0.9f;
        case 2: return 1.0f;
        case 3: return 1.3f;
        default: return 0.8f;
    }
}

float ActorUtil::Status::Warrior::LevelUpHealthSuppFactor(int) { return 25.f; }

float ActorUtil::Status::Warrior::CalculateHealthRatio(float startValue, int level, int uniqueness) {
    const float g = GradeFactorHealthRatio(uniqueness);
    const float s = LevelUpHealthSuppFactor(uniqueness);
    return ((static_cast<float>(level - 1) * g) / s + (2.f * (g - 0.8f) + 1.f)) * startValue;
}
