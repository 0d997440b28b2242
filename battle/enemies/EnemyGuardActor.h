#pragma once
// The guard: besides its usual shots it attacks on its own clock, every few seconds, whether
// it sees the hero or not.
#include "battle/enemies/EnemyActor.h"

class EnemyGuardActor : public engine::ComponentT<EnemyGuardActor, EnemyActor> {
public:
    void StartUp() override;
    void Tick() override;
    void StatePrepareAttackAction() override;
    void Dead(Type attackerType) override;
    void CastPeriodically() { m_PrepareAttack = true; }

    bool m_PrepareAttack = false;
    float m_Period = 0;  // drawn once per guard, in [4, 6] s
};
