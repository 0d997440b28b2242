/*
 * Overrides hooks of the enemy attack cycle so the wolf's sound, particle plume and hit volume
 * follow its attack. Preparing barks and shows the attack area, the start switches the volume on
 * and tweens it up to kBreathHeight, and the end puts it back at kBreathRest and off, ready to
 * rise again.
 */
#include "battle/enemies/EnemyWolfActor.h"

#include "engine/tween/TransformTweens.h"
#include "foundation/SoundManager.h"

void EnemyWolfActor::StatePrepareAttackAction() {
    EnemyActor::StatePrepareAttackAction();
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("wolf_bark", 3);
    ShowAttackArea();
}

void EnemyWolfActor::AttackStart() {
    Actor::AttackStart();
    if (m_ShowAttackArea) ShowAttackArea();
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEnemyEffect("wolf_fire", 3);
    if (engine::ParticleSystem* breath = m_BreathParticle.Get()) breath->Play();
    if (engine::SceneObject* collider = m_Collider.Get()) {
        collider->SetActive(true);
        glm::vec3 end = collider->GetTransform().LocalPosition();
        end.y = kBreathHeight;
        // A rise still running from an earlier attack would fight the new one over the same
        // position.
        m_Rise.Kill();
        m_Rise = engine::Tweens::MoveLocal(*collider, end, kBreathRise);
    }
}

void EnemyWolfActor::AttackEnd() {
    EnemyActor::AttackEnd();
    if (engine::ParticleSystem* breath = m_BreathParticle.Get()) breath->Stop();
    // Stopped before the reset below, or the tween could lift the volume off its rest height
    // again.
    m_Rise.Kill();
    if (engine::SceneObject* collider = m_Collider.Get()) {
        glm::vec3 rest = collider->GetTransform().LocalPosition();
        rest.y = kBreathRest;
        collider->GetTransform().SetLocalPosition(rest);
        collider->SetActive(false);
    }
}

void EnemyWolfActor::OnRemoved() {
    m_Rise.Kill();
    EnemyActor::OnRemoved();
}
