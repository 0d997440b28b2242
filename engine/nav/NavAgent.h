#pragma once
// A walker on the navigation mesh, moved by the crowd in frame step 5 (game time: nothing moves
// at time scale 0). What it adds over a Detour crowd agent:
// - arrival: within `stoppingDistance` of the end of its path (and never further than 0.05
//   when that is 0) the agent stops and its path ends: `hasPath` false, `remainingDistance` 0;
// - `isStopped` keeps the path and brakes to a standstill; clearing it walks on;
// - `remainingDistance` along the path (0 with no path; the straight distance while the path
//   is still being searched);
// - `avoidancePriority` 0..99, lower wins: a weaker agent steers away harder and, where two
//   overlap, is the one pushed out of the way;
// - a transform moved from outside moves the agent with it (a jump of more than `kWarpDistance`
//   is a warp); `updatePosition` off leaves the transform alone, so its owner moves it by
//   `desiredVelocity` itself and the agent follows the transform;
// - disabling removes it from the crowd; enabling puts it back where its transform stands and
//   resumes the path; a rebuilt mesh re-attaches every agent the same way.
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class NavigationSystem;

class NavAgent : public ComponentT<NavAgent> {
public:
    static constexpr float kWarpDistance = 2.f;
    static constexpr float kArriveDistance = 0.05f;

    NavAgent() = default;
    NavAgent(const NavAgent& o);
    ~NavAgent() override;

    // ---- path ----
    // False (and nothing changes) when the agent is not on a mesh or no mesh point lies near.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return m_Destination; }
    void ResetPath();
    bool hasPath() const { return m_HasPath; }
    bool pathPending() const;
    // Corners from the agent to the end of its path (empty without one).
    std::vector<glm::vec3> path() const;
    float remainingDistance() const;
    // remainingDistance() <= distance, without walking the corridor where a lower bound of the
    // rest already says no.
    bool RemainingAtMost(float distance) const;
    bool isStopped() const { return m_IsStopped; }
    void SetIsStopped(bool stopped);
    // Puts the agent (and its transform) on the mesh at `position`; the path ends.
    bool Warp(const glm::vec3& position);

    // ---- state ----
    bool isOnNavMesh() const { return m_CrowdIndex >= 0; }
    glm::vec3 desiredVelocity() const;
    glm::vec3 velocity() const;

    // ---- tuning ----
    float speed() const { return m_Speed; }
    void SetSpeed(float v);
    float acceleration() const { return m_Acceleration; }
    void SetAcceleration(float v);
    float stoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float v) { m_StoppingDistance = v < 0 ? 0 : v; }
    float radius() const { return m_Radius; }
    void SetRadius(float v);
    int avoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int p);
    bool updateRotation() const { return m_UpdateRotation; }
    void SetUpdateRotation(bool v) { m_UpdateRotation = v; }
    bool updatePosition() const { return m_UpdatePosition; }
    void SetUpdatePosition(bool v) { m_UpdatePosition = v; }

    void OnActivated() override;
    void OnDeactivated() override;

    template <class V>
    void Fields(V& v) {
        v("m_Speed", m_Speed);
        v("m_Acceleration", m_Acceleration);
        v("m_AngularSpeed", m_AngularSpeed);
        v("m_StoppingDistance", m_StoppingDistance);
        v("m_Radius", m_Radius);
        v("m_Height", m_Height);
        v("m_AvoidancePriority", m_AvoidancePriority);
        v("m_UpdateRotation", m_UpdateRotation);
        v("m_UpdatePosition", m_UpdatePosition);
    }

private:
    friend class NavigationSystem;
    static constexpr int kMaxCorners = 64;
    // Corners of the path into `points` (x, y, z each), at most `maxPoints`; returns how many.
    int StraightPath(float* points, int maxPoints) const;
    float m_Speed = 3.5f;
    float m_Acceleration = 8.f;
    float m_AngularSpeed = 360.f;  // degrees per second, when it turns its object
    float m_StoppingDistance = 0.f;
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    int m_AvoidancePriority = 50;
    bool m_UpdateRotation = true;
    bool m_UpdatePosition = true;

    // Live state.
    NavigationSystem* m_System = nullptr;
    int m_CrowdIndex = -1;
    bool m_HasPath = false;
    bool m_IsStopped = false;
    bool m_ParamsDirty = true;
    glm::vec3 m_Destination{0.f};
    glm::vec3 m_LastWritten{0.f};
    // remainingDistance is measured once per crowd update: the agent's corridor only changes in
    // the update, a new target, a warp or a re-attach, and each of those clears this.
    mutable bool m_RemainingValid = false;
    mutable float m_Remaining = 0.f;
    // The most it turns in one update, kept while the angular speed and frame time stay.
    struct TurnStep {
        float degrees = -1.f;
        float cos = 1.f, sin = 0.f;
    };
    TurnStep m_Turn;
    const TurnStep& TurnFor(float dt);
};

}  // namespace engine
