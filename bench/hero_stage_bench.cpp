// The fighters of a normal stage: the actor manager with its pools, the hero walking on the
// stick and shooting at the nearest of 40 enemies, which search and attack the hero back. One
// headless frame is measured, with its heap allocations; and the bookkeeping of the last kill
// among 60 enemies (the manager counts the living ones on every kill).
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/actors/ActorManager.h"
#include "battle/actors/PlayerActor.h"
#include "battle/enemies/EnemyActor.h"
#include "bench/AllocCounter.h"
#include "engine/StandardSystems.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "foundation/EventManager.h"
#include "foundation/SoundManager.h"

namespace {

using namespace engine;

struct Stage {
    ActorManager* manager = nullptr;
    PlayerActor* hero = nullptr;
    SceneObject* enemyRoot = nullptr;
};

Stage BuildStage(Engine& engine, int enemies) {
    AddStandardSystems(engine);
    Scene& scene = engine.ActiveScene();
    SoundManager::CreateInScene(scene);
    Random::InitState(5);
    Stage s;
    SceneObject& allyPool = scene.CreateObject("AllyPool");
    SceneObject& enemyPool = scene.CreateObject("EnemyPool");
    s.enemyRoot = &enemyPool.CreateChild("EnemyRoot");
    SceneObject& heroObject = allyPool.CreateChild("Hero");
    heroObject.SetLayer(Layers::NameToLayer("Ally"));
    heroObject.AddComponent<CircleCollider>()->SetRadius(0.45f);
    heroObject.AddComponent<Animator>()->SetController("animators/hero");
    s.hero = heroObject.AddComponent<PlayerActor>();
    s.hero->m_IsPlayer = true;
    s.hero->m_AlliesPool = &allyPool;
    s.hero->m_Info.AttackRange = 7;
    s.hero->m_Info.MoveSpeed = 5;
    s.manager = scene.CreateObject("ActorManager").AddComponent<ActorManager>();
    s.manager->m_PlayerActor = s.hero;
    s.manager->m_AllyPool = &allyPool;
    s.manager->m_EnemyPool = &enemyPool;
    s.manager->m_EnemyRoot = s.enemyRoot;
    for (int i = 0; i < enemies; ++i) {
        SceneObject& o = s.enemyRoot->CreateChild("Enemy");
        o.SetLayer(Layers::NameToLayer("Enemy"));
        o.GetTransform().SetPosition({Random::Range(-5.f, 5.f), 0, Random::Range(-9.f, 9.f)});
        o.AddComponent<CircleCollider>()->SetRadius(0.38f);
        o.AddComponent<Animator>()->SetController("animators/enemy_ranged");
        auto* e = o.AddComponent<EnemyActor>();
        e->m_Info.Health = e->m_Info.MaxHealth = 1e9f;
        e->m_Info.AttackRange = 1.5f;
    }
    engine.Step(1.f / 60.f);
    s.manager->PauseAll(false);
    return s;
}

void BM_HeroStageFrame(benchmark::State& state) {
    Log::SetConsole(false);
    EventManager::ResetForTests();
    {
        Engine engine;
        Stage s = BuildStage(engine, 40);
        // The stick circles the hero round the arena: it walks, stops and shoots in turn.
        int frame = 0;
        auto step = [&] {
            if ((frame / 90) % 2 == 0) {
                float a = float(frame) * 0.03f;
                s.hero->Move(glm::vec3(std::cos(a), 0.f, std::sin(a)));
            } else if (frame % 90 == 0) {
                s.hero->ActiveFirstAttack();
                s.hero->Stop();
            }
            engine.Step(1.f / 60.f);
            ++frame;
        };
        for (int i = 0; i < 240; ++i) step();
        long allocations = 0;
        {
            bench_alloc::Scope counting;
            for (auto _ : state) step();
            allocations = bench_alloc::count;
        }
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_HeroStageFrame)->Unit(benchmark::kMicrosecond);

void BM_LastKillAmongSixty(benchmark::State& state) {
    Log::SetConsole(false);
    EventManager::ResetForTests();
    {
        Engine engine;
        Stage s = BuildStage(engine, 60);
        // Every enemy has fallen: each kill finds none alive and schedules the clear step.
        for (auto& child : s.enemyRoot->Children()) child->GetComponent<EnemyActor>()->m_IsDead = true;
        for (auto _ : state) {
            // The count walks every enemy; the pending clear step is cancelled so each kill
            // measures the same full check and schedule.
            EventManager::Instance().Broadcast("KILL_ENEMY_PLAYER", 10);
            state.PauseTiming();
            s.manager->CancelInvoke("OnPostKillAllEnemy");
            engine.Step(0.f);  // drops the cancelled call
            state.ResumeTiming();
        }
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_LastKillAmongSixty)->Unit(benchmark::kMicrosecond);

}  // namespace
