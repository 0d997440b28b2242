/*
 * Times the engine's frame loop, first with a scene that gets no objects, then with a given number
 * of objects that each tick one small component. Each benchmark owns its engine, so no objects
 * carry over.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace {

class Spinner : public engine::ComponentT<Spinner> {
public:
    float angle = 0;
    void Tick() override { angle += engine::Time::deltaTime() * 90.f; }
};

void BM_EmptyFrame(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine engine;
    engine.ActiveScene();
    for (auto _ : state) engine.Step(1.f / 60.f);
}
BENCHMARK(BM_EmptyFrame);

// A frame of the loop with N objects, each with a ticking component.
void BM_FrameWithObjects(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine engine;
    auto& scene = engine.ActiveScene();
    for (int i = 0; i < state.range(0); ++i) scene.CreateObject("Obj").AddComponent<Spinner>();
    engine.Step(1.f / 60.f);  // StartUps
    for (auto _ : state) engine.Step(1.f / 60.f);
    // Counts object ticks: 2000 objects add 2000 items per iteration, so the rate reads as objects
    // per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(2000);

}  // namespace
