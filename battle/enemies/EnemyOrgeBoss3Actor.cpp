/*
 * Draws one of two attacks at random whenever the attack animation is asked for, and keeps the
 * pick in isCastAttack, which AttackStart reads to decide whether the ground marker appears.
 */
#include "battle/enemies/EnemyOrgeBoss3Actor.h"

#include "battle/actors/ActorManager.h"
#include "engine/platform/Random.h"

void EnemyOrgeBoss3Actor::PlayAttackAnimation() {
    if (m_Animator) m_Animator->SetFloat(SpeedHash(), 0.f);
    if (engine::Random::Range(0, 2) == 1) {
        isCastAttack = true;
        CastToPlayer();
    } else {
        isCastAttack = false;
        if (m_Animator) m_Animator->SetTrigger("Attack");
    }
}

void EnemyOrgeBoss3Actor::CastToPlayer() {
    // Without a manager or a player the earlier m_Target stays, and HeadToTarget works with that.
    if (ActorManager* manager = ActorManager::Instance(); manager && manager->m_PlayerActor)
        m_Target = manager->m_PlayerActor.Get();
    HeadToTarget();
    if (m_Animator) m_Animator->SetTrigger("Cast");
}

void EnemyOrgeBoss3Actor::AttackStart() {
    // The marker shows only for the club: a cast needs no warning on the ground.
    m_ShowAttackArea = false;
    Actor::AttackStart();
    if (!isCastAttack) ShowAttackArea();
}
