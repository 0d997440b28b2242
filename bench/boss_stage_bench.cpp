// A boss fight's frame, headless (the fight of bench/BossField.h); heap allocations per frame
// are reported (the 30 casts are refilled outside the timed step: spawning is their cost).
// The fighters' own shots leave their builders inside the step, so "steady_allocs_per_frame"
// counts only the frames that made no object at all: those must allocate nothing.
//
// Measured (Release, a shared 15-core machine, 11 enemies): about 0.11-0.15 ms a frame; about
// 3 allocations a frame, all on the frames that spawn (shots leaving their builders, markers);
// the frames that spawn nothing allocate nothing (tests/steady holds that).
#include <benchmark/benchmark.h>

#include "battle/actors/ActorManager.h"
#include "bench/AllocCounter.h"
#include "bench/BossField.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "foundation/EventManager.h"

namespace {

using namespace engine;

void BM_BossStageFrame(benchmark::State& state) {
    Log::SetConsole(false);
    EventManager::ResetForTests();
    {
        Engine engine;
        bench_boss::BossField f;
        f.Build(engine);
        for (int i = 0; i < bench_boss::kWarmUpFrames; ++i) {
            f.Refill();
            engine.Step(1.f / 60.f);
        }
        long allocations = 0, frames = 0, steadyAllocations = 0, steadyFrames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            f.Refill();
            state.ResumeTiming();
            const uint64_t made = Object::CreatedCount();
            bench_alloc::Scope counting;
            engine.Step(1.f / 60.f);
            allocations += bench_alloc::count;
            ++frames;
            if (Object::CreatedCount() == made) {
                steadyAllocations += bench_alloc::count;
                ++steadyFrames;
            } else {
                bench_alloc::ForgetScopeTrace();  // traces show the steady frames' allocations only
            }
        }
        state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
        state.counters["steady_allocs_per_frame"] = steadyFrames ? double(steadyAllocations) / double(steadyFrames) : 0.0;
        state.counters["steady_frames"] = frames ? double(steadyFrames) / double(frames) : 0.0;
        state.counters["enemies"] = double(f.manager->EnemiesCount());
    }
    TemplateRegistry::Instance().Clear();
    EventManager::ResetForTests();
}
BENCHMARK(BM_BossStageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
