#pragma once
// Status effects a cast gives the enemy it hits: a burn (fixed damage once a second) or a
// slow (the enemy's animations run slower). One at a time per fighter: while one runs, another
// only shows its hit particle. The effect belongs to its cast but is shared: its routines run
// on the hit fighter and keep it alive after the cast is gone.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

class Actor;

class ExEffect : public std::enable_shared_from_this<ExEffect> {
public:
    static constexpr float kHitParticleTime = 1.f;

    ExEffect(float duration, engine::SceneObject* effectParticle, engine::SceneObject* hitParticle);
    virtual ~ExEffect() = default;

    // Applies the effect (the enemy's projectile hit calls it before the hit's damage).
    void Activate(Actor* target);
    engine::SceneObject* PlayHitParticle(Actor* target);
    engine::SceneObject* PlayParticle(Actor* target, engine::SceneObject* prefab);
    engine::SceneObject* ShowEffectParticle(Actor* target) { return PlayParticle(target, m_EffectParticlePrefab.Get()); }
    void ReleaseEffectParticle(engine::SceneObject* copy);

    virtual void ActivateInternal(Actor* target) = 0;
    virtual void Reset(Actor* target);

    float Duration() const { return m_EffectDuration; }

    float m_EffectDuration = 0;
    engine::Ref<engine::SceneObject> m_EffectParticlePrefab;
    engine::Ref<engine::SceneObject> m_HitParticlePrefab;
};

class ExEffectFire : public ExEffect {
public:
    ExEffectFire(float fireDamage, float damageTime, engine::SceneObject* effectParticlePrefab);
    float FireDamage() const { return m_FireDamage; }
    void SetFireDamage(float d) { m_FireDamage = d; }
    void ActivateInternal(Actor* target) override;

    float m_FireDamage = 0;
    engine::Color m_EffectColor{1.f, 30.f / 255.f, 0.f, 1.f};
};

class ExEffectSlow : public ExEffect {
public:
    ExEffectSlow(float slowRate, float slowTime, engine::SceneObject* effectParticlePrefab, engine::SceneObject* hitParticle);
    void ActivateInternal(Actor* target) override;
    void Reset(Actor* target) override;

    float m_SlowRate = 1;
    engine::Color m_EffectColor{1.f, 206.f / 255.f, 0.f, 1.f};
};
