/*
 * Raises a flag from a repeating timer and turns it into an attack at the next Tick, whatever
 * state the fighter is in. Death cancels the timer.
 */
#include "battle/enemies/EnemyGuardActor.h"

#include "engine/platform/Random.h"

void EnemyGuardActor::StartUp() {
    EnemyActor::StartUp();
    m_Period = engine::Random::Range(4.f, 6.f);
    InvokeRepeating("CastPeriodically", m_Period, m_Period, [this] { CastPeriodically(); });
}

void EnemyGuardActor::Tick() {
    if (m_PrepareAttack && !m_IsDead) {
        m_PrepareAttack = false;
        SetState(State::PREPARE_ATTACK);
    }
    if (!m_IsDead) AIActor::Tick();
}

// Aims and strikes in the same step, with no wait between.
void EnemyGuardActor::StatePrepareAttackAction() {
    HeadToTarget();
    SetState(State::ATTACK);
    PlayAttackAnimation();
}

void EnemyGuardActor::Dead(Type attackerType) {
    EnemyActor::Dead(attackerType);
    CancelInvoke("CastPeriodically");
}
