// One fixed step of a battle-sized scene: 120 bodies (60 wandering, 60 walking a crowd over a
// navigation mesh). Measured here (Release, a busy 15-core machine, mean of 5): 455 us before the
// remaining distance came from the crowd's corners, the crowd took its measured defaults and
// unturned bodies skipped their angle; 371 us after.
//
// BM_FixedStepEngineVersusRaw runs the raw libraries beside it, the same simulation step for step
// (agents_apart, the largest distance between an engine agent and its raw twin, stays 0; the two
// worlds end with about as many contacts), in alternating order, each side timed by its thread's
// CPU time (wall_engine_over_raw keeps the wall-clock ratio beside it). Earlier figures (1.32x,
// then 1.16x) came from a comparison that ran the engine always first, so the raw side found the
// shared mesh and code warm, and whose two sides drew their random walks in different orders and
// stopped their walkers by different rules. Measured fairly (median of 3-5, loaded machine): 1.17x
// before the round that turned agents without trigonometry, took the driven bodies from a kept
// list, resolved handles inline, called only the hooks a type overrides, let agents of one
// priority skip the give-way pass and updated the contacts after the step without a second world
// step; 1.14x after it. Then (medians of 3, four alternating rounds, load average 35 on 15 cores;
// STAGEWALKER_NO_PHYSICS_SHORTCUTS=1 gives the "before"): 1.14x with Box2D's own calls, 1.09x with
// the step's opening contact update left out while nothing touched the world since the update
// after the last step, and round bodies turned without SetTransform
// (engine/physics/Box2DInternals.h); once the contact callback stopped looking up both bodies on
// steps that push nobody and the drive read root objects' poses directly, 1.086x (the median of 20
// runs, each the median of 3; 1.080x to 1.106x, load average 22-24; runs under a heavier load
// reached 1.10x-1.12x: the engine's side misses the cache more). Cycle counts per step (rdtsc,
// same run) put what is left at: the drive of the bodies, about 19k cycles over the raw loop's 3k
// (handles, transforms, the Box2D angle of every turned body by atan2); Box2D's solver, about 6 %
// slower than the raw side's on the same bodies (its data comes colder after the engine's own
// walks, and the engine's turned bodies get their tree boxes refreshed by SetTransform's rules now
// and then, which the raw bodies never turn for); the agents' write-back and turning, about 9k;
// the frame's hook walks and event delivery, about 8k.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace {

using namespace engine;

// Wanders its object a little every physics step, as a fighter pushed around would.
class Wanderer : public ComponentT<Wanderer> {
public:
    glm::vec3 dir{1, 0, 0};
    void PhysicsTick() override {
        if (Random::Value() < 0.05f) {
            const float x = Random::Range(-1.f, 1.f);  // x first, as the raw walkers draw
            dir = glm::vec3(x, 0, Random::Range(-1.f, 1.f));
        }
        glm::vec3 p = GetTransform().Position() + dir * 0.05f;
        p.x = glm::clamp(p.x, -5.f, 5.f);
        p.z = glm::clamp(p.z, 0.f, 24.f);
        GetTransform().SetPosition(p);
    }
};

// Walks to random cells, a new one on arrival.
class Roamer : public ComponentT<Roamer> {
public:
    NavAgent* agent = nullptr;
    void Tick() override {
        if (agent && !agent->hasPath())
            agent->SetDestination({Random::Range(-5.f, 5.f), 0, Random::Range(0.f, 24.f)});
    }
};

// An 11 x 19 map of 1 x 1.3 cells: floor, four bounding walls, 40 obstacle cells.
void BuildArena(Scene& scene, NavMeshSurface*& surface) {
    const float w = 1.f, d = 1.3f;
    SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0, 0, 19 * d / 2 - d / 2});
    ground.AddComponent<BoxCollider>()->SetSize({11 * w, 1, 19 * d});
    auto wall = [&](glm::vec3 pos, glm::vec3 size) {
        SceneObject& o = scene.CreateObject("Wall");
        o.SetLayer(Layers::NameToLayer("Wall"));
        o.GetTransform().SetPosition(pos);
        o.AddComponent<BoxCollider>()->SetSize(size);
    };
    wall({-6, 0, 12}, {1, 1, 26});
    wall({6, 0, 12}, {1, 1, 26});
    wall({0, 0, -1.3f}, {13, 1, 1});
    wall({0, 0, 25}, {13, 1, 1});
    RandomGenerator g(3);
    for (int i = 0; i < 40; ++i) {
        int col = g.Range(0, 11), row = g.Range(2, 19);
        SceneObject& o = scene.CreateObject("Prop");
        o.SetLayer(Layers::NameToLayer("Obstacles"));
        o.GetTransform().SetPosition({w * (col - 5), 0, d * row});
        o.AddComponent<BoxCollider>()->SetSize({w, 1, d});
    }
    surface = scene.CreateObject("Surface").AddComponent<NavMeshSurface>();
}

// The arena with its mesh, 60 wandering bodies and a 60-agent crowd.
void BuildCrowdScene(Engine& engine) {
    Scene& scene = engine.ActiveScene();
    PhysicsSystem::Of(engine);
    NavigationSystem::Of(engine);
    NavMeshSurface* surface = nullptr;
    BuildArena(scene, surface);
    surface->BuildNavMesh();
    Random::InitState(9);
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = scene.CreateObject("Body");
        o.SetLayer(Layers::NameToLayer("Enemy"));
        o.GetTransform().SetPosition({Random::Range(-4.f, 4.f), 0, Random::Range(0.f, 23.f)});
        o.AddComponent<CircleCollider>()->SetRadius(0.4f);
        o.AddComponent<Wanderer>();
    }
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = scene.CreateObject("Agent");
        o.SetLayer(Layers::NameToLayer("Ally"));
        o.GetTransform().SetPosition({Random::Range(-4.f, 4.f), 0, Random::Range(0.f, 23.f)});
        o.AddComponent<CircleCollider>()->SetRadius(0.4f);
        o.AddComponent<Roamer>()->agent = o.AddComponent<NavAgent>();
    }
}

void BM_FixedStepWithCrowd(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    BuildCrowdScene(engine);
    // One frame of exactly one fixed step: PhysicsTicks, the world step, contacts, crowd update.
    for (int i = 0; i < 50; ++i) engine.Step(0.02f);
    for (auto _ : state) engine.Step(0.02f);
}
BENCHMARK(BM_FixedStepWithCrowd)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// The same step done by the raw libraries: Box2D and DetourCrowd with the same bodies, sizes,
// layer filters, navigation mesh, crowd settings and walkers, and nothing in between. Both are
// stepped in one run, alternately, so the machine's load falls on both alike; the counters give
// each one's time per step and the engine's time over the raw libraries'.

// Box2D's own layer filter: a category bit per layer and the layers it meets, as the engine's
// layer matrix says.
b2Filter FilterFor(const PhysicsSystem& physics, int layer) {
    b2Filter f;
    f.categoryBits = uint16_t(1u << (layer % 16));
    f.maskBits = 0;
    for (int other = 0; other < 16; ++other)
        if (physics.LayersInteract(layer, other)) f.maskBits |= uint16_t(1u << other);
    return f;
}

class RawContacts : public b2ContactListener {
public:
    std::vector<b2Contact*> begins, ends;
    void BeginContact(b2Contact* c) override { begins.push_back(c); }
    void EndContact(b2Contact* c) override { ends.push_back(c); }
    // Moved by their positions: nobody pushes anybody.
    void PreSolve(b2Contact* c, const b2Manifold*) override { c->SetEnabled(false); }
};

struct RawBattle {
    static constexpr float kDrivenMass = 1000.f;
    b2World world{b2Vec2(0.f, 0.f)};
    RawContacts contacts;
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    RandomGenerator random{9};
    struct Wanderer {
        b2Body* body;
        glm::vec2 pos, dir{1.f, 0.f};
    };
    struct Walker {
        b2Body* body;
        int agent;
        bool hasPath = false;
    };
    std::vector<Wanderer> wanderers;
    std::vector<Walker> walkers;

    ~RawBattle() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    b2Body* Body(b2BodyType type, glm::vec2 pos, b2Shape& shape, b2Filter filter) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(pos.x, pos.y);
        def.fixedRotation = true;
        def.gravityScale = 0.f;
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.filter = filter;
        fd.friction = 0.f;
        fd.density = 1.f;
        body->CreateFixture(&fd);
        if (type == b2_dynamicBody) {
            b2MassData md{kDrivenMass, b2Vec2(0, 0), 1.f};
            body->SetMassData(&md);
        }
        return body;
    }
    void Box(const PhysicsSystem& physics, const char* layer, glm::vec2 pos, glm::vec2 size) {
        b2PolygonShape box;
        box.SetAsBox(size.x / 2, size.y / 2);
        Body(b2_staticBody, pos, box, FilterFor(physics, Layers::NameToLayer(layer)));
    }

    // The arena of BuildArena, the engine's mesh and crowd settings, the same 60 + 60 walkers.
    void Build(const PhysicsSystem& physics, const NavigationSystem& nav) {
        world.SetContactListener(&contacts);
        const float w = 1.f, d = 1.3f;
        Box(physics, "Ground", {0, 19 * d / 2 - d / 2}, {11 * w, 19 * d});
        Box(physics, "Wall", {-6, 12}, {1, 26});
        Box(physics, "Wall", {6, 12}, {1, 26});
        Box(physics, "Wall", {0, -1.3f}, {13, 1});
        Box(physics, "Wall", {0, 25}, {13, 1});
        RandomGenerator g(3);
        for (int i = 0; i < 40; ++i) {
            int col = g.Range(0, 11), row = g.Range(2, 19);
            Box(physics, "Obstacles", {w * float(col - 5), d * float(row)}, {w, d});
        }

        const CrowdSettings& s = nav.Settings();
        crowd = dtAllocCrowd();
        crowd->init(NavigationSystem::kMaxAgents, s.maxAgentRadius, nav.Mesh()->Mesh());
        dtObstacleAvoidanceParams p;
        std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = static_cast<unsigned char>(s.avoidanceRings);
        p.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &p);
        query = dtAllocNavMeshQuery();
        query->init(nav.Mesh()->Mesh(), 2048);

        b2CircleShape circle;
        circle.m_radius = 0.4f;
        for (int i = 0; i < 60; ++i) {
            glm::vec2 pos{random.Range(-4.f, 4.f), random.Range(0.f, 23.f)};
            wanderers.push_back({Body(b2_dynamicBody, pos, circle, FilterFor(physics, Layers::NameToLayer("Enemy"))), pos});
        }
        NavAgent defaults;  // the agents' parameters as an engine agent has them
        dtCrowdAgentParams ap{};
        ap.radius = defaults.radius();
        ap.height = 2.f;
        ap.maxAcceleration = defaults.acceleration();
        ap.maxSpeed = defaults.speed();
        ap.collisionQueryRange = s.collisionQueryRange;
        ap.pathOptimizationRange = s.pathOptimizationRange;
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        ap.separationWeight = 0.5f + 2.5f * float(defaults.avoidancePriority()) / 99.f;
        for (int i = 0; i < 60; ++i) {
            glm::vec3 start{random.Range(-4.f, 4.f), 0, random.Range(0.f, 23.f)}, onMesh;
            dtPolyRef ref = 0;
            const float ext[3] = {2.f, 4.f, 2.f};
            query->findNearestPoly(&start.x, ext, &filter, &ref, &onMesh.x);
            int agent = crowd->addAgent(&onMesh.x, &ap);
            walkers.push_back({Body(b2_dynamicBody, {onMesh.x, onMesh.z}, circle, FilterFor(physics, Layers::NameToLayer("Ally"))),
                               agent});
        }
    }

    void Drive(b2Body* body, glm::vec2 target, float dt) {
        b2Vec2 delta = b2Vec2(target.x, target.y) - body->GetPosition();
        body->SetLinearVelocity((1.f / dt) * delta);
    }

    // The engine agent's arrival rule: at most kArriveDistance left along the path. The crowd's
    // corners give the rest when they reach the end, or a lower bound when they do not; only
    // near the end is the corridor walked.
    static float Walk(const float* from, const float* corners, int n) {
        float rest = 0, px = from[0], pz = from[2];
        for (int i = 0; i < n; ++i) {
            const float cx = corners[i * 3], cz = corners[i * 3 + 2];
            rest += std::sqrt((cx - px) * (cx - px) + (cz - pz) * (cz - pz));
            px = cx;
            pz = cz;
        }
        return rest;
    }
    bool Arrived(const dtCrowdAgent& ag) const {
        if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
        const float corners = Walk(ag.npos, ag.cornerVerts, ag.ncorners);
        const bool reachEnd = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
        if (reachEnd || (ag.ncorners > 0 && corners > NavAgent::kArriveDistance))
            return corners <= NavAgent::kArriveDistance;
        const dtPathCorridor& c = ag.corridor;
        if (c.getPathCount() == 0) return true;
        float path[64 * 3];
        int n = 0;
        query->findStraightPath(ag.npos, c.getTarget(), c.getPath(), c.getPathCount(), path, nullptr, nullptr, &n, 64);
        return Walk(ag.npos, path, n) <= NavAgent::kArriveDistance;
    }

    void Step(float dt) {
        for (Wanderer& w : wanderers) {
            if (random.Value() < 0.05f) w.dir = {random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)};
            w.pos = glm::clamp(w.pos + w.dir * 0.05f, glm::vec2(-5.f, 0.f), glm::vec2(5.f, 24.f));
            Drive(w.body, w.pos, dt);
        }
        for (Walker& k : walkers) {
            const dtCrowdAgent* ag = crowd->getAgent(k.agent);
            Drive(k.body, {ag->npos[0], ag->npos[2]}, dt);
        }
        world.Step(dt, 8, 3);
        contacts.begins.clear();
        contacts.ends.clear();

        // A new cell for every walker that has none or has arrived.
        for (Walker& k : walkers) {
            const dtCrowdAgent* ag = crowd->getAgent(k.agent);
            if (k.hasPath && Arrived(*ag)) {
                // Arrived: the path ends and the walker stands, as an engine agent does.
                crowd->resetMoveTarget(k.agent);
                dtCrowdAgent* stopped = crowd->getEditableAgent(k.agent);
                dtVset(stopped->vel, 0, 0, 0);
                dtVset(stopped->nvel, 0, 0, 0);
                dtVset(stopped->dvel, 0, 0, 0);
                k.hasPath = false;
            }
            if (k.hasPath) continue;
            glm::vec3 want{random.Range(-5.f, 5.f), 0, random.Range(0.f, 24.f)}, onMesh;
            dtPolyRef ref = 0;
            const float ext[3] = {2.f, 4.f, 2.f};
            if (dtStatusSucceed(query->findNearestPoly(&want.x, ext, &filter, &ref, &onMesh.x)) && ref &&
                crowd->requestMoveTarget(k.agent, ref, &onMesh.x))
                k.hasPath = true;
        }
        crowd->update(dt, nullptr);
    }
};

void BM_FixedStepEngineVersusRaw(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    BuildCrowdScene(engine);
    // STAGEWALKER_NO_PHYSICS_SHORTCUTS=1 measures the engine with Box2D's own calls only.
    if (std::getenv("STAGEWALKER_NO_PHYSICS_SHORTCUTS")) PhysicsSystem::Of(engine).SetStepShortcuts(false);
    RawBattle raw;
    raw.Build(PhysicsSystem::Of(engine), NavigationSystem::Of(engine));
    for (int i = 0; i < 50; ++i) {
        engine.Step(0.02f);
        raw.Step(0.02f);
    }
    // Each side's time is the thread's own CPU time (the machine is shared: a side that was
    // switched out part way would otherwise be charged for the wait), with the wall time kept
    // beside it.
    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return std::chrono::nanoseconds(std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec);
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration engineWall{}, rawWall{};
    std::chrono::nanoseconds engineTime{}, rawTime{};
    // The two run the same simulation, so whichever goes second finds the shared mesh, code and
    // branch history warm (5-10 % faster): the order swaps every step.
    bool engineFirst = true;
    for (auto _ : state) {
        auto w0 = Clock::now();
        auto t0 = cpuNow();
        if (engineFirst) engine.Step(0.02f); else raw.Step(0.02f);
        auto t1 = cpuNow();
        auto w1 = Clock::now();
        if (engineFirst) raw.Step(0.02f); else engine.Step(0.02f);
        auto t2 = cpuNow();
        auto w2 = Clock::now();
        engineTime += engineFirst ? t1 - t0 : t2 - t1;
        rawTime += engineFirst ? t2 - t1 : t1 - t0;
        engineWall += engineFirst ? w1 - w0 : w2 - w1;
        rawWall += engineFirst ? w2 - w1 : w1 - w0;
        engineFirst = !engineFirst;
    }
    // Same work: both walked their agents to the same places.
    float apart = 0;
    dtCrowd* crowd = NavigationSystem::Of(engine).Crowd();
    for (const auto& k : raw.walkers) {
        const float* a = crowd->getAgent(k.agent)->npos;
        const float* b = raw.crowd->getAgent(k.agent)->npos;
        apart = std::max(apart, std::hypot(a[0] - b[0], a[2] - b[2]));
    }
    // Same world: as many contacts on both sides.
    Collider* anyCollider = engine.ActiveScene().FindObjectOfType<CircleCollider>();
    const b2World* engineWorld = PhysicsSystem::Of(engine).BodyOf(*anyCollider)->body->GetWorld();
    state.counters["engine_contacts"] = double(engineWorld->GetContactCount());
    state.counters["raw_contacts"] = double(raw.world.GetContactCount());
    double n = double(state.iterations());
    double e = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    double r = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["engine_us"] = e;
    state.counters["raw_us"] = r;
    state.counters["engine_over_raw"] = r > 0 ? e / r : 0.0;
    const double ew = std::chrono::duration<double, std::micro>(engineWall).count();
    const double rw = std::chrono::duration<double, std::micro>(rawWall).count();
    state.counters["wall_engine_over_raw"] = rw > 0 ? ew / rw : 0.0;
    state.counters["agents_apart"] = apart;
}
BENCHMARK(BM_FixedStepEngineVersusRaw)->Unit(benchmark::kMicrosecond);

void BM_NavMeshRebuild(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    Scene& scene = engine.ActiveScene();
    PhysicsSystem::Of(engine);
    NavMeshSurface* surface = nullptr;
    BuildArena(scene, surface);
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = scene.CreateObject("Agent");
        o.GetTransform().SetPosition({Random::Range(-4.f, 4.f), 0, Random::Range(0.f, 23.f)});
        o.AddComponent<NavAgent>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
}
BENCHMARK(BM_NavMeshRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
