#pragma once
// The navigation mesh of the current map and the crowd that walks it (DetourCrowd), updated in
// frame step 5 after tweens and animation, in game time (frozen at time scale 0).
// `Build` replaces the mesh; every enabled agent is put back on the new one where its
// transform stands, and resumes its path.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/nav/NavMeshBuilder.h"

class dtCrowd;

namespace engine {

class Engine;
class NavAgent;

// How the crowd finds and avoids its neighbours. The defaults were measured on a battle map
// with a 60-agent crowd: cheaper than wider settings and with fewer overlaps, because a
// neighbour grid sized for the real agents finds each agent's true neighbours.
struct CrowdSettings {
    float maxAgentRadius = 1.f;        // [world units] sizes the crowd's neighbour grid
    float collisionQueryRange = 2.5f;  // [world units] how far an agent looks for neighbours and walls
    float pathOptimizationRange = 15.f; // [world units] how far ahead a path is straightened (with optimizeVisibility)
    int avoidanceRings = 1;            // [rings] of sampled velocities around the desired one
    bool optimizeVisibility = false;   // straighten the path by ray casts every update
};

class NavigationSystem : public EngineSystem {
public:
    static constexpr int kMaxAgents = 512;     // a full map of enemies, summons and minions
    static constexpr float kMaxAgentRadius = 2.f;  // [world units] the largest radius an agent takes

    NavigationSystem();
    ~NavigationSystem() override;
    int Order() const override { return SystemOrder::Navigation; }
    const char* SystemName() const override { return "Navigation"; }
    void AfterTick() override;
    // A mesh belongs to its scene's map.
    void OnSceneUnloading(Scene& scene) override;

    static NavigationSystem& Of(Engine& engine);

    // Applies to the crowd made with the next mesh, and to every agent's parameters at once.
    void SetCrowdSettings(const CrowdSettings& settings);
    const CrowdSettings& Settings() const { return m_Settings; }

    // Replaces the mesh; false (the old one stays) when nothing walkable came out.
    bool Build(const NavBuildInput& input, const NavBuildSettings& settings = {});
    void Clear();
    const NavMesh* Mesh() const { return m_Mesh.get(); }
    bool HasMesh() const { return m_Mesh != nullptr; }
    // Counts the builds, so a holder can tell its mesh was replaced.
    int Version() const { return m_Version; }

    // Nearest mesh point within `maxDistance` (horizontally; any height near the ground).
    bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& out) const;
    // Detail triangles of the mesh, three corners each, for debug drawing.
    std::vector<glm::vec3> Triangles() const;
    size_t AgentCount() const { return m_Agents.size(); }

    // ---- agents call these ----
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    dtCrowd* Crowd() const { return m_Crowd; }
    void Attach(NavAgent& agent);  // onto the crowd at its transform, when the mesh allows
    void Detach(NavAgent& agent);
    bool RequestTarget(NavAgent& agent);
    void ApplyParams(NavAgent& agent);

private:
    CrowdSettings m_Settings;
    void CreateCrowd();
    void YieldByPriority();

    std::unique_ptr<NavMesh> m_Mesh;
    dtCrowd* m_Crowd = nullptr;
    std::vector<NavAgent*> m_Agents;  // every active agent, on the mesh or not
    std::vector<NavAgent*> m_TickAgents;  // AfterTick's copy of m_Agents, its room kept
    std::vector<NavAgent*> m_ByIndex; // crowd index -> agent
    int m_Version = 0;
};

}  // namespace engine
