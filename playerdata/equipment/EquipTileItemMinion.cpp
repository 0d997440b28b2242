#include "playerdata/equipment/EquipTileItemMinion.h"

#include <typeinfo>

#include "playerdata/ActorUtil.h"

void EquipTileItemMinion::InitLevelUpTotalExp(int uniqueness) {
    constexpr int n = 11;
    LevelUpExpAtLevel.assign(n, 0.f);
    LevelUpTotalExp.assign(n, 0.f);
    LevelUpTotalGold.clear();
    LevelUpGoldAtLevel.clear();
    for (int k = 1; k < n; ++k) {
        LevelUpExpAtLevel[k] = static_cast<float>((k * (k + 10) - 11 + defaultPoint) * (uniqueness + 1));
        LevelUpTotalExp[k] = LevelUpTotalExp[k - 1] + LevelUpExpAtLevel[k];
    }
}

bool EquipTileItemMinion::CopyMinion(const EquipTileItem& item, const char* kind) {
    // Only the same kind: a warrior never copies an archer.
    if (typeid(item) != typeid(*this)) {
        LogWrongKind(kind);
        return false;
    }
    const auto& m = static_cast<const EquipTileItemMinion&>(item);
    CopyIdentity(m);
    Level = m.Level;
    Uniqueness = m.Uniqueness;
    m_DamageRatio = m.m_DamageRatio;
    m_HealthRatio = m.m_HealthRatio;
    m_CritialProb = m.m_CritialProb;
    m_AttackSpeed = m.m_AttackSpeed;
    IsUsing = m.IsUsing;
    IsNew = m.IsNew;
    InitLevelUpTotalExp(Uniqueness);
    Exp = m.Exp;
    return true;
}

float EquipTileItemWarrior::CalcDamageRatio() const {
    return ActorUtil::Status::Warrior::CalculateDamageRatio(m_DamageRatio, Level, Uniqueness);
}
float EquipTileItemWarrior::CalcHealthRatio() const {
    return ActorUtil::Status::Warrior::CalculateHealthRatio(m_HealthRatio, Level, Uniqueness);
}
float EquipTileItemArcher::CalcDamageRatio() const {
    return ActorUtil::Status::Archer::CalculateDamageRatio(m_DamageRatio, Level, Uniqueness);
}
float EquipTileItemArcher::CalcHealthRatio() const {
    return ActorUtil::Status::Archer::CalculateHealthRatio(m_HealthRatio, Level, Uniqueness);
}
