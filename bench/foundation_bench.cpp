// The event bus under load: one broadcast to 100 listeners. The allocation counter shows that
// a broadcast allocates nothing of its own (the counter must read 0 per broadcast).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "foundation/EventManager.h"

namespace {
// Counts heap allocations made on this thread while `g_Counting` is set.
thread_local bool g_Counting = false;
thread_local long g_Allocations = 0;

void* CountedAlloc(std::size_t size) {
    if (g_Counting) ++g_Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_Counting) ++g_Allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_Counting) ++g_Allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    g_Allocations = 0;
    g_Counting = true;
    for (auto _ : state) bus.Broadcast("UPDATE_GOLD", 1);
    g_Counting = false;
    state.counters["allocs_per_broadcast"] =
        benchmark::Counter(static_cast<double>(g_Allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 100);
    EventManager::ResetForTests();
}
BENCHMARK(BM_BroadcastTo100Listeners);

}  // namespace
