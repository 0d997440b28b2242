#pragma once
// The part of every cast template that carries its blow to whoever it reaches: the numbers the
// hit fighter reads, who cast it, an optional status effect, and the fever hooks of the orbs'
// casts (called on the fever cast template itself, so the remembered counts live there).
#include <memory>
#include <string>

#include "battle/actors/Actor.h"
#include "battle/combat/ExEffect.h"
#include "battle/combat/HitMemory.h"
#include "engine/core/Component.h"

class MagicCast : public engine::ComponentT<MagicCast> {
public:
    int Level = 1;  // grade of an orb's cast; the grade of the fever skill
    float Damage = 0;
    float CriticalProb = 0;
    float CriticalDamageRate = 0;
    Actor::Type CasterType = Actor::Type::ENEMY;
    bool IsProjectile = true;
    // A fever cast that keeps the weapon's own projectile (it only changes the numbers).
    bool UseWeaponProjectile = false;
    bool UseHeadShotAttack = false;
    // Spawned from the caster's ground fire point instead of its fire point.
    bool PlaceOnGround = false;
    // Applied to every enemy this cast hits; shared, so a running effect outlives the cast.
    std::shared_ptr<ExEffect> ExtraEffect;
    engine::Ref<engine::SceneObject> m_EffectParticle, m_HitParticle;
    int m_PrevFrontShotCount = 1;
    int m_PrevBackShotCount = 0;
    int m_PrevMultipleShotCount = 0;
    std::string m_CastAudio;  // sound key of the hero's attack during fever; empty keeps the caster's
    std::string m_HitAudio;   // played on the enemy-hit channel when the cast damages an enemy
    // The fighters this cast has hurt (each once, whatever number of colliders it met).
    HitMemory Hurt;

    // After the builder set the numbers.
    virtual void Activate() {}
    // Fever of the hero begins and ends: shot counts are remembered and set to one plain
    // shot, then given back with whatever was gained meanwhile.
    virtual void StartFeverMode(Actor* player);
    virtual void EndFeverMode(Actor* player);
    // True one time in twenty.
    bool IsHeadShotActivate() const;

    template <class V>
    void Fields(V& v) {
        v("Level", Level);
        v("Damage", Damage);
        v("CriticalProb", CriticalProb);
        v("CriticalDamageRate", CriticalDamageRate);
        v("CasterType", CasterType);
        v("IsProjectile", IsProjectile);
        v("UseWeaponProjectile", UseWeaponProjectile);
        v("UseHeadShotAttack", UseHeadShotAttack);
        v("PlaceOnGround", PlaceOnGround);
        v("m_EffectParticle", m_EffectParticle);
        v("m_HitParticle", m_HitParticle);
        v("m_PrevFrontShotCount", m_PrevFrontShotCount);
        v("m_PrevBackShotCount", m_PrevBackShotCount);
        v("m_PrevMultipleShotCount", m_PrevMultipleShotCount);
        v("m_CastAudio", m_CastAudio);
        v("m_HitAudio", m_HitAudio);
    }
};

// Burns whatever it hits: 0.6 of its damage once a second for 3 s.
class MagicCastFireSpecial : public engine::ComponentT<MagicCastFireSpecial, MagicCast> {
public:
    float m_FireDamageRatio = 0.6f;
    void OnCreated() override;
    void Activate() override;
    template <class V>
    void Fields(V& v) {
        MagicCast::Fields(v);
        v("m_FireDamageRatio", m_FireDamageRatio);
    }
};

// Slows whatever it hits; its trigger child is on for 0.1 s after the cast goes off.
class MagicCastVoltSplash : public engine::ComponentT<MagicCastVoltSplash, MagicCast> {
public:
    static constexpr float kTriggerTime = 0.1f;
    engine::Ref<engine::SceneObject> m_Triggers;
    void OnCreated() override;
    void Activate() override;
    template <class V>
    void Fields(V& v) {
        MagicCast::Fields(v);
        v("m_Triggers", m_Triggers);
    }

private:
    engine::Routine TriggerWindow();
};

// Fever casts that cast a shared skill of the hero. The skill service comes with the player
// skills; until then they keep the shot bookkeeping of every fever cast.
// The freeze orb's fever: the shared "Freeze" at the orb's grade on the hero's target.
class MagicCastFreeze : public engine::ComponentT<MagicCastFreeze, MagicCast> {
public:
    void StartFeverMode(Actor* player) override;
};
// The heal orb's fever: the shared "Heal" at the orb's grade on the hero's side.
class MagicCastHeal : public engine::ComponentT<MagicCastHeal, MagicCast> {
public:
    void StartFeverMode(Actor* player) override;
};

// More projectiles per shot during fever.
class MagicCastScatter : public engine::ComponentT<MagicCastScatter, MagicCast> {
public:
    int m_ProjectileCount = 0;
    void StartFeverMode(Actor* player) override;
    void EndFeverMode(Actor* player) override;
    template <class V>
    void Fields(V& v) {
        MagicCast::Fields(v);
        v("m_ProjectileCount", m_ProjectileCount);
    }
};

// On a child collider of a cast: its trigger entries count as the root cast's; an enemy hit by
// the child finds the cast through `m_ParticleRoot`.
class MagicCastTrigger : public engine::ComponentT<MagicCastTrigger> {
public:
    engine::Ref<MagicCast> m_ParticleRoot;
    void OnOverlapBegin(engine::Collider& other) override {
        if (MagicCast* root = m_ParticleRoot.Get()) root->OnOverlapBegin(other);
    }
    template <class V>
    void Fields(V& v) {
        v("m_ParticleRoot", m_ParticleRoot);
    }
};

// Marks a cast's solid collider; a contact does nothing of its own.
class MagicCastCollider : public engine::ComponentT<MagicCastCollider> {};
