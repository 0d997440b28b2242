/*
 * Turns a minion's level and grade into growth ratios, and combines such a ratio with the player's
 * main weapon, armour and helmet into final damage, health and defence. The ratio from
 * CalculateDamageRatio or CalculateHealthRatio fits the parameter of the matching EquipApplied
 * method, which adds the helmet boosts and scales the equipment's number by the sum. Nothing is
 * kept between calls.
 */
#include "playerdata/ActorUtil.h"

#include "playerdata/InventoryDatabase.h"

float ActorUtil::Status::CalculateValue(float startValue, float gradeFactor, float gradeNFactor, float gradeDiffFactor,
                                        int level, float levelUpSuppFactor) {
    // Zero at level 1. With start 100, factors 1.2, 0.8 and 2, level 11 and divisor 20, this is 10
    // x 1.2 / 20 = 0.6 and gradePart is 1.8, so the result is 240. The divisor must not be zero.
    const float levelPart = (static_cast<float>(level - 1) * gradeFactor) / levelUpSuppFactor;
    const float gradePart = 1.f + (gradeFactor - gradeNFactor) * gradeDiffFactor;
    return (gradePart + levelPart) * startValue;
}

float ActorUtil::Status::Warrior::GradeFactorRatio(int uniqueness) {
    switch (uniqueness) {
        case 1: return 1.2f;
        case 2: return 1.5f;
        case 3: return 2.1f;
        // The same 0.8 is subtracted in CalculateDamageRatio, so this grade at level 1 gives
        // exactly startValue. Change both together.
        default: return 0.8f;
    }
}

float ActorUtil::Status::Warrior::LevelUpSuppFactor(int) { return 23.f; }

float ActorUtil::Status::Warrior::CalculateDamageRatio(float startValue, int level, int uniqueness) {
    const float g = GradeFactorRatio(uniqueness);
    const float s = LevelUpSuppFactor(uniqueness);
    // Level 24, grade 2, start 0.5: 0.7 + 1 + 23 x 1.5 / 23 = 3.2, and half of that is 1.6.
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
    // The grade's lead over 0.8 counts twice here, once for damage. Level 26, grade 3, start 0.5:
    // 1.3 + 2 = 3.3, giving 1.65.
    return ((static_cast<float>(level - 1) * g) / s + (2.f * (g - 0.8f) + 1.f)) * startValue;
}

// ---- minion numbers from the main equipment ----

namespace {
// A missing component (its conversion logged why) counts as zero.
float WeaponDamageTimesSpeed() {
    const Weapon* w = InventoryDatabase::Instance().ReadMainWeapon();
    return w ? w->damage * w->attackSpeed : 0.f;
}
float ArmorHealth() {
    const Armor* a = InventoryDatabase::Instance().ReadMainArmor();
    return a ? a->health : 0.f;
}
Helmet::SpecialProperty HelmetBoosts() {
    const Helmet* h = InventoryDatabase::Instance().ReadMainHelmet();
    return h ? h->m_SpecialProperty : Helmet::SpecialProperty{};
}
}  // namespace

float ActorUtil::Status::Warrior::EquipAppliedDamage(float damageRatio) {
    const float weapon = WeaponDamageTimesSpeed();
    const Helmet::SpecialProperty h = HelmetBoosts();
    // Boosts add to the ratio and do not compound: a weapon of 50 x 2 with ratio 0.5 and boosts
    // 0.1 and 0.2 gives 100 x 0.8 = 80.
    return weapon * ((h.AllMinionDamage + damageRatio) + h.MeleeMinionDamage);
}

float ActorUtil::Status::Warrior::EquipAppliedHealth(float healthRatio) {
    const float health = ArmorHealth();
    const Helmet::SpecialProperty h = HelmetBoosts();
    return health * ((h.AllMinionHealth + healthRatio) + h.MeleeMinionHealth);
}

float ActorUtil::Status::Warrior::EquipAppliedDefense() {
    const Helmet::SpecialProperty h = HelmetBoosts();
    return h.AllMinionResistance + h.MeleeMinionResistance;
}

// Hides the Warrior method rather than overriding it: both are static, so the class named in the
// call picks the boosts.
float ActorUtil::Status::Archer::EquipAppliedDamage(float damageRatio) {
    const float weapon = WeaponDamageTimesSpeed();
    const Helmet::SpecialProperty h = HelmetBoosts();
    return weapon * ((h.AllMinionDamage + damageRatio) + h.LongMinionDamage);
}

float ActorUtil::Status::Archer::EquipAppliedHealth(float healthRatio) {
    const float health = ArmorHealth();
    const Helmet::SpecialProperty h = HelmetBoosts();
    return health * ((h.AllMinionHealth + healthRatio) + h.LongMinionHealth);
}

float ActorUtil::Status::Archer::EquipAppliedDefense() {
    const Helmet::SpecialProperty h = HelmetBoosts();
    return h.AllMinionResistance + h.LongMinionResistance;
}
