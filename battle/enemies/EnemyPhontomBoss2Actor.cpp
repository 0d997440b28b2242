/*
 * Chooses between two casts at random and carries each out when its animation event arrives.
 * CastPattern aims at the hero and sets a trigger; OnAnimationEvent answers the event of the same
 * name with CastGround or CastLaser, which spawn a copy of a prefab, hand it a share of
 * m_Info.Damage and end the attack. The laser's line is marked earlier, just before its trigger is
 * set.
 */
#include "battle/enemies/EnemyPhontomBoss2Actor.h"

#include "battle/actors/RangeMarker.h"
#include "battle/combat/GroundAttacks.h"
#include "battle/enemies/BossActions.h"
#include "engine/core/Engine.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"

using namespace engine;

bool EnemyPhontomBoss2Actor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    if (name == "CastGround") CastGround();
    else if (name == "CastLaser") CastLaser();
    else return EnemyAnywhereBoss::OnAnimationEvent(name, argument);
    return true;
}

void EnemyPhontomBoss2Actor::CastPattern() {
    AimAtHero();
    if (Random::Range(0, 2) == 0) {
        Trigger("CastGround");
    } else {
        ShowAttackRange();
        Trigger("CastLaser");
    }
}

float EnemyPhontomBoss2Actor::GetDestinationDistance() const {
    static const LayerMask walls = Layers::GetMask({"Wall"});
    return DistanceAhead(Owner(), walls);
}

void EnemyPhontomBoss2Actor::ShowAttackRange() {
    // The marker draws from its origin along its local -z: turned half round it lies along the
    // beam's way to the wall. It fades in quicker than a charge's (0.3 s) and goes at 1.5 s.
    ShowRangeMarker(Owner(), {0.2f, 1.f, GetDestinationDistance()}, {0.f, 180.f, 0.f}, 0.3f, 1.5f);
}

void EnemyPhontomBoss2Actor::CastGround() {
    SceneObject* prefab = m_CastGroundPrefab.Get();
    Actor* target = m_Target.Get();
    if (prefab && target) {
        SceneObject* hazard = Instantiate(*prefab);
        hazard->GetTransform().SetPosition(target->GetTransform().Position());
        hazard->GetTransform().SetRotation(prefab->GetTransform().Rotation());
        // Half the boss's damage, so 40 becomes 20; it is set before the hazard is switched on.
        if (auto* ground = hazard->GetComponent<AttackMagicGround>()) ground->SetDamage(m_Info.Damage * 0.5f);
        hazard->SetActive(true);
    }
    // Reached even when the prefab or the target is missing, so the attack still ends.
    AttackEnd();
}

void EnemyPhontomBoss2Actor::CastLaser() {
    if (SceneObject* prefab = m_LaserPrefab.Get()) {
        SceneObject* from = m_FirePoint ? m_FirePoint.Get() : &Owner();
        SceneObject* laser = Instantiate(*prefab);
        laser->GetTransform().SetPosition(from->GetTransform().Position());
        laser->GetTransform().SetRotation(from->GetTransform().Rotation());
        if (auto* beam = laser->GetComponent<AttackMagicLaser>()) beam->SetDamage(m_Info.Damage / 5.f);
        laser->SetActive(true);
        // The callback holds a Ref, not the raw pointer, because the laser may be gone before the
        // burn is over.
        Ref<SceneObject> ref(laser);
        Tweens::NewSequence()
            .AppendInterval(kLaserBurn)
            .AppendCallback([ref] {
                SceneObject* l = ref.Get();
                if (!l) return;
                if (auto* look = l->GetComponent<Vyr_Laser>()) look->DisablePrepare();
                Destroy(l, kLaserFade);
            })
            .SetTarget(laser);
    }
    // Runs at once and does not wait for the beam: the sequence darkens the laser after 3 s and
    // has it destroyed 0.5 s later.
    AttackEnd();
}
