// The heaviest fight the game has (a boss, its summons, 30 enemies, minions, casts, a beam, a
// hazard, a meteor, sparks and numbers) stepped past its warm-up: a frame that makes no object
// must not ask the heap for anything. Rooms are made when the scene and its fighters are built;
// a frame that grows a list finds a cause to mend (run this binary with STAGEWALKER_ALLOC_TRACE=1
// to print the stacks of the steady frames' allocations).
//
// The count goes through this binary's own operator new, so it means the same under the
// sanitizers (their allocator sits below it).
#include <gtest/gtest.h>

#include "bench/AllocCounter.h"
#include "bench/BossField.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "foundation/EventManager.h"

namespace {

constexpr int kCountedFrames = 900;

TEST(SteadyFrame, BossFightAllocatesNothing) {
    engine::Log::SetConsole(false);
    EventManager::ResetForTests();
    long steadyAllocations = 0, steadyFrames = 0;
    int firstAllocatingFrame = -1;
    {
        engine::Engine engine;
        bench_boss::BossField field;
        field.Build(engine);
        for (int i = 0; i < bench_boss::kWarmUpFrames; ++i) {
            field.Refill();
            engine.Step(1.f / 60.f);
        }
        for (int i = 0; i < kCountedFrames; ++i) {
            field.Refill();
            const uint64_t made = engine::Object::CreatedCount();
            long allocations = 0;
            bool spawned = false;
            {
                bench_alloc::Scope counting;
                engine.Step(1.f / 60.f);
                allocations = bench_alloc::count;
                spawned = engine::Object::CreatedCount() != made;
                if (spawned) bench_alloc::ForgetScopeTrace();
            }
            if (spawned) continue;  // spawning frames may allocate
            ++steadyFrames;
            steadyAllocations += allocations;
            if (allocations && firstAllocatingFrame < 0) firstAllocatingFrame = i;
        }
    }
    engine::TemplateRegistry::Instance().Clear();
    EventManager::ResetForTests();
    // Most frames spawn nothing (the fighters shoot now and then): the check covers hundreds.
    EXPECT_GT(steadyFrames, kCountedFrames / 2);
    EXPECT_EQ(steadyAllocations, 0) << "over " << steadyFrames << " steady frames; the first that allocated is "
                                    << firstAllocatingFrame << " after the warm-up";
}

}  // namespace
