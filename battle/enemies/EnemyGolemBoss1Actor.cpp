#include "battle/enemies/EnemyGolemBoss1Actor.h"

#include "battle/actors/AISpecialAttack.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/Utility.h"

using namespace engine;

void EnemyGolemBoss1Actor::StartUp() {
    EnemyActor::StartUp();
    if (AISpecialAttack* sa = SpecialAttack()) sa->SetProbability(0.33f);
    m_InstanceID = InstanceIdText(Owner());
}

void EnemyGolemBoss1Actor::Tick() {
    // A dead golem stops where it fell, even mid-charge (a corpse must not slide through walls).
    if (m_IsDead) return;
    if (!m_IsSARunning) {
        AIActor::Tick();
        return;
    }
    // The charge replaces the whole step: straight ahead, whatever the target does. A paused
    // golem (the stage's end, a popup) holds still like every fighter.
    if (m_IsPaused) return;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (sprintSpeed * Time::deltaTime()));
}

bool EnemyGolemBoss1Actor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    if (name == "HitGround") HitGround();
    else if (name == "GroundAttack") GroundAttack();
    else if (name == "SpecialAttackStart") SpecialAttackStart();
    else if (name == "SpecialAttackFinish") SpecialAttackFinish();
    else return EnemyActor::OnAnimationEvent(name, argument);
    return true;
}

void EnemyGolemBoss1Actor::PlayAttackAnimation() {
    if (Utility::CheckProbability(0.5f)) PlayGroundAttackAnimation();
    else AIActor::PlayAttackAnimation();
}

void EnemyGolemBoss1Actor::PlayGroundAttackAnimation() {
    ShowAttackArea();
    if (!m_Animator) return;
    m_Animator->SetFloat(SpeedHash(), 0.f);
    m_Animator->SetTrigger("GroundAttackTrigger");
}

void EnemyGolemBoss1Actor::HitGround() { BlinkAttackCollider(); }

void EnemyGolemBoss1Actor::BlinkAttackCollider() { StartRoutine(BlinkRoutine()); }

Routine EnemyGolemBoss1Actor::BlinkRoutine() {
    if (SceneObject* c = m_GolemAttackCollider.Get()) c->SetActive(true);
    co_await WaitSeconds{0.1f};
    if (SceneObject* c = m_GolemAttackCollider.Get()) c->SetActive(false);
}

void EnemyGolemBoss1Actor::AttackEnd() {
    EnemyActor::AttackEnd();
    TrySpeicalAttack();
}

bool EnemyGolemBoss1Actor::CheckIfSufficientTimePassed() const {
    return Time::time() - _prevCheckTime >= kCheckInterval;
}

bool EnemyGolemBoss1Actor::IsSpeicalAttackAvailable() {
    if (!CheckIfSufficientTimePassed()) return false;
    _prevCheckTime = Time::time();
    // Walking does not hold a charge back; attacking, charging or standing in an obstacle does.
    if (m_State == State::ATTACK || m_State == State::SKILL) return false;
    return SpecialAttack() && !m_InCollider && !m_IsDead;
}

void EnemyGolemBoss1Actor::SpecialAttackStart() {
    AIActor::SpecialAttackStart();
    sprintSpeed = kSprintSpeed;
    m_IsSARunning = true;
}

void EnemyGolemBoss1Actor::SpecialAttackFinish() {
    AIActor::SpecialAttackFinish();
    sprintSpeed = 0.f;
    ChangeStateMoving(StandAfterSprint());
}

void EnemyGolemBoss1Actor::ChangeStateMoving(float delay) {
    Invoke("ChangeStateMoving", delay, [this] {
        m_IsSARunning = false;
        SetState(State::MOVING);
    });
}

void EnemyGolemBoss1Actor::ChargingKey(const Collider& other, std::string& key) const {
    key.assign(m_InstanceID).append(other.Owner().Name());
}

void EnemyGolemBoss1Actor::AttackCharging(Collider& other) {
    // Only opponents can pay; a key for every shot that brushes past would only fill the table.
    if (!CollideWithOpponent(other)) return;
    // Its own window per thing touched, not the scene-wide one of the plain enemies. The key is
    // built in one kept buffer: contacts come every frame and must not allocate.
    static thread_local std::string key;
    ChargingKey(other, key);
    ChargeThrottled(key, other);
}
