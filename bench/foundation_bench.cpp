// The event bus under load: one broadcast to 100 listeners. The allocation counter shows that
// a broadcast allocates nothing of its own (the counter must read 0 per broadcast).
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "foundation/EventManager.h"

namespace {

class BenchListener : public engine::ComponentT<BenchListener> {
public:
    long received = 0;
};

void BM_BroadcastTo100Listeners(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine engine;
    auto& scene = engine.ActiveScene();
    EventManager::ResetForTests();
    EventManager& bus = EventManager::Instance();
    for (int i = 0; i < 100; ++i) {
        auto* l = scene.CreateObject("Listener").AddComponent<BenchListener>();
        bus.Listen("UPDATE_GOLD", l, [l](const std::string&, const engine::AnyRef&, const BoxedValue& p) {
            l->received += p.AsInt();
        });
    }
    long allocations = 0;
    {
        bench_alloc::Scope counting;
        for (auto _ : state) bus.Broadcast("UPDATE_GOLD", 1);
        allocations = bench_alloc::count;
    }
    state.counters["allocs_per_broadcast"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 100);
    EventManager::ResetForTests();
}
BENCHMARK(BM_BroadcastTo100Listeners);

}  // namespace
