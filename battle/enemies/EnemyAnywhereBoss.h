#pragma once
// The casting bosses that strike from any distance: they never walk into range first. A try
// stops them where they are and the next step starts one of their patterns, aimed at the hero.
#include "battle/enemies/EnemyActor.h"

class EnemyAnywhereBoss : public EnemyActor {
public:
    void TryAttack() override;
    void StatePrepareAttackAction() override;

    // Picks and starts one pattern; the kinds override it.
    virtual void CastPattern() {}

protected:
    // "Speed" 0, the hero as target, turned to it.
    void AimAtHero();
    void Trigger(const char* name);
};
