/*
 * Ties a running sound to the sprint attack through two callbacks set at start-up, bars special
 * attacks by state, and throttles contact damage per pair with an id that start-up must have
 * filled.
 */
#include "battle/enemies/EnemyBanditBoss2Actor.h"

#include "battle/actors/SprintAttack.h"
#include "engine/core/ObjectQueries.h"
#include "engine/physics/Collider.h"
#include "foundation/SoundManager.h"

using namespace engine;

void EnemyBanditBoss2Actor::StartUp() {
    EnemyActor::StartUp();
    m_InstanceID = InstanceIdText(Owner());
    if (auto* sprint = dynamic_cast<SprintAttack*>(SpecialAttack())) {
        // The callbacks capture a Ref instead of `this` and test it on each call, so they do
        // nothing once it yields null.
        Ref<EnemyBanditBoss2Actor> self(this);
        sprint->attackStartCallback = [self] {
            if (EnemyBanditBoss2Actor* me = self.Get()) me->PlayRunSound();
        };
        sprint->attackEndCallback = [self] {
            if (EnemyBanditBoss2Actor* me = self.Get()) me->StopRunSound();
        };
    }
}

void EnemyBanditBoss2Actor::PlayRunSound() {
    AudioSource* run = m_RunAudioSource.Get();
    if (!run) return;
    // The enemies' channel sets the loudness, so the sound setting silences it too.
    SoundManager* sm = SoundManager::Instance();
    // Without a manager or channel the source keeps the volume it already has.
    if (sm && sm->m_EnemySoundSource) run->SetVolume(sm->m_EnemySoundSource->Volume());
    run->Play();
}

void EnemyBanditBoss2Actor::StopRunSound() {
    if (AudioSource* run = m_RunAudioSource.Get()) run->Stop();
}

bool EnemyBanditBoss2Actor::IsSpeicalAttackAvailable() {
    if (m_State == State::MOVING || m_State == State::ATTACK || m_State == State::SKILL) return false;
    return SpecialAttack() && !m_IsDead;
}

// Two targets with the same name share one window, since the key is this id plus the name.
void EnemyBanditBoss2Actor::AttackCharging(Collider& other) { ChargeThrottled(m_InstanceID + other.Owner().Name(), other); }
