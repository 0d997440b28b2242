#pragma once
// The ogre: a club blow shown by its attack-area marker, or a cast thrown at the hero.
#include "battle/enemies/EnemyActor.h"

class EnemyOrgeBoss3Actor : public engine::ComponentT<EnemyOrgeBoss3Actor, EnemyActor> {
public:
    void PlayAttackAnimation() override;
    void AttackStart() override;
    void CastToPlayer();

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("isCastAttack", isCastAttack);
    }

    bool isCastAttack = false;
};
