// Pickups in a fight: 40 enemies from the shared template fighting the hero while 150 pickups
// fly and spin in the air (one headless frame); and a kill of 30 enemies with their drops from
// a warm pool (the kills alone are measured). Heap allocations are counted for both.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/stage/FieldLoot.h"
#include "battle/stage/LootBuild.h"
#include "battle/stage/LootSpawner.h"
#include "bench/AllocCounter.h"
#include "engine/StandardSystems.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPool.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"

namespace {

using namespace engine;

// Plain pointers into what BuildField made; none of them owns anything. The scene objects go with
// the Engine of the benchmark, while the template belongs to the registry and goes with its Clear.
struct Field {
    ActorManager* manager = nullptr;
    PlayerActor* hero = nullptr;
    SceneObject* enemyRoot = nullptr;
    SceneObject* enemyTemplate = nullptr;
};

// Builds the arena both benchmarks share: standard systems first, then sound, loot and enemy
// assets, then the hero, and the manager last because it is handed the hero and the pools. No
// enemies are made here; AddEnemy copies them from the returned template.
Field BuildField(Engine& engine) {
    AddStandardSystems(engine);
    Scene& scene = engine.ActiveScene();
    SoundManager::CreateInScene(scene);
    StaticParams::SetValue("VIBRATION", false);
    // A fixed seed gives AddEnemy the same sequence of positions in each run, so that timings can
    // be compared.
    Random::InitState(7);
    LootBuild::AddToScene(scene);
    EnemyTemplate::AddSharedAssets(scene);
    Field f;
    SceneObject& allyPool = scene.CreateObject("AllyPool");
    SceneObject& enemyPool = scene.CreateObject("EnemyPool");
    f.enemyRoot = &enemyPool.CreateChild("EnemyRoot");
    SceneObject& heroObject = allyPool.CreateChild("Hero");
    heroObject.SetLayer(Layers::NameToLayer("Ally"));
    heroObject.AddComponent<CircleCollider>()->SetRadius(0.45f);
    heroObject.AddComponent<Animator>()->SetController("animators/hero");
    f.hero = heroObject.AddComponent<PlayerActor>();
    f.hero->m_IsPlayer = true;
    f.hero->m_AlliesPool = &allyPool;
    f.hero->m_Info.Health = f.hero->m_Info.MaxHealth = 1e9f;
    f.manager = scene.CreateObject("ActorManager").AddComponent<ActorManager>();
    f.manager->m_PlayerActor = f.hero;
    f.manager->m_AllyPool = &allyPool;
    f.manager->m_EnemyPool = &enemyPool;
    f.manager->m_EnemyRoot = f.enemyRoot;
    TemplateRegistry& registry = TemplateRegistry::Instance();
    // The registry is shared by the whole process and outlives this engine, so the template is
    // registered only when the name is absent and fetched otherwise.
    f.enemyTemplate = registry.Has("BenchEnemy") ? registry.Get("BenchEnemy") : &registry.Register("BenchEnemy", [](SceneObject& root) {
        EnemyTemplate::Build<EnemyActor>(root, EnemyTemplate::Look{});
    });
    return f;
}

// Copies the template under the enemy root and places it by two random draws, x within 5 and z
// within 9 of the origin. Health and its maximum are set together, so the enemy starts at full
// health.
EnemyActor* AddEnemy(Field& f, float health) {
    SceneObject* o = Instantiate(*f.enemyTemplate, f.enemyRoot);
    o->GetTransform().SetPosition({Random::Range(-5.f, 5.f), 0, Random::Range(-9.f, 9.f)});
    auto* e = o->GetComponent<EnemyActor>();
    e->m_Info.Health = e->m_Info.MaxHealth = health;
    e->m_Info.AttackRange = 1.5f;
    return e;
}

void BM_FightFrameWithPickupsInFlight(benchmark::State& state) {
    Log::SetConsole(false);
    EventManager::ResetForTests();
    {
        Engine engine;
        Field f = BuildField(engine);
        for (int i = 0; i < 40; ++i) AddEnemy(f, 1e9f);
        engine.Step(1.f / 60.f);
        f.manager->PauseAll(false);
        // The hero stands far off, so the pickups stay in the air for the whole run.
        f.hero->GetTransform().SetPosition({0, 0, 5000});
        SceneObject& spot = engine.ActiveScene().CreateObject("Spot");
        // Fifty coin calls and twenty-five heart calls of 2 pickups each make 100 + 50 = 150.
        for (int i = 0; i < 50; ++i) CoinSpawner::Instance()->Spawn(spot, 2, 10);
        for (int i = 0; i < 25; ++i) HeartSpawner::Instance()->Spawn(spot, 2, 10);
        EventManager::Instance().Broadcast("COLLECT_ALL_ITEMS");
        // One second of untimed frames lets first-use work and buffer growth happen before the
        // counting starts.
        for (int i = 0; i < 60; ++i) engine.Step(1.f / 60.f);
        long allocations = 0;
        {
            bench_alloc::Scope counting;
            for (auto _ : state) engine.Step(1.f / 60.f);
            allocations = bench_alloc::count;
        }
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    }
    // Runs after the inner block has destroyed the engine, so its objects are gone when the
    // listeners and templates are dropped.
    EventManager::ResetForTests();
    TemplateRegistry::Instance().Clear();
}
BENCHMARK(BM_FightFrameWithPickupsInFlight)->Unit(benchmark::kMicrosecond);

void BM_KillThirtyWithDrops(benchmark::State& state) {
    Log::SetConsole(false);
    EventManager::ResetForTests();
    {
        Engine engine;
        Field f = BuildField(engine);
        std::vector<EnemyActor*> enemies;
        long allocations = 0;
        for (auto _ : state) {
            state.PauseTiming();
            enemies.clear();
            for (int i = 0; i < 30; ++i) enemies.push_back(AddEnemy(f, 500));
            engine.Step(1.f / 60.f);
            // The counter is switched by hand, because only the kill loop is to be counted, not
            // the refill before it or the cleanup after it.
            bench_alloc::count = 0;
            bench_alloc::counting = true;
            state.ResumeTiming();
            for (EnemyActor* e : enemies) e->Kill();
            state.PauseTiming();
            bench_alloc::counting = false;
            allocations += bench_alloc::count;
            // The drops go back to the pool and the bodies away, for the next round.
            for (FieldLoot* l : engine.ActiveScene().FindObjectsOfType<FieldLoot>())
                ObjectPool::Instance()->Release(l->m_Prefab.Get(), &l->Owner());
            // The killed enemies still exist at this point, so their pointers can be used. The
            // step that follows carries out the destruction before the next round adds thirty
            // more.
            for (EnemyActor* e : enemies) Destroy(&e->Owner());
            engine.Step(1.f / 60.f);
            state.ResumeTiming();
        }
        // An average per round, not per enemy: 90 allocations over 3 rounds show as 30 for all
        // thirty kills together.
        state.counters["allocs_per_kill_all"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    }
    EventManager::ResetForTests();
    TemplateRegistry::Instance().Clear();
}
BENCHMARK(BM_KillThirtyWithDrops)->Unit(benchmark::kMicrosecond);

}  // namespace
