#pragma once
// The knight: charges behind a marker (the sprint) with a running sound, and hurts what it
// runs into once per half second for each thing touched. Its boss copy always charges.
#include <string>

#include "battle/enemies/EnemyActor.h"
#include "engine/audio/AudioSource.h"

class EnemyDNKnightActor : public engine::ComponentT<EnemyDNKnightActor, EnemyActor> {
public:
    void StartUp() override;
    void AttackEnd() override;
    void Dead(Type attackerType) override;
    bool IsSpeicalAttackAvailable() override;
    void AttackCharging(engine::Collider& other) override;

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_RunAudioSource", m_RunAudioSource);
    }

    engine::Ref<engine::AudioSource> m_RunAudioSource;
    std::string m_InstanceID;

private:
    void PlayRunSound();
    void StopRunSound();
};
