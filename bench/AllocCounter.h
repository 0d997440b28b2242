#pragma once
// One counting global operator new for the whole bench binary (bench/AllocCounter.cpp). A
// benchmark sets `counting` around the code it measures and reads `count` afterwards.
namespace bench_alloc {
extern thread_local bool counting;
extern thread_local long count;

void BeginTraceScope();
// Takes the stacks traced since the current Scope began out of the printed set: for a benchmark
// that only wants the allocations of some of its measured windows (e.g. the steady frames).
void ForgetScopeTrace();

// Counts the allocations made on this thread while it lives.
struct Scope {
    Scope() {
        BeginTraceScope();
        count = 0;
        counting = true;
    }
    ~Scope() { counting = false; }
};
}  // namespace bench_alloc
