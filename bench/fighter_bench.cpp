// One headless frame of a fight of 25 fighters a side through their animators on a baked mesh:
// searching, chasing, attacking, the damage routine and its floating numbers. Nobody dies (the
// health is huge), so every measured frame fights. Allocations per frame are reported: 5.1
// before the tweens kept their room and the sound timers fitted in place, 0.07 after (the
// damage-number pool still growing to the load).
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "foundation/SoundManager.h"
#include "tests/battle/actors/FighterArena.h"

namespace {

void BM_FighterFrame25ASide(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine eng;
    engine::PhysicsSystem::Of(eng);
    engine::NavigationSystem::Of(eng);
    engine::Tweens::SetCapacity(500, 312);
    engine::Random::InitState(5);
    SoundManager::CreateInScene(eng.ActiveScene());
    fighter_arena::Arena arena;
    fighter_arena::Build(eng.ActiveScene(), arena, 25);
    eng.Step(0.02f);
    fighter_arena::BakeNavMesh(arena);
    for (auto* f : arena.all) f->m_Info.MaxHealth = f->m_Info.Health = 1e9f;
    // Into the fight, with the number pool cycling.
    for (int i = 0; i < 300; ++i) eng.Step(1.f / 60.f);
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        bench_alloc::Scope scope;
        eng.Step(1.f / 60.f);
        allocs += bench_alloc::count;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
}
BENCHMARK(BM_FighterFrame25ASide)->Unit(benchmark::kMicrosecond);

}  // namespace
