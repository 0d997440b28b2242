/*
 * Previews a bouncing path each time the fighter prepares an attack, then hides it through a
 * delayed call. StatePrepareAttackAction leads to ShowAttackTrajectory, which sets point 0 and
 * lets CalcTrajectoryPoints find the rest with rays against the mask built in StartUp. They share
 * m_TrajRenderer and check it before use, so a fighter without a line just shows no preview.
 */
#include "battle/enemies/EnemyDaggerActor.h"

#include "engine/physics/PhysicsSystem.h"

using namespace engine;

void EnemyDaggerActor::OnCreated() {
    EnemyActor::OnCreated();
    if (LineRenderer* line = m_TrajRenderer.Get()) line->ReservePositions(m_BounceCount + 2);
}

void EnemyDaggerActor::StartUp() {
    EnemyActor::StartUp();
    m_BounceMask = Layers::GetMask({"Wall", "Obstacles"});
}

void EnemyDaggerActor::StatePrepareAttackAction() {
    EnemyActor::StatePrepareAttackAction();
    ShowAttackTrajectory();
}

void EnemyDaggerActor::ShowAttackTrajectory() {
    LineRenderer* line = m_TrajRenderer.Get();
    if (!line) return;
    line->SetEnabled(true);
    const glm::vec3 start = GetTransform().Position() + glm::vec3(0, 0.5f, 0);
    // The start, the first hit and one point per bounce: m_BounceCount 2 gives 4 points, indices 0
    // to 3.
    line->SetPositionCount(m_BounceCount + 2);
    line->SetPosition(0, start);
    CalcTrajectoryPoints(start, GetTransform().Forward(), m_BounceCount);
    Invoke("DisableLineRenderer", kPreviewTime, [this] { DisableLineRenderer(); });
}

void EnemyDaggerActor::CalcTrajectoryPoints(const glm::vec3& start, const glm::vec3& direction, int n) {
    LineRenderer* line = m_TrajRenderer.Get();
    for (glm::vec3 from = start, dir = direction; line && n >= 0; --n) {
        RaycastHit hit;
        if (!Physics::Raycast(from, dir, hit, kRayLength, m_BounceMask)) return;
        const glm::vec3 point(hit.point.x, from.y, hit.point.z);
        // n counts down while the index counts up: with 2 bounces, n = 2, 1, 0 fills points 1, 2,
        // 3.
        line->SetPosition(m_BounceCount - n + 1, point);
        dir = glm::reflect(dir, hit.normal);
        // Off the surface, so the next ray does not find the face it leaves.
        from = point + dir * 1e-3f;
    }
}

void EnemyDaggerActor::DisableLineRenderer() {
    if (LineRenderer* line = m_TrajRenderer.Get()) line->SetEnabled(false);
}

bool EnemyDaggerActor::IsObstacle(const SceneObject& object) {
    static const LayerMask mask = Layers::GetMask({"Obstacles", "Wall"});
    return (Layers::Bit(object.Layer()) & mask) != 0;
}
