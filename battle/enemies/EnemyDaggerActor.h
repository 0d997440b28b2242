#pragma once
// The dagger thrower: before each throw a line previews the blade's path with its bounces off
// walls and obstacles, and goes again after a second.
#include "battle/enemies/EnemyActor.h"
#include "engine/fx/LineRenderer.h"

class EnemyDaggerActor : public engine::ComponentT<EnemyDaggerActor, EnemyActor> {
public:
    static constexpr float kPreviewTime = 1.f;
    static constexpr float kRayLength = 300.f;

    // The preview line gets room for its points when the thrower is made, not at its first throw.
    void OnCreated() override;
    void StartUp() override;
    void StatePrepareAttackAction() override;
    void ShowAttackTrajectory();
    // Fills the points after `start`: each hit of a ray along `direction`, then on from there
    // mirrored, `n` more times; stops at the first miss (later points keep where they were).
    void CalcTrajectoryPoints(const glm::vec3& start, const glm::vec3& direction, int n);
    void DisableLineRenderer();
    static bool IsObstacle(const engine::SceneObject& object);

    template <class V>
    void Fields(V& v) {
        EnemyActor::Fields(v);
        v("m_IsExUnit", m_IsExUnit);
        v("m_TrajRenderer", m_TrajRenderer);
        v("m_BounceCount", m_BounceCount);
    }

    bool m_IsExUnit = false;
    engine::Ref<engine::LineRenderer> m_TrajRenderer;
    int m_BounceCount = 0;
    engine::LayerMask m_BounceMask = 0;
};
