/*
 * Splits an attack over two states: the try halts the agent and enters PREPARE_ATTACK, whose
 * action moves on to ATTACK and turns to the target before a pattern is cast.
 */
#include "battle/enemies/EnemyAnywhereBoss.h"

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"

void EnemyAnywhereBoss::TryAttack() {
    if (IsAlreadyPreparingAttack()) return;
    if (engine::NavAgent* agent = m_Agent.Get(); agent && agent->IsActiveAndEnabled()) agent->SetIsStopped(true);
    SetState(State::PREPARE_ATTACK);
}

void EnemyAnywhereBoss::StatePrepareAttackAction() {
    SetState(State::ATTACK);
    HeadToTarget();
    CastPattern();
}

void EnemyAnywhereBoss::AimAtHero() {
    if (m_Animator) m_Animator->SetFloat(SpeedHash(), 0.f);
    ActorManager* manager = ActorManager::Instance();
    PlayerActor* hero = manager ? manager->m_PlayerActor.Get() : nullptr;
    // With no hero from the manager or the singleton, the earlier target stays.
    if (!hero) hero = PlayerActor::Instance();
    if (hero) m_Target = hero;
    HeadToTarget();
}

void EnemyAnywhereBoss::Trigger(const char* name) {
    if (m_Animator) m_Animator->SetTrigger(name);
}
