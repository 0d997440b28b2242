#pragma once
// A boss add-on that calls up enemies when its clip says "Spawn": each hits at a quarter of the
// boss's damage and drops nothing; none while the enemy pool holds ten or more fighters.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class SpawnExtension : public engine::ComponentT<SpawnExtension> {
public:
    static constexpr float kDamageShare = 0.25f;

    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;
    void Spawn();

    template <class V>
    void Fields(V& v) {
        v("m_HitGroundParticle", m_HitGroundParticle);
        v("m_PlayStepSound", m_PlayStepSound);
        v("m_EnemyPrefabs", m_EnemyPrefabs);
        v("m_SpawnCount", m_SpawnCount);
        v("m_MaxSubMinionCount", m_MaxSubMinionCount);
    }

    engine::Ref<engine::SceneObject> m_HitGroundParticle;  // not used
    bool m_PlayStepSound = true;                           // not used
    std::vector<engine::Ref<engine::SceneObject>> m_EnemyPrefabs;
    int m_SpawnCount = 1;
    int m_MaxSubMinionCount = 10;
};
