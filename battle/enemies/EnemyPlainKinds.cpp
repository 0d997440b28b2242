/*
 * Gives several enemy kinds their small departures from EnemyActor, often by adding a step around
 * the base method. The club's swing and the catapult's wind-up are tween sequences kept in
 * members, so that a new attack or the enemy's removal can kill the one still running. Their
 * callbacks reach objects through a Ref and check it, since the object may be gone by then.
 */
#include "battle/enemies/EnemyPlainKinds.h"

#include "battle/actors/PlayerActor.h"
#include "battle/enemies/EnemyWorld.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "foundation/Utility.h"

using namespace engine;

// ---- archer ----

void EnemyArcherActor::StatePrepareAttackAction() {
    EnemyActor::StatePrepareAttackAction();
    ShowAttackArea();
}

void EnemyArcherActor::ShowAttackArea() {
    SceneObject* prefab = m_AttackAreaPrefab.Get();
    Actor* target = m_Target.Get();
    if (!prefab || !target) return;
    SceneObject* marker = Instantiate(*prefab);
    if (!marker) return;
    marker->GetTransform().SetPosition(target->GetTransform().Position());
    marker->GetTransform().SetRotation(prefab->GetTransform().Rotation());
    marker->SetActive(true);
    Destroy(marker, kMarkerLifetime);
}

// ---- club ----

void EnemyClubActor::StartUp() {
    EnemyActor::StartUp();
    if (SceneObject* c = m_Collider.Get()) c->SetActive(false);
}

void EnemyClubActor::Hit() { ShowShortTime(); }

void EnemyClubActor::ShowShortTime() {
    SceneObject* c = m_Collider.Get();
    if (!c) return;
    c->SetActive(true);
    Ref<SceneObject> ref(c);
    // A new hit restarts the swing time. Without the kill, hits at 0 and 0.06 s would leave the
    // first sequence to switch the volume off at 0.1 s instead of 0.16 s.
    m_Swing.Kill();
    m_Swing = Tweens::NewSequence().AppendInterval(kSwingTime).AppendCallback([ref] {
        if (SceneObject* o = ref.Get()) o->SetActive(false);
    });
}

void EnemyClubActor::OnRemoved() {
    m_Swing.Kill();
    EnemyActor::OnRemoved();
}

// ---- catapult ----

void EnemyDNCatapultActor::PlayAttackAnimation() {
    Ref<EnemyDNCatapultActor> self(this);
    m_WindUp.Kill();
    m_WindUp = Tweens::NewSequence().AppendInterval(attackDelay).AppendCallback([self] {
        EnemyDNCatapultActor* me = self.Get();
        // A catapult felled during its wind-up throws nothing (the animation would leave death).
        if (!me || me->m_IsDead) return;
        me->HeadToTarget();
        // The base class is named on purpose: a plain call would come back to this override and
        // start another wind-up instead of the attack.
        me->EnemyActor::PlayAttackAnimation();
    });
}

void EnemyDNCatapultActor::AttackEnd() {
    SetState(State::MOVING);
    // The cast gives null for a missing target or one that is not a PlayerActor, and then only the
    // state changes.
    if (auto* hero = dynamic_cast<PlayerActor*>(m_Target.Get())) hero->m_Damagable = true;
}

void EnemyDNCatapultActor::OnRemoved() {
    m_WindUp.Kill();
    EnemyActor::OnRemoved();
}

// ---- sorcerer ----

void EnemyDNSorcererActor::StartUp() {
    EnemyActor::StartUp();
    m_SpecialInfo.FrontShotCount = m_IsExUnit ? 0 : 1;
}

// ---- nymph ----

void EnemyNymphActor::MoveToPosition() {
    // A flier crosses walls: a patrol point beyond the map's edge counts as reached where it
    // stands, so it never shoots from behind a wall the hero's arrows cannot pass.
    const bool outside = EnemyWorld::IsOutsideMap(m_PatrolPosition, 0.f);
    if (!outside) MoveToPositionForFying(m_PatrolPosition, false);
    // The arrival limit is a squared distance, so 0.001 means within about 0.03 units of the
    // patrol point.
    if (m_State == State::MOVING &&
        (outside || Utility::ReachToDestination(GetTransform().Position(), m_PatrolPosition, kArrival))) {
        m_nowBlocked = true;
        SetState(State::PREPARE_ATTACK);
    }
}

void EnemyNymphActor::MoveToPositionForFying(const glm::vec3& destination, bool toAttack) {
    const glm::vec3 d = destination - GetTransform().Position();
    // Normalizing a zero vector would divide by zero, so at the destination itself the direction
    // is zero.
    const glm::vec3 direction = glm::dot(d, d) > 0.f ? glm::normalize(d) : glm::vec3(0.f);
    AIActor::Move(direction * 2.f, toAttack);
}
