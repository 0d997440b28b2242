#pragma once
// The shadow: from wherever it stands it marks the hero's spot and drops a meteor there a
// moment later, or throws a fan of shots.
#include "battle/enemies/EnemyAnywhereBoss.h"

class EnemyShadowBoss3Actor : public engine::ComponentT<EnemyShadowBoss3Actor, EnemyAnywhereBoss> {
public:
    // Between the marker on the hero's spot and the meteor on it.
    static constexpr float kMeteorDelay = 0.7f;

    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;
    void CastPattern() override;
    void CastMeteo();
    void CastSpread();

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_SpreadPrefab", m_SpreadPrefab);
        v("m_MeteoPrefab", m_MeteoPrefab);
        v("m_MeteoRange", m_MeteoRange);
    }

    engine::Ref<engine::SceneObject> m_SpreadPrefab;  // the spread flies the boss's own shot
    engine::Ref<engine::SceneObject> m_MeteoPrefab;
    engine::Ref<engine::SceneObject> m_MeteoRange;
};
