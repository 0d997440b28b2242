#pragma once
// The part of every cast template that carries its blow to whoever it reaches: the numbers of
// the blow and who cast it, and the fever hooks of the orbs' casts.
#include <string>

#include "battle/actors/Actor.h"
#include "engine/core/Component.h"

class MagicCast : public engine::ComponentT<MagicCast> {
public:
    float Damage = 0;
    float CriticalProb = 0;
    float CriticalDamageRate = 0;
    Actor::Type CasterType = Actor::Type::ENEMY;
    // A fever cast that keeps the weapon's own projectile (it only changes the numbers).
    bool UseWeaponProjectile = false;
    std::string m_CastAudio;  // sound key of the cast; empty keeps the caster's

    // Fever of the caster begins and ends (the orbs' casts set up and tear down their effect).
    virtual void StartFeverMode(Actor* caster) { (void)caster; }
    virtual void EndFeverMode(Actor* caster) { (void)caster; }

    template <class V>
    void Fields(V& v) {
        v("Damage", Damage);
        v("CriticalProb", CriticalProb);
        v("CriticalDamageRate", CriticalDamageRate);
        v("CasterType", CasterType);
        v("UseWeaponProjectile", UseWeaponProjectile);
        v("m_CastAudio", m_CastAudio);
    }
};
