/*
 * Sets up the knight's special attack by whether it is a boss, and ties a running sound to the
 * sprint's start and end and to the knight's death. The boss flag also decides how an attack
 * finishes and whether the knight gets its own id for contact checks.
 */
#include "battle/enemies/EnemyDNKnightActor.h"

#include "battle/actors/PlayerActor.h"
#include "battle/actors/SprintAttack.h"
#include "battle/enemies/EnemyKindParts.h"
#include "engine/core/ObjectQueries.h"
#include "foundation/SoundManager.h"

void EnemyDNKnightActor::StartUp() {
    EnemyActor::StartUp();
    AISpecialAttack* sa = SpecialAttack();
    if (m_IsBoss) {
        if (sa) {
            sa->SetProbability(1.f);
            sa->SetRetryInterval(0.1f);
        }
        // Each boss knight keeps its own contact windows.
        m_InstanceID = engine::InstanceIdText(*this);
    } else if (sa) {
        sa->SetProbability(0.5f);
        sa->SetRetryInterval(0.1f);
    }
    // The cast gives null when there is no special attack or it is of another kind, and then no
    // sound is hooked up.
    if (auto* sprint = dynamic_cast<SprintAttack*>(sa)) {
        engine::Ref<EnemyDNKnightActor> self(this);
        sprint->attackStartCallback = [self] {
            if (EnemyDNKnightActor* k = self.Get()) k->PlayRunSound();
        };
        sprint->attackEndCallback = [self] {
            if (EnemyDNKnightActor* k = self.Get()) k->StopRunSound();
        };
    }
}

void EnemyDNKnightActor::PlayRunSound() {
    engine::AudioSource* run = m_RunAudioSource.Get();
    if (!run) return;
    // As loud as the enemy channel, which the sound switch silences.
    SoundManager* sm = SoundManager::Instance();
    engine::AudioSource* channel = sm ? sm->m_EnemySoundSource.Get() : nullptr;
    // Without a manager or channel the volume becomes 0, so the clip plays unheard.
    run->SetVolume(channel ? channel->Volume() : 0.f);
    run->Play();
}

void EnemyDNKnightActor::StopRunSound() {
    if (engine::AudioSource* run = m_RunAudioSource.Get()) run->Stop();
}

void EnemyDNKnightActor::Dead(Type attackerType) {
    // A knight felled mid-charge falls silent with it, not when its body is cleared away.
    if (!m_IsDead) StopRunSound();
    EnemyActor::Dead(attackerType);
}

bool EnemyDNKnightActor::IsSpeicalAttackAvailable() {
    if (m_State == State::MOVING || m_State == State::ATTACK || m_State == State::SKILL) return false;
    return SpecialAttack() && !m_IsDead;
}

void EnemyDNKnightActor::AttackEnd() {
    if (!m_IsBoss) {
        EnemyActor::AttackEnd();
        return;
    }
    // A boss skips the base AttackEnd, so a change made there does not reach it. The hero's
    // m_Damagable is switched back on here, but only if the hero is still the target when the
    // attack ends.
    SetState(State::IDLE);
    if (auto* hero = dynamic_cast<PlayerActor*>(m_Target.Get())) hero->m_Damagable = true;
}

void EnemyDNKnightActor::AttackCharging(engine::Collider& other) { EnemyKindParts::ChargePerPair(*this, m_InstanceID, other); }
