#pragma once
// The bandit chief: charges behind its marker with a running sound that lasts the charge, calls
// up helpers as each charge ends (its spawn add-on), and looks for a charge only while standing
// (walking, attacking, charging or dead hold it back; an obstacle it stands in does not).
#include <string>

#include "battle/enemies/EnemyActor.h"
#include "engine/audio/AudioSource.h"

class EnemyBanditBoss2Actor : public engine::ComponentT<EnemyBanditBoss2Actor, EnemyActor> {
public:
    void StartUp() override;
    bool IsSpeicalAttackAvailable() override;
    void AttackCharging(engine::Collider& other) override;

    void PlayRunSound();
    void StopRunSound();

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_RunAudioSource", m_RunAudioSource);
    }

    engine::Ref<engine::AudioSource> m_RunAudioSource;
    std::string m_InstanceID;
};
