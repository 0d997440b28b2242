/*
 * Adds a thrown punch and a random choice among four attacks to the first golem's charge. The
 * CastPunch event goes to the second golem's static ThrowPunch, and other events fall through to
 * the first golem. Contact keys use the touched collider's id instead of its owner's name, so two
 * things with the same name get separate windows.
 */
#include "battle/enemies/EnemyGolemBoss3Actor.h"

#include <charconv>

#include "battle/enemies/EnemyGolemBoss2Actor.h"
#include "engine/core/ObjectQueries.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"

void EnemyGolemBoss3Actor::StartUp() {
    EnemyGolemBoss1Actor::StartUp();
    // Set after the base StartUp, so nothing done there can overwrite it.
    m_CollisionDamageGain = 0.5f;
}

bool EnemyGolemBoss3Actor::OnAnimationEvent(const std::string& name, const std::string& argument) {
    if (name == "CastPunch") CastPunch();
    else return EnemyGolemBoss1Actor::OnAnimationEvent(name, argument);
    return true;
}

void EnemyGolemBoss3Actor::PlayAttackAnimation() {
    if (!m_Animator) return;
    m_Animator->SetFloat(SpeedHash(), 0.f);
    switch (engine::Random::Range(0, 4)) {
        case 0: m_Animator->SetTrigger("AttackCastPunch"); break;
        case 1: m_Animator->SetTrigger("Cast"); break;
        case 2: m_Animator->SetTrigger("GroundAttack"); break;
        default:
            // The same fist, this time shown on the ground first.
            ShowAttackArea();
            m_Animator->SetFloat(SpeedHash(), 0.f);
            m_Animator->SetTrigger("GroundAttack");
            break;
    }
}

void EnemyGolemBoss3Actor::CastPunch() { EnemyGolemBoss2Actor::ThrowPunch(*this, m_CastPunchPrefab.Get(), m_CastPunchSoundId); }

void EnemyGolemBoss3Actor::ChargingKey(const engine::Collider& other, std::string& key) const {
    // Room enough for a 64-bit integer, which takes at most 20 characters.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, engine::InstanceId(other));
    key.assign(m_InstanceID).append(digits, written.ptr);
}
