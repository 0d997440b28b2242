/*
 * Turns the scene's colliders and this component's fields into one build request for the
 * navigation system, which makes and owns the mesh. Colliders are read at the moment of the call,
 * so later changes to them need another `BuildNavMesh`.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"

namespace engine {

NavMeshSurface::NavMeshSurface()
    : m_GroundLayers(Layers::GetMask({"Ground"})), m_ObstacleLayers(Layers::GetMask({"Obstacles", "Wall"})) {}

NavBuildSettings NavMeshSurface::Settings() const {
    NavBuildSettings s;
    s.agentRadius = m_AgentRadius;
    s.agentHeight = m_AgentHeight;
    // Zero, negative and NaN sizes all fail the comparison and become 0.01.
    s.cellSize = m_CellSize > 0.01f ? m_CellSize : 0.01f;
    s.cellHeight = s.cellSize;
    s.detailSampleDistance = 6.f * s.cellSize;
    return s;
}

NavBuildInput NavMeshSurface::CollectInput() const {
    NavBuildInput in;
    const float big = std::numeric_limits<float>::max();
    // Inside-out bounds: the first ground point replaces both.
    glm::vec2 lo(big), hi(-big);
    bool ground = false;
    Engine* e = Engine::TryGet();
    if (e)
        for (const ColliderOutline& o : PhysicsSystem::Of(*e).Outlines()) {
            LayerMask bit = Layers::Bit(o.layer);
            // A layer in both masks counts as ground only, because obstacles are tested in the
            // else branch.
            if (m_GroundLayers & bit) {
                ground = true;
                if (o.shape == Collider::Shape::Circle) {
                    lo = glm::min(lo, o.center - glm::vec2(o.radius));
                    hi = glm::max(hi, o.center + glm::vec2(o.radius));
                } else {
                    for (auto& c : o.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
                }
            } else if (m_ObstacleLayers & bit) {
                NavObstacle ob;
                ob.circle = o.shape == Collider::Shape::Circle;
                ob.center = o.center;
                ob.radius = o.radius;
                if (!ob.circle) ob.points.assign(o.corners.begin(), o.corners.end());
                in.obstacles.push_back(std::move(ob));
            }
        }
    if (!ground) {
        // The bounds' second axis is world z: centre (10, 0, 5) and size (4, 0, 6) give lo (8, 2),
        // hi (12, 8).
        lo = {m_Center.x - 0.5f * m_Size.x, m_Center.z - 0.5f * m_Size.z};
        hi = {m_Center.x + 0.5f * m_Size.x, m_Center.z + 0.5f * m_Size.z};
    }
    in.groundMin = lo;
    in.groundMax = hi;
    // Outlines are flat and carry no height, so collider ground lies at 0.
    in.groundY = ground ? 0.f : m_Center.y;
    return in;
}

bool NavMeshSurface::BuildNavMesh() {
    Engine* e = Engine::TryGet();
    if (!e) return false;
    return NavigationSystem::Of(*e).Build(CollectInput(), Settings());
}

}  // namespace engine
