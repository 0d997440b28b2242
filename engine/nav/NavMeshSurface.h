#pragma once
// The scene's navigation-mesh source. `BuildNavMesh()` bakes the current map: the ground is the
// bounds of the enabled colliders on the ground layers ("Ground"), or the `m_Center`/`m_Size`
// box when there are none; every enabled collider on an obstacle layer ("Obstacles", "Wall";
// triggers included) is cut out with the agents' radius around it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/Layers.h"

namespace engine {

class NavMeshSurface : public ComponentT<NavMeshSurface> {
public:
    NavMeshSurface();
    // Replaces the navigation mesh; false (old mesh kept, error logged) when nothing is walkable.
    bool BuildNavMesh();
    // What `BuildNavMesh` would bake now (tests, tools).
    NavBuildInput CollectInput() const;
    NavBuildSettings Settings() const;

    void SetGroundLayers(LayerMask mask) { m_GroundLayers = mask; }
    void SetObstacleLayers(LayerMask mask) { m_ObstacleLayers = mask; }
    void SetArea(const glm::vec3& center, const glm::vec3& size) { m_Center = center, m_Size = size; }
    float AgentRadius() const { return m_AgentRadius; }
    void SetAgentRadius(float r) { m_AgentRadius = r < 0 ? 0 : r; }

    template <class V>
    void Fields(V& v) {
        v("m_Center", m_Center);
        v("m_Size", m_Size);
        v("m_AgentRadius", m_AgentRadius);
        v("m_AgentHeight", m_AgentHeight);
        v("m_CellSize", m_CellSize);
    }

private:
    glm::vec3 m_Center{0.f};
    glm::vec3 m_Size{0.f};
    float m_AgentRadius = 0.5f;
    float m_AgentHeight = 2.f;
    float m_CellSize = 0.1f;
    LayerMask m_GroundLayers;
    LayerMask m_ObstacleLayers;
};

}  // namespace engine
