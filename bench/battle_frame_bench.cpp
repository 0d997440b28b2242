// A battle-like frame built from engine pieces only: an 11 x 19 arena with walls and obstacles
// and its nav mesh; 40 enemies, 8 minions and a hero, each with a driven body, a nav agent
// walking to targets, an animator playing a shipped controller and a health bar; 20 trigger
// projectiles moved every fixed step; 5 emitting particle systems; 100 running tweens; routines
// and delayed calls; bus broadcasts every frame. One headless frame (no drawing) is measured,
// with its heap allocations. Also: loading the start-up scene, and the engine's start-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/GameBench.h"
#include "engine/StandardSystems.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/db/TableDatabase.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "playerdata/Database.h"

namespace {

using namespace engine;

constexpr int kCols = 11, kRows = 19;
constexpr float kCellW = 1.f, kCellD = 1.3f;

glm::vec3 RandomCell() {
    return {Random::Range(-4.5f, 4.5f), 0.f, Random::Range(0.5f, (kRows - 1) * kCellD)};
}

// A fighter: walks to a new target on arrival, feeds its animator the speed, attacks now and
// then, hears the bus and handles its animation events.
class BenchFighter : public ComponentT<BenchFighter> {
public:
    NavAgent* agent = nullptr;
    Animator* animator = nullptr;
    BarRenderer* bar = nullptr;
    long heard = 0;
    int frame = 0;

    void StartUp() override {
        EventManager::Instance().Listen("BENCH_HIT", this,
                                        [this](const std::string&, const AnyRef&, const BoxedValue& p) { heard += p.AsInt(); });
    }
    void Tick() override {
        static const int speed = Animator::StringToHash("Speed");
        static const int attack = Animator::StringToHash("Attack");
        if (agent && (!agent->hasPath() || agent->remainingDistance() < 0.3f)) agent->SetDestination(RandomCell());
        if (animator) {
            animator->SetFloat(speed, agent ? glm::length(agent->velocity()) : 0.f);
            if (++frame % 97 == 0) animator->SetTrigger(attack);
        }
        if (bar) bar->m_Value = 50.f + 50.f * float((frame / 30) % 2);
    }
    bool OnAnimationEvent(const std::string&, const std::string&) override { return true; }
};

// A projectile: a trigger flying across the arena each fixed step, wrapping at the ends.
class BenchProjectile : public ComponentT<BenchProjectile> {
public:
    glm::vec3 velocity{0.f, 0.f, 6.f};
    long hits = 0;
    void PhysicsTick() override {
        glm::vec3 p = GetTransform().Position() + velocity * Time::fixedDeltaTime();
        if (p.z > (kRows - 1) * kCellD) p.z = 0.5f;
        GetTransform().SetPosition(p);
    }
    void OnOverlapBegin(Collider&) override { ++hits; }
};

// Runs the routines and delayed calls a battle keeps going: waits, timers, repeats.
class BenchTimers : public ComponentT<BenchTimers> {
public:
    long ticks = 0;
    static Routine Pulse(BenchTimers* self, float period) {
        for (;;) {
            co_await WaitSeconds{period};
            ++self->ticks;
        }
    }
    static Routine EveryFrame(BenchTimers* self) {
        for (;;) {
            co_await NextFrame{};
            ++self->ticks;
        }
    }
    void StartUp() override {
        for (int i = 0; i < 5; ++i) StartRoutine(Pulse(this, 0.1f + 0.05f * float(i)));
        for (int i = 0; i < 5; ++i) StartRoutine(EveryFrame(this));
        for (int i = 0; i < 5; ++i)
            InvokeRepeating("Repeat" + std::to_string(i), 0.f, 0.05f * float(i + 1), [this] { ++ticks; });
        for (int i = 0; i < 5; ++i) ReArm(i);
    }
    // One-shot calls that schedule themselves again, as cooldowns do.
    void ReArm(int i) {
        static const std::string names[] = {"Once0", "Once1", "Once2", "Once3", "Once4"};
        Invoke(names[i], 0.2f + 0.1f * float(i), [this, i] {
            ++ticks;
            ReArm(i);
        });
    }
    void Tick() override {
        EventManager::Instance().Broadcast("BENCH_HIT", 1);
        EventManager::Instance().Broadcast("BENCH_NOBODY");
    }
};

void AddParticles(SceneObject& o, float rate) {
    auto* p = o.AddComponent<ParticleSystem>();
    p->m_Shape = ParticleSystem::EmitShape::Circle;
    p->m_ShapeRadius = 0.5f;
    p->m_Loop = true;
    p->m_RateOverTime = rate;
    p->m_BurstCount = 5;
    p->m_StartSpeed = 1.f;
    p->m_StartLifetime = 1.f;
}

SceneObject& Fighter(Scene& scene, const char* name, const char* layer, const char* controller, float radius) {
    SceneObject& o = scene.CreateObject(name);
    o.SetLayer(Layers::NameToLayer(layer));
    o.SetTag(std::string(layer) == "Enemy" ? "Enemy" : "Ally");
    o.GetTransform().SetPosition(RandomCell());
    o.AddComponent<CapsuleCollider>()->SetRadius(radius);
    auto* f = o.AddComponent<BenchFighter>();
    f->agent = o.AddComponent<NavAgent>();
    f->animator = o.AddComponent<Animator>();
    f->animator->SetController(std::string("animators/") + controller);
    auto& barObj = o.CreateChild("HealthBar");
    f->bar = barObj.AddComponent<BarRenderer>();
    f->bar->m_MaxValue = 100;
    f->bar->m_Value = 100;
    return o;
}

struct BattleScene {
    std::vector<float> tweened;
};

// The whole scene, in the active scene of `engine`.
void BuildBattle(Engine& engine, BattleScene& battle) {
    AddStandardSystems(engine);
    Scene& scene = engine.ActiveScene();
    Random::InitState(11);

    // Ground, walls, obstacles, the mesh over them.
    SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0, 0, (kRows - 1) * kCellD / 2});
    ground.AddComponent<BoxCollider>()->SetSize({kCols * kCellW, 1, kRows * kCellD});
    auto wall = [&](glm::vec3 pos, glm::vec3 size) {
        SceneObject& w = scene.CreateObject("Wall");
        w.SetLayer(Layers::NameToLayer("Wall"));
        w.GetTransform().SetPosition(pos);
        w.AddComponent<BoxCollider>()->SetSize(size);
    };
    const float depth = kRows * kCellD;
    wall({-6, 0, depth / 2 - kCellD / 2}, {1, 1, depth + 2});
    wall({6, 0, depth / 2 - kCellD / 2}, {1, 1, depth + 2});
    wall({0, 0, -kCellD}, {13, 1, 1});
    wall({0, 0, depth}, {13, 1, 1});
    RandomGenerator g(3);
    for (int i = 0; i < 24; ++i) {
        int col = g.Range(0, kCols), row = g.Range(3, kRows - 2);
        SceneObject& o = scene.CreateObject("Obstacle");
        o.SetLayer(Layers::NameToLayer("Obstacles"));
        o.GetTransform().SetPosition({kCellW * float(col - 5), 0, kCellD * float(row)});
        o.AddComponent<BoxCollider>()->SetSize({kCellW * 0.96f, 1, kCellD * 0.96f});
    }
    scene.CreateObject("NavMesh").AddComponent<NavMeshSurface>()->BuildNavMesh();

    // The fighters.
    const char* enemyKinds[] = {"enemy_melee", "enemy_ranged", "enemy_sprint", "enemy_multishot"};
    Fighter(scene, "Hero", "Ally", "hero", 0.45f);
    for (int i = 0; i < 8; ++i) Fighter(scene, "Minion", "Ally", i % 2 ? "minion_archer" : "minion_warrior", 0.35f);
    for (int i = 0; i < 40; ++i) Fighter(scene, "Enemy", "Enemy", enemyKinds[i % 4], 0.38f);

    // Projectiles.
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = scene.CreateObject("Arrow");
        o.SetLayer(Layers::NameToLayer(i % 2 ? "AllyAttack" : "EnemyAttack"));
        o.GetTransform().SetPosition({-4.5f + 0.45f * float(i), 0, Random::Range(0.5f, 20.f)});
        auto* c = o.AddComponent<CircleCollider>();
        c->SetRadius(0.15f);
        c->SetTrigger(true);
        o.AddComponent<BenchProjectile>()->velocity = {0, 0, 4.f + 0.2f * float(i)};
    }

    // Effects.
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = scene.CreateObject("Effect");
        o.GetTransform().SetPosition(RandomCell());
        AddParticles(o, 20.f + 10.f * float(i));
    }

    // Tweens: 100 endless yoyo tweens of plain values.
    battle.tweened.assign(100, 0.f);
    for (int i = 0; i < 100; ++i) {
        float* v = &battle.tweened[size_t(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + 0.01f * float(i))
            .SetLoops(-1, LoopType::Yoyo);
    }

    scene.CreateObject("Timers").AddComponent<BenchTimers>();
}

void BM_BattleFrame(benchmark::State& state) {
    Log::SetConsole(false);
    EventManager::ResetForTests();
    {
        Engine engine;
        BattleScene battle;
        BuildBattle(engine, battle);
        // Let every StartUp, first path and first contact settle before measuring.
        engine.StepFrames(120);
        long allocations = 0;
        {
            bench_alloc::Scope counting;
            for (auto _ : state) engine.Step(1.f / 60.f);
            allocations = bench_alloc::count;
        }
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// The engine as the game sets it up, with the start-up scene loaded and its first frame run.
void StartEngine(Engine& engine) { bench_game::StartGame(engine, "0.Splash", 1); }

void BM_EngineStartUp(benchmark::State& state) {
    Log::SetConsole(false);
    bench_game::UseTempDataDir("start-up");
    for (auto _ : state) {
        EventManager::ResetForTests();
        Engine engine;
        StartEngine(engine);
        engine.Scenes().UnloadAll(engine);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_EngineStartUp)->Unit(benchmark::kMillisecond);

// The same from cold: the text table, the default database and the save are read again.
void BM_EngineStartUpCold(benchmark::State& state) {
    Log::SetConsole(false);
    bench_game::UseTempDataDir("start-up");
    for (auto _ : state) {
        EventManager::ResetForTests();
        LocalizationManager::ResetForTests();
        Database::ResetLoadStateForTests();
        TableDatabase::ResetInstance();
        Engine engine;
        StartEngine(engine);
        engine.Scenes().UnloadAll(engine);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_EngineStartUpCold)->Unit(benchmark::kMillisecond);

// Loading "0.Splash" again over itself: the old scene goes, the new one is built and runs a frame.
void BM_LoadSplashScene(benchmark::State& state) {
    bench_game::GameSession game("start-up");
    game.Start("0.Splash", 1);
    Engine& engine = game.Engine();
    for (auto _ : state) {
        engine.Scenes().LoadScene("0.Splash");
        engine.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_LoadSplashScene)->Unit(benchmark::kMillisecond);

}  // namespace
