/*
 * Runs one attack from roll to finish: the prepare step enters ATTACK and a random pick sets an
 * animation trigger. For the fan and the meteor, the clip's events call back into the cast
 * methods, which end the attack themselves. The summon does its work and ends the attack in the
 * same call.
 */
#include "battle/enemies/EnemyDNBoss3Actor.h"

#include "battle/actors/ActorManager.h"
#include "battle/combat/CastBuilder.h"
#include "battle/enemies/BossActions.h"
#include "engine/platform/Random.h"
#include "foundation/SoundManager.h"

bool EnemyDNBoss3Actor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    if (name == "CastProjectile") CastProjectile();
    else if (name == "CastMeteo") CastMeteo();
    else if (name == "Summon") Summon();
    else return EnemyActor::OnAnimationEvent(name, argument);
    return true;
}

void EnemyDNBoss3Actor::StatePrepareAttackAction() {
    // ATTACK has to be set before the pattern is cast: the summon branch calls AttackEnd before
    // returning, and a later SetState would overwrite the state that leaves.
    SetState(State::ATTACK);
    HeadToTarget();
    CastPattern();
}

void EnemyDNBoss3Actor::CastPattern() {
    if (m_Animator) m_Animator->SetFloat(SpeedHash(), 0.f);
    switch (engine::Random::Range(0, 3)) {
        case 0:
            if (m_Animator) m_Animator->SetTrigger("AttackProjectile");
            break;
        case 1:
            if (ActorManager* manager = ActorManager::Instance(); manager && manager->m_PlayerActor)
                m_Target = manager->m_PlayerActor.Get();
            // The prepare step turned to the earlier target, so a switch to the hero needs a
            // second turn.
            HeadToTarget();
            if (m_Animator) m_Animator->SetTrigger("AttackMeteo");
            break;
        default:
            // The summon happens now; its clip only shows it.
            if (m_Animator) m_Animator->SetTrigger("Summon");
            GenerateEnemy();
            AttackEnd();
            break;
    }
}

void EnemyDNBoss3Actor::CastProjectile() {
    // The wide fan stays for every later cast.
    m_Info.ProjectileCount = 5;
    m_Info.ProjectileDegree = 30;
    AIActor::Cast();
    AttackEnd();
}

void EnemyDNBoss3Actor::CastMeteo() {
    if (CastBuilder* builder = castBuilder()) {
        // A missing target is allowed: the meteor is then aimed at the boss's own position.
        Actor* target = m_Target.Get();
        builder->SetMultipleCount(0)
            .SetProjectile(m_MeteoPrefab.Get())
            .SetSpawnTransform(m_FirePoint.Get())
            .SetTargetPosition(target ? target->GetTransform().Position() : GetTransform().Position())
            .SetTargetActor(target)
            .SetDamage(m_Info.Damage)
            .SetCritical(m_Info.CriticalProb, m_Info.CriticalDamageRate)
            .SetFrontShot(1)
            .IsSpecial(false)
            .SetCasterType(Type::ENEMY);
        builder->Build();
    }
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("magic_fire", 1);
    AttackEnd();
}

void EnemyDNBoss3Actor::Summon() {
    GenerateEnemy();
    AttackEnd();
}

void EnemyDNBoss3Actor::GenerateEnemy() {
    // A corpse calls no one (a revive within the body's last seconds would otherwise summon).
    if (m_IsDead || BossActions::EnemiesUnderPool() > kSummonCap) return;
    // The cap is checked once, before the whole group: at 9 under the pool two more are still
    // requested, which can make 11, while at 10 none are.
    BossActions::Summon(m_EnemyPrefabs, kSummonCount, GetTransform().Position());
}
