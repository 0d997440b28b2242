// One fixed step of a battle-sized scene: 120 bodies (60 wandering, 60 walking a crowd over a
// navigation mesh). Measured here (Release, a busy 15-core machine, mean of 5): 455 us before the
// remaining distance came from the crowd's corners, the crowd took its measured defaults and
// unturned bodies skipped their angle; 371 us after.
#include <benchmark/benchmark.h>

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
        if (Random::Value() < 0.05f) dir = glm::vec3(Random::Range(-1.f, 1.f), 0, Random::Range(-1.f, 1.f));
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

void BM_FixedStepWithCrowd(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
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
    // One frame of exactly one fixed step: PhysicsTicks, the world step, contacts, crowd update.
    for (int i = 0; i < 50; ++i) engine.Step(0.02f);
    for (auto _ : state) engine.Step(0.02f);
}
BENCHMARK(BM_FixedStepWithCrowd)->Unit(benchmark::kMicrosecond);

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
