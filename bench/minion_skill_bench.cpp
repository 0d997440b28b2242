// The legend-mode battle as it is built for play ("2.InGame" at stage 1.1 in legend mode), grown
// to the hero, 20 minions and 30 enemies, all too tough to die so every measured frame fights.
// One headless frame is measured with its heap allocations; and a heal over the hero's 21 allies
// and a meteor in the field of 30 enemies, each as the whole stretch of frames the skill acts in
// (the heal's five pulses, the meteor's wait, ring and rain) against as many frames without it:
// the difference per frame is what the skill adds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "battle/InGameScene.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/MinionActor.h"
#include "battle/actors/PlayerActor.h"
#include "battle/actors/SkillFactory.h"
#include "battle/enemies/EnemyActor.h"
#include "bench/AllocCounter.h"
#include "engine/StandardSystems.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "foundation/EventManager.h"
#include "lobby/GameScenes.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;
constexpr float kTough = 1e9f;

void UseTempDataDir() {
    static const std::string dir = [] {
        std::string pattern = "/tmp/stagewalker-minion-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        return std::string(made ? made : "/tmp");
    }();
    Files::OverrideDirs(dir, dir + "/config");
    Files::EnsureDir(Files::DataDir());
    Files::EnsureDir(Files::ConfigDir());
    Settings::Reload();
}

void MakeTough(Actor& a) {
    a.m_Info.MaxHealth = a.m_Info.Health = kTough;
}

// The opened legend stage, filled up to 20 minions and 30 enemies and fighting.
struct LegendBattle {
    Engine engine;
    PlayerActor* hero = nullptr;
    ActorManager* manager = nullptr;
    std::vector<EnemyActor*> enemies;
    int minions = 0;

    LegendBattle() {
        AddStandardSystems(engine);
        RegisterGameScenes(engine);
        SetInGameStageTest(1, 1, true);
        engine.Scenes().LoadScene("2.InGame");
        // Past the loading screen and the stage's start, into the fight.
        for (int i = 0; i < 150; ++i) engine.Step(kFrame);
        hero = PlayerActor::Instance();
        manager = ActorManager::Instance();
        if (!hero || !manager) return;
        for (int i = manager->AllMinionCount(); i < 20; ++i)
            manager->InstantiateMinion(i % 2 ? MinionUnitType::Archer : MinionUnitType::Warrior, false);
        // More of the stage's own enemies, copies of those it spawned.
        std::vector<EnemyActor*> spawned = Enemies();
        for (size_t i = 0; !spawned.empty() && spawned.size() + i < 30; ++i) {
            SceneObject* copy = engine::Instantiate(spawned[i % spawned.size()]->Owner(), manager->m_EnemyRoot.Get());
            copy->GetTransform().SetPosition(manager->GetRandomPosition(spawned[i % spawned.size()]->GetTransform().Position(), 2.f));
        }
        engine.Step(kFrame);
        Toughen();
        manager->PauseAll(false);
        for (int i = 0; i < 240; ++i) engine.Step(kFrame);
        Toughen();
        enemies = Enemies();
        minions = int(manager->m_MinionRoot->GetComponentsInChildren<MinionActor>(false).size());
    }
    ~LegendBattle() {
        ClearInGameStageTest();
        engine.Scenes().UnloadAll(engine);
        TemplateRegistry::Instance().Clear();
    }
    std::vector<EnemyActor*> Enemies() const { return manager->m_EnemyRoot->GetComponentsInChildren<EnemyActor>(false); }
    void Toughen() {
        MakeTough(*hero);
        for (MinionActor* m : manager->m_MinionRoot->GetComponentsInChildren<MinionActor>(false)) MakeTough(*m);
        for (EnemyActor* e : Enemies()) MakeTough(*e);
    }
    bool Ready() const { return hero && manager && minions >= 20 && enemies.size() >= 30; }
    void Report(benchmark::State& state) const {
        state.counters["minions"] = minions;
        state.counters["enemies"] = double(enemies.size());
    }
};

// Microseconds `frames` frames take, `before` run ahead of the first.
template <class Before>
double TimeFrames(LegendBattle& b, int frames, Before before) {
    auto start = std::chrono::steady_clock::now();
    before();
    for (int i = 0; i < frames; ++i) b.engine.Step(kFrame);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_LegendFrameTwentyMinionsThirtyEnemies(benchmark::State& state) {
    Log::SetConsole(false);
    UseTempDataDir();
    EventManager::ResetForTests();
    {
        LegendBattle b;
        if (!b.Ready()) {
            state.SkipWithError("the legend battle did not fill up");
            return;
        }
        long allocations = 0;
        {
            bench_alloc::Scope counting;
            for (auto _ : state) b.engine.Step(kFrame);
            allocations = bench_alloc::count;
        }
        state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
        b.Report(state);
    }
    EventManager::ResetForTests();
}
BENCHMARK(BM_LegendFrameTwentyMinionsThirtyEnemies)->Unit(benchmark::kMicrosecond);

// One iteration: a stretch of `frames` frames with the cast at its start and one without.
// The iteration's time is the stretch with the cast per frame; "added_us_per_frame" the
// difference to the stretch without.
template <class Cast>
void MeasureSkill(benchmark::State& state, int frames, Cast cast) {
    Log::SetConsole(false);
    UseTempDataDir();
    EventManager::ResetForTests();
    {
        LegendBattle b;
        if (!b.Ready()) {
            state.SkipWithError("the legend battle did not fill up");
            return;
        }
        double with = 0, without = 0;
        for (auto _ : state) {
            double w = TimeFrames(b, frames, [&] { cast(b); });
            double wo = TimeFrames(b, frames, [] {});
            with += w;
            without += wo;
            state.SetIterationTime(w / frames * 1e-6);
        }
        const double n = double(state.iterations()) * frames;
        state.counters["plain_us_per_frame"] = without / n;
        state.counters["added_us_per_frame"] = (with - without) / n;
        b.Report(state);
    }
    EventManager::ResetForTests();
}

void BM_HealOverTwentyOneAllies(benchmark::State& state) {
    // Five pulses a second apart, and the last pulse's circles playing out.
    MeasureSkill(state, 330, [&](LegendBattle& b) {
        state.counters["allies"] = double(b.hero->GetAllies().size());
        b.hero->Heal();
    });
}
BENCHMARK(BM_HealOverTwentyOneAllies)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(12);

void BM_MeteorAmongThirtyEnemies(benchmark::State& state) {
    // The 3 s wait, the ring and its half-second shower, and the rocks' fall.
    MeasureSkill(state, 270, [&](LegendBattle& b) {
        // Aimed at one of the thirty, as the hero aims at its current target.
        EnemyActor* target = b.enemies.front();
        b.hero->m_Target = target;
        b.hero->Meteo();
    });
}
BENCHMARK(BM_MeteorAmongThirtyEnemies)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(12);

}  // namespace
