#pragma once
// The wolf: barks while it gets ready, then breathes fire: a particle plume and a hit volume
// that rises into place during the attack and drops away after it.
#include "battle/enemies/EnemyActor.h"

class EnemyWolfActor : public engine::ComponentT<EnemyWolfActor, EnemyActor> {
public:
    static constexpr float kBreathHeight = 0.8f;
    static constexpr float kBreathRise = 0.4f;
    static constexpr float kBreathRest = -2.2f;

    void StatePrepareAttackAction() override;
    void AttackStart() override;
    void AttackEnd() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_Collider", m_Collider);
        v("m_BreathParticle", m_BreathParticle);
    }

    engine::Ref<engine::SceneObject> m_Collider;
    engine::Ref<engine::ParticleSystem> m_BreathParticle;

private:
    engine::Tween m_Rise;
};
