#pragma once
// The phantom: from wherever it stands it lays a burning ground hazard under the hero or, after
// a thin marker shows the line, sweeps a beam to the wall.
#include "battle/enemies/EnemyAnywhereBoss.h"

class EnemyPhontomBoss2Actor : public engine::ComponentT<EnemyPhontomBoss2Actor, EnemyAnywhereBoss> {
public:
    // How long the beam burns before it goes dark, and how long it lingers dark.
    static constexpr float kLaserBurn = 3.f;
    static constexpr float kLaserFade = 0.5f;

    bool OnAnimationEvent(const std::string& name, const std::string& argument) override;
    void CastPattern() override;

    void CastGround();
    void CastLaser();
    void ShowAttackRange();
    float GetDestinationDistance() const;

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_CastGroundPrefab", m_CastGroundPrefab);
        v("m_LaserPrefab", m_LaserPrefab);
    }

    engine::Ref<engine::SceneObject> m_CastGroundPrefab;
    engine::Ref<engine::SceneObject> m_LaserPrefab;
};
