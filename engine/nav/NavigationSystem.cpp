/*
 * Keeps agents' transforms and a Detour crowd in step on one navigation mesh. An agent registers
 * when activated and is attached to the crowd if the mesh is near enough; its crowd index is -1
 * whenever it is off. Each tick first carries outside transform moves into the crowd, then updates
 * the crowd, lets weaker agents yield, and writes positions and facing back before testing for
 * arrival. Destination and path flag live on the agent, so they outlast a detach and are requested
 * again on the next attach. Crowd and mesh are created and dropped together, so a crowd implies a
 * mesh.
 */
#include "engine/nav/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Attaching, target requests and warps share this search reach, so they accept the same distance
// from the mesh.
const glm::vec3 kPlaceExtents(2.f, 4.f, 2.f);

// True while the path search is still running; a failed, missing or valid target is not pending.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Height is left out because a transform keeps its own y, which may differ from the mesh's.
float Dist2D(const glm::vec3& a, const float* b) {
    float dx = a.x - b[0], dz = a.z - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The yaw that turns +z to the unit ground direction `dir` (x, z), from half-angle formulas:
// no trigonometry for an agent that turns every frame. The branch keeps precision when the
// direction points away from +z.
glm::quat YawTowards(glm::vec2 dir) {
    // With dir = (sin yaw, cos yaw), w is the cosine of half the yaw. For dir (1, 0), w and y both
    // come to 0.707, a quarter turn.
    if (dir.y > -0.5f) {
        const float w = std::sqrt(0.5f * (1.f + dir.y));
        return {w, 0.f, dir.x / (2.f * w), 0.f};
    }
    // Here y is at least 0.866 in size, so the division stays well away from zero. Giving y the
    // sign of dir.x keeps w from going negative; dir (0, -1) yields y = 1, w = 0, a half turn.
    const float y = std::copysign(std::sqrt(0.5f * (1.f - dir.y)), dir.x);
    return {dir.x / (2.f * y), 0.f, y, 0.f};
}

}  // namespace

// ---------------------------------------------------------------- system

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    // Agents may outlive the system. Clearing their back pointer keeps their destructors from
    // calling Unregister on a dead object.
    for (NavAgent* a : m_Agents) {
        a->m_CrowdIndex = -1;
        a->m_System = nullptr;
    }
    dtFreeCrowd(m_Crowd);
}

NavigationSystem& NavigationSystem::Of(Engine& engine) {
    return engine.EnsureSystem<NavigationSystem>();
}

// Needs `m_Mesh` in place, and all agents detached, because the index table starts empty again.
void NavigationSystem::CreateCrowd() {
    m_Crowd = dtAllocCrowd();
    m_Crowd->init(kMaxAgents, m_Settings.maxAgentRadius, m_Mesh->Mesh());
    // One cheap avoidance set for everyone: a small map with many walkers.
    dtObstacleAvoidanceParams p;
    // Starts from the values the crowd's init put in slot 0 and changes only the fields below.
    // ApplyParams points every agent at this slot.
    std::memcpy(&p, m_Crowd->getObstacleAvoidanceParams(0), sizeof(p));
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = static_cast<unsigned char>(std::clamp(m_Settings.avoidanceRings, 1, 4));
    p.adaptiveDepth = 1;
    m_Crowd->setObstacleAvoidanceParams(0, &p);
    m_ByIndex.assign(kMaxAgents, nullptr);
}

bool NavigationSystem::Build(const NavBuildInput& input, const NavBuildSettings& settings) {
    // The new mesh is finished before anything old is touched, so a failed build leaves crowd,
    // agents and version as they were.
    std::string error;
    auto mesh = BuildNavMesh(input, settings, &error);
    if (!mesh) {
        Log::Error("NavigationSystem - navigation mesh build failed: {0}", error);
        return false;
    }
    // Indices belong to the old crowd. An agent that kept one would be skipped by Attach and would
    // point into the new crowd at a slot it does not own.
    for (NavAgent* a : m_Agents) Detach(*a);
    // The crowd was initialised with the old mesh, so it goes before that mesh is replaced.
    dtFreeCrowd(m_Crowd);
    m_Crowd = nullptr;
    m_Mesh = std::move(mesh);
    CreateCrowd();
    ++m_Version;
    // Re-attach in registration order, each where its transform stands now.
    std::vector<NavAgent*> agents = m_Agents;
    for (NavAgent* a : agents) Attach(*a);
    return true;
}

void NavigationSystem::OnSceneUnloading(Scene&) { Clear(); }

void NavigationSystem::Clear() {
    // Agents stay registered with their destinations, so the next Build can attach them and resume
    // their paths.
    for (NavAgent* a : m_Agents) Detach(*a);
    dtFreeCrowd(m_Crowd);
    m_Crowd = nullptr;
    m_Mesh.reset();
    // Clearing changes the version too, so a holder comparing numbers notices that its mesh is
    // gone.
    ++m_Version;
}

bool NavigationSystem::SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& out) const {
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!m_Mesh || !(maxDistance >= 0)) return false;
    glm::vec3 found;
    if (!m_Mesh->FindNearest(position, {maxDistance, 4.f + maxDistance, maxDistance}, found)) return false;
    float dx = found.x - position.x, dz = found.z - position.z;
    // The search area is a box, whose corners reach further than the radius. With maxDistance 2, a
    // hit offset by (1.9, 1.9) is about 2.69 away and is refused. `out` is written only on
    // success.
    if (dx * dx + dz * dz > maxDistance * maxDistance) return false;
    out = found;
    return true;
}

std::vector<glm::vec3> NavigationSystem::Triangles() const { return m_Mesh ? m_Mesh->Triangles() : std::vector<glm::vec3>{}; }

void NavigationSystem::Register(NavAgent& agent) {
    // Registering twice is harmless: the list takes an agent once, and Attach returns early for
    // one already in the crowd.
    if (std::find(m_Agents.begin(), m_Agents.end(), &agent) == m_Agents.end()) m_Agents.push_back(&agent);
    agent.m_System = this;
    Attach(agent);
}

void NavigationSystem::Unregister(NavAgent& agent) {
    Detach(agent);
    std::erase(m_Agents, &agent);
    agent.m_System = nullptr;
}

void NavigationSystem::Attach(NavAgent& agent) {
    // An agent with an index is left where it is; to place it afresh, call Detach first.
    if (!m_Crowd || agent.m_CrowdIndex >= 0) return;
    Transform& t = agent.GetTransform();
    glm::vec3 pos = t.Position();
    glm::vec3 onMesh;
    if (!m_Mesh->FindNearest(pos, kPlaceExtents, onMesh)) return;  // off the mesh: isOnNavMesh stays false
    // Enough to add the agent; ApplyParams writes the full set once the index is known.
    dtCrowdAgentParams params{};
    params.radius = agent.m_Radius;
    params.height = agent.m_Height;
    int idx = m_Crowd->addAgent(&onMesh.x, &params);
    if (idx < 0) {
        Log::Warning("NavigationSystem - the crowd is full; {0} stays off the mesh", agent.Name());
        return;
    }
    agent.m_CrowdIndex = idx;
    m_ByIndex[idx] = &agent;
    ApplyParams(agent);
    // Only x and z snap to the mesh; the transform keeps its own height.
    if (agent.m_UpdatePosition) t.SetPosition({onMesh.x, pos.y, onMesh.z});
    // Recorded after the snap, otherwise the next tick would take the snap for a move from
    // outside.
    agent.m_LastWritten = t.Position();
    agent.m_RemainingValid = false;
    // A path kept through Detach is requested again here, and given up if its destination has no
    // mesh nearby.
    if (agent.m_HasPath && !RequestTarget(agent)) agent.m_HasPath = false;
}

void NavigationSystem::Detach(NavAgent& agent) {
    // `m_HasPath` is deliberately left alone: Attach uses it to resume. A caller that wants the
    // path gone clears it first, as Warp does.
    if (agent.m_CrowdIndex < 0) return;
    if (m_Crowd) m_Crowd->removeAgent(agent.m_CrowdIndex);
    if (agent.m_CrowdIndex < static_cast<int>(m_ByIndex.size())) m_ByIndex[agent.m_CrowdIndex] = nullptr;
    agent.m_CrowdIndex = -1;
}

bool NavigationSystem::RequestTarget(NavAgent& agent) {
    if (!m_Crowd || agent.m_CrowdIndex < 0) return false;
    glm::vec3 onMesh;
    dtPolyRef ref = 0;
    // Only the request uses the snapped point. `m_Destination` keeps the position asked for, so a
    // new mesh snaps it afresh.
    if (!m_Mesh->FindNearest(agent.m_Destination, kPlaceExtents, onMesh, &ref)) return false;
    agent.m_RemainingValid = false;
    return m_Crowd->requestMoveTarget(agent.m_CrowdIndex, ref, &onMesh.x);
}

void NavigationSystem::SetCrowdSettings(const CrowdSettings& settings) {
    // `maxAgentRadius` and `avoidanceRings` are read in CreateCrowd alone and so wait for the next
    // mesh; the loop below passes on the rest.
    m_Settings = settings;
    for (NavAgent* a : m_Agents) ApplyParams(*a);
}

void NavigationSystem::ApplyParams(NavAgent& agent) {
    // Off the crowd there is nothing to update; Attach calls this again, so no change is lost.
    if (!m_Crowd || agent.m_CrowdIndex < 0) return;
    dtCrowdAgentParams p{};
    p.radius = agent.m_Radius;
    p.height = agent.m_Height;
    p.maxAcceleration = agent.m_Acceleration;
    // Stopped: the path stays, the agent brakes to a standstill.
    p.maxSpeed = agent.m_IsStopped ? 0.f : agent.m_Speed;
    p.collisionQueryRange = m_Settings.collisionQueryRange;
    p.pathOptimizationRange = m_Settings.pathOptimizationRange;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    if (m_Settings.optimizeVisibility) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    // Both zeros are slots: the avoidance set tuned in CreateCrowd, and the filter that AfterTick
    // and YieldByPriority also use.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    // Priority 0 hardly makes way, 99 makes way the most.
    p.separationWeight = 0.5f + 2.5f * static_cast<float>(agent.m_AvoidancePriority) / 99.f;
    p.userData = &agent;
    m_Crowd->updateAgentParameters(agent.m_CrowdIndex, &p);
    agent.m_ParamsDirty = false;
}

void NavigationSystem::YieldByPriority() {
    // DetourCrowd pushes overlapping agents apart evenly; the weaker one (higher number) is
    // moved the rest of the way, so the stronger keeps its line. Agents of one priority all
    // make way alike: nothing to do.
    if (std::all_of(m_Agents.begin(), m_Agents.end(),
                    [&](const NavAgent* a) { return a->m_AvoidancePriority == m_Agents.front()->m_AvoidancePriority; }))
        return;
    dtNavMeshQuery* q = m_Mesh->Query();
    const dtQueryFilter* filter = m_Crowd->getFilter(0);
    for (int i = 0; i < static_cast<int>(m_ByIndex.size()); ++i) {
        NavAgent* a = m_ByIndex[i];
        if (!a) continue;
        dtCrowdAgent* ag = m_Crowd->getEditableAgent(i);
        for (int n = 0; n < ag->nneis; ++n) {
            int j = ag->neis[n].idx;
            NavAgent* b = j >= 0 && j < static_cast<int>(m_ByIndex.size()) ? m_ByIndex[j] : nullptr;
            // A pair is handled from its lower index only, so one overlap is not corrected twice.
            if (!b || j < i || a->m_AvoidancePriority == b->m_AvoidancePriority) continue;
            dtCrowdAgent* bg = m_Crowd->getEditableAgent(j);
            bool aLoses = a->m_AvoidancePriority > b->m_AvoidancePriority;
            dtCrowdAgent* loser = aLoses ? ag : bg;
            dtCrowdAgent* winner = aLoses ? bg : ag;
            float dx = loser->npos[0] - winner->npos[0], dz = loser->npos[2] - winner->npos[2];
            float d = std::sqrt(dx * dx + dz * dz);
            // Overlap depth: radii 0.5 and 0.5 at distance 0.8 give 0.2, and moving the loser by
            // that much leaves the two just touching.
            float pen = loser->params.radius + winner->params.radius - d;
            if (pen <= 0) continue;
            // Nearly coincident agents have no usable direction, so the loser goes along +x. `pen`
            // is already computed and unaffected by the substitute d.
            if (d < 1e-4f) dx = 1.f, dz = 0.f, d = 1.f;
            float target[3] = {loser->npos[0] + dx / d * pen, loser->npos[1], loser->npos[2] + dz / d * pen};
            // Moving through the corridor keeps the loser on the mesh, where it may stop short of
            // the target. The position is therefore read back, so that npos and corridor agree.
            loser->corridor.movePosition(target, q, filter);
            dtVcopy(loser->npos, loser->corridor.getPos());
        }
    }
}

void NavigationSystem::AfterTick() {
    float dt = Time::deltaTime();
    if (!m_Crowd || dt <= 0) return;  // frozen at time scale 0
    dtNavMeshQuery* q = m_Mesh->Query();
    const dtQueryFilter* filter = m_Crowd->getFilter(0);

    // Transforms moved from outside take their agents along. (A copy of the list, in a
    // buffer kept from frame to frame.)
    std::vector<NavAgent*>& agents = m_TickAgents;
    // Iterating the copy leaves both loops unaffected if the registered list changes meanwhile.
    agents.assign(m_Agents.begin(), m_Agents.end());
    for (NavAgent* a : agents) {
        if (a->m_CrowdIndex < 0) continue;
        // Setters only mark the agent; applying here, before the update, makes their values count
        // in this tick.
        if (a->m_ParamsDirty) ApplyParams(*a);
        dtCrowdAgent* ag = m_Crowd->getEditableAgent(a->m_CrowdIndex);
        glm::vec3 p = a->GetTransform().Position();
        // With `m_UpdatePosition` off the transform leads and the agent is drawn to it every tick.
        // Otherwise only a difference from the last written position counts as an outside move.
        bool moved = !a->m_UpdatePosition || Dist2D(p, &a->m_LastWritten.x) > 1e-4f;
        if (!moved) continue;
        float d = Dist2D(p, ag->npos);
        if (d > NavAgent::kWarpDistance) {
            // Too far to slide along the corridor: the agent is placed anew and its path requested
            // again. If no mesh is near, its index stays -1 and the second loop skips it.
            Detach(*a);
            Attach(*a);
        } else if (d > 1e-5f) {
            // Takes the agent's own mesh height, since the transform's y need not match it.
            float target[3] = {p.x, ag->npos[1], p.z};
            ag->corridor.movePosition(target, q, filter);
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
    }

    m_Crowd->update(dt, nullptr);
    // Has to come before the transforms are written, so the corrected positions are the ones shown
    // this frame.
    YieldByPriority();

    for (NavAgent* a : agents) {
        if (a->m_CrowdIndex < 0) continue;
        dtCrowdAgent* ag = m_Crowd->getEditableAgent(a->m_CrowdIndex);
        Transform& t = a->GetTransform();
        if (a->m_UpdatePosition) {
            glm::vec3 p = t.Position();
            t.SetPosition({ag->npos[0], p.y, ag->npos[2]});
            a->m_LastWritten = t.Position();
        }
        const float vx = ag->vel[0], vz = ag->vel[2], speed2 = vx * vx + vz * vz;
        // Below 0.1 units per second the direction means little, so the agent keeps its facing.
        if (a->m_UpdateRotation && speed2 > 0.01f) {
            // Face the walk, turning at most the agent's angular speed (the shorter way round).
            const glm::vec3 f = t.Forward();
            glm::vec2 face(f.x, f.z);
            const float face2 = glm::dot(face, face);
            // A forward vector pointing straight up or down has no ground direction; +z stands in
            // and avoids dividing by zero.
            face = face2 > 1e-12f ? face / std::sqrt(face2) : glm::vec2(0.f, 1.f);
            const glm::vec2 want = glm::vec2(vx, vz) / std::sqrt(speed2);
            const NavAgent::TurnStep& turn = a->TurnFor(dt);
            glm::vec2 dir = want;
            // The dot product is the cosine of the angle still to turn. At 120 degrees per second
            // and a 0.05 s tick the step is 6 degrees: anything nearer snaps to `want`, anything
            // wider turns by 6.
            if (glm::dot(face, want) < turn.cos) {
                // The sign picks the shorter side. Facing (0, 1) and wanting (1, 0) gives +1, so
                // dir becomes (sin, cos), turned towards +x. An exact reversal gives 0 and takes
                // the positive side.
                const float s = want.x * face.y - want.y * face.x >= 0.f ? turn.sin : -turn.sin;
                dir = {face.x * turn.cos + face.y * s, face.y * turn.cos - face.x * s};
            }
            t.SetRotation(YawTowards(dir));
        }
        // The agent has moved, so the cached distance no longer holds.
        a->m_RemainingValid = false;
        if (!a->m_HasPath) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
            a->m_HasPath = false;
            continue;
        }
        // A stopped agent cannot arrive, so its path is still there when it is released.
        if (a->m_IsStopped || ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        // The lower limit lets an agent with stopping distance 0 arrive without hitting the point
        // exactly.
        if (a->RemainingAtMost(std::max(a->m_StoppingDistance, NavAgent::kArriveDistance))) {
            // Arrived: the path ends and the agent stands.
            m_Crowd->resetMoveTarget(a->m_CrowdIndex);
            // Resetting the target does not remove the current velocity; without these lines the
            // agent would coast on while braking.
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
            a->m_HasPath = false;
            a->m_RemainingValid = false;
        }
    }
}

// ---------------------------------------------------------------- agent

NavAgent::NavAgent(const NavAgent& o)
    : ComponentT(o),
      m_Speed(o.m_Speed),
      m_Acceleration(o.m_Acceleration),
      m_AngularSpeed(o.m_AngularSpeed),
      m_StoppingDistance(o.m_StoppingDistance),
      m_Radius(o.m_Radius),
      m_Height(o.m_Height),
      m_AvoidancePriority(o.m_AvoidancePriority),
      m_UpdateRotation(o.m_UpdateRotation),
      m_UpdatePosition(o.m_UpdatePosition) {}

NavAgent::~NavAgent() {
    if (m_System) m_System->Unregister(*this);
}

void NavAgent::OnActivated() {
    // Without an engine the agent stays unregistered, and its other methods treat it as off the
    // mesh.
    if (Engine* e = Engine::TryGet()) NavigationSystem::Of(*e).Register(*this);
}

void NavAgent::OnDeactivated() {
    // The path flag survives this, so an agent activated again asks for its old destination.
    if (m_System) m_System->Unregister(*this);
}

const NavAgent::TurnStep& NavAgent::TurnFor(float dt) {
    // Half a turn is the most a step can need, and the cosine test in AfterTick works only up to
    // 180 degrees.
    const float degrees = std::clamp(m_AngularSpeed * dt, 0.f, 180.f);
    // The exact comparison is intended: sine and cosine are recomputed only when the tick length
    // or angular speed changes the step.
    if (degrees != m_Turn.degrees) {
        m_Turn.degrees = degrees;
        m_Turn.cos = std::cos(glm::radians(degrees));
        m_Turn.sin = std::sin(glm::radians(degrees));
    }
    return m_Turn;
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    if (!m_System || m_CrowdIndex < 0) {
        Log::Warning("NavAgent - {0} is not on a navigation mesh; SetDestination ignored", Name());
        return false;
    }
    glm::vec3 prev = m_Destination;
    bool hadPath = m_HasPath;
    // Must be set before the request, which reads the destination from the agent. On failure the
    // old value returns and the former path goes on.
    m_Destination = target;
    if (!m_System->RequestTarget(*this)) {
        m_Destination = prev;
        m_HasPath = hadPath;
        return false;
    }
    m_HasPath = true;
    m_RemainingValid = false;
    return true;
}

void NavAgent::ResetPath() {
    m_HasPath = false;
    m_RemainingValid = false;
    // Velocity is not zeroed here, unlike on arrival, so a walking agent brakes instead of halting
    // at once.
    if (m_System && m_System->Crowd() && m_CrowdIndex >= 0) m_System->Crowd()->resetMoveTarget(m_CrowdIndex);
}

bool NavAgent::pathPending() const {
    if (!m_HasPath || !m_System || m_CrowdIndex < 0) return false;
    return Pending(m_System->Crowd()->getAgent(m_CrowdIndex)->targetState);
}

// `points` needs room for three floats per point. Returns 0 when there is no path or the search is
// still running, as the corridor does not yet lead to the new target.
int NavAgent::StraightPath(float* points, int maxPoints) const {
    if (!m_HasPath || !m_System || m_CrowdIndex < 0) return 0;
    const dtCrowdAgent* ag = m_System->Crowd()->getAgent(m_CrowdIndex);
    if (Pending(ag->targetState)) return 0;
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() == 0) return 0;
    int n = 0;
    m_System->Mesh()->Query()->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), points, nullptr,
                                                nullptr, &n, maxPoints);
    return n;
}

std::vector<glm::vec3> NavAgent::path() const {
    std::vector<glm::vec3> out;
    float pts[kMaxCorners * 3];
    // Holds at most kMaxCorners points; a path with more is cut off there.
    int n = StraightPath(pts, kMaxCorners);
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    return out;
}

float NavAgent::remainingDistance() const {
    if (!m_HasPath || !m_System || m_CrowdIndex < 0) return 0.f;
    // Filled on first use and cleared by each tick, attach and new target, so repeated calls
    // within a frame cost one walk.
    if (m_RemainingValid) return m_Remaining;
    const dtCrowdAgent* ag = m_System->Crowd()->getAgent(m_CrowdIndex);
    float rem = 0;
    if (Pending(ag->targetState)) {
        // Still searching: the straight distance, never a false arrival.
        rem = Dist2D(glm::vec3(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]), ag->npos);
    } else if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        // The crowd's own corners reach the end of the path: their sum is the rest of it.
        float px = ag->npos[0], pz = ag->npos[2];
        // Sums ground distances from corner to corner: from (0, 0) by (3, 0) to (3, 4) is 3 + 4 =
        // 7.
        for (int i = 0; i < ag->ncorners; ++i) {
            float cx = ag->cornerVerts[i * 3], cz = ag->cornerVerts[i * 3 + 2];
            rem += std::sqrt((cx - px) * (cx - px) + (cz - pz) * (cz - pz));
            px = cx;
            pz = cz;
        }
    } else {
        // The end lies beyond the corners the crowd keeps: walk the whole corridor.
        float pts[kMaxCorners * 3];
        // The straight path begins at the agent's own position, so the first leg adds nothing.
        int n = StraightPath(pts, kMaxCorners);
        float px = ag->npos[0], pz = ag->npos[2];
        for (int i = 0; i < n; ++i) {
            float cx = pts[i * 3], cz = pts[i * 3 + 2];
            rem += std::sqrt((cx - px) * (cx - px) + (cz - pz) * (cz - pz));
            px = cx;
            pz = cz;
        }
    }
    m_Remaining = rem;
    m_RemainingValid = true;
    return rem;
}

// Gives the same answer as comparing `remainingDistance()`, but often avoids its costly branch.
// Without a path the remainder is 0, so the result is true for any distance from 0 up.
bool NavAgent::RemainingAtMost(float distance) const {
    if (!m_RemainingValid && m_HasPath && m_System && m_CrowdIndex >= 0) {
        const dtCrowdAgent* ag = m_System->Crowd()->getAgent(m_CrowdIndex);
        if (!Pending(ag->targetState) && ag->ncorners > 0 && !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            // The path goes on past the crowd's last corner, so the way to that corner is a
            // lower bound of the rest: far from the end, no walk of the corridor is needed.
            float bound = 0, px = ag->npos[0], pz = ag->npos[2];
            for (int i = 0; i < ag->ncorners; ++i) {
                float cx = ag->cornerVerts[i * 3], cz = ag->cornerVerts[i * 3 + 2];
                bound += std::sqrt((cx - px) * (cx - px) + (cz - pz) * (cz - pz));
                px = cx;
                pz = cz;
            }
            // If the corners already add up to 6 and the limit is 0.5, the full path cannot be
            // shorter. A bound within the limit proves nothing, and the exact distance decides.
            if (bound > distance) return false;
        }
    }
    return remainingDistance() <= distance;
}

void NavAgent::SetIsStopped(bool stopped) {
    if (stopped == m_IsStopped) return;
    m_IsStopped = stopped;
    // Applied at once, not through the dirty flag; ApplyParams turns the stop into a maximum speed
    // of 0.
    if (m_System) m_System->ApplyParams(*this);
}

bool NavAgent::Warp(const glm::vec3& position) {
    if (!m_System || !m_System->Mesh()) return false;
    glm::vec3 onMesh;
    if (!m_System->Mesh()->FindNearest(position, kPlaceExtents, onMesh)) return false;
    // Cleared before Attach, which would otherwise request the old destination from the new place.
    // The failures above leave path and position untouched.
    m_HasPath = false;
    m_System->Detach(*this);
    // Must stand between Detach and Attach: Attach ignores an agent still in the crowd and places
    // it by its transform.
    GetTransform().SetPosition({onMesh.x, position.y, onMesh.z});
    m_System->Attach(*this);
    // Still false if an agent that was off the crowd finds it full.
    return m_CrowdIndex >= 0;
}

glm::vec3 NavAgent::desiredVelocity() const {
    if (!m_System || m_CrowdIndex < 0) return glm::vec3(0.f);
    const dtCrowdAgent* ag = m_System->Crowd()->getAgent(m_CrowdIndex);
    // `nvel` is the velocity after obstacle avoidance, not the plain steering wish in `dvel`.
    return {ag->nvel[0], 0.f, ag->nvel[2]};
}

glm::vec3 NavAgent::velocity() const {
    if (!m_System || m_CrowdIndex < 0) return glm::vec3(0.f);
    const dtCrowdAgent* ag = m_System->Crowd()->getAgent(m_CrowdIndex);
    return {ag->vel[0], 0.f, ag->vel[2]};
}

void NavAgent::SetSpeed(float v) {
    m_Speed = v < 0 ? 0 : v;
    // The next tick passes the value on, so several setters in one frame cost a single parameter
    // update.
    m_ParamsDirty = true;
}
void NavAgent::SetAcceleration(float v) {
    m_Acceleration = v < 0 ? 0 : v;
    m_ParamsDirty = true;
}
void NavAgent::SetRadius(float v) {
    // The upper limit is 2 units; larger values are cut to it silently.
    m_Radius = std::clamp(v, 0.f, NavigationSystem::kMaxAgentRadius);
    m_ParamsDirty = true;
}
void NavAgent::SetAvoidancePriority(int p) {
    // ApplyParams divides by 99, so this range maps to separation weights from 0.5 to 3.
    m_AvoidancePriority = std::clamp(p, 0, 99);
    m_ParamsDirty = true;
}

}  // namespace engine
