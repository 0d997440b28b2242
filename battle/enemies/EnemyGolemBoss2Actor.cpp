/*
 * Picks one of two attack animations at even odds, and throws a punch when an animation sends the
 * CastPunch event. The trigger only starts the animation; the shot is built at the event, from the
 * ActorInfo the boss has at that moment. ThrowPunch is static and takes the boss as an argument,
 * so another kind can use it with its own prefab and sound.
 */
#include "battle/enemies/EnemyGolemBoss2Actor.h"

#include "battle/combat/CastBuilder.h"
#include "foundation/SoundManager.h"
#include "foundation/Utility.h"

bool EnemyGolemBoss2Actor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    if (name == "CastPunch") CastPunch();
    else return EnemyActor::OnAnimationEvent(name, argument);
    return true;
}

void EnemyGolemBoss2Actor::PlayAttackAnimation() {
    if (!m_Animator) return;
    m_Animator->SetFloat(SpeedHash(), 0.f);
    m_Animator->SetTrigger(Utility::CheckProbability(0.5f) ? "AttackCastPunch" : "Attack");
}

void EnemyGolemBoss2Actor::CastPunch() { ThrowPunch(*this, m_CastPunchPrefab.Get(), m_CastPunchSoundId); }

void EnemyGolemBoss2Actor::ThrowPunch(Actor& boss, engine::SceneObject* prefab, const std::string& soundId) {
    // Without a builder there is no shot, but the sound below still plays.
    if (CastBuilder* builder = boss.castBuilder()) {
        const ActorInfo& info = boss.GetInfo();
        builder->SetMultipleCount(0)
            .SetProjectile(prefab)
            .SetSpawnTransform(boss.m_FirePoint.Get())
            .SetDamage(info.Damage)
            .SetCritical(info.CriticalProb, info.CriticalDamageRate)
            .SetCasterType(Actor::Type::ENEMY);
        builder->Build();
    }
    if (!soundId.empty())
        if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect(soundId, 3);
}
