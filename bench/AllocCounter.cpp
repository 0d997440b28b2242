// The bench binary's global operator new and delete: malloc and free, counting each allocation
// made on this thread while `bench_alloc::counting` is set.
//
// To find where a frame allocates, run the binary with STAGEWALKER_ALLOC_TRACE=1: the call stacks
// of the counted allocations are gathered and, at exit, the most frequent ones are printed as
// "binary(+offset)" lines (resolve them with `addr2line -f -C -e <binary> <offset>...`).
#include "bench/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace bench_alloc {
thread_local bool counting = false;
thread_local long count = 0;
}  // namespace bench_alloc

namespace {

// Fixed tables (nothing here may allocate through operator new).
constexpr int kDepth = 40;
constexpr int kMaxStacks = 2048;
struct Stack {
    void* frames[kDepth];
    int depth;
    long hits;
};
Stack g_Stacks[kMaxStacks];
int g_StackCount = 0;
thread_local bool t_InTrace = false;
// The stacks recorded since the current Scope began, so a benchmark can take them back.
constexpr int kMaxScopeHits = 4096;
int g_ScopeHits[kMaxScopeHits];
int g_ScopeHitCount = 0;

bool TraceWanted() {
    static const bool wanted = std::getenv("STAGEWALKER_ALLOC_TRACE") != nullptr;
    return wanted;
}

void PrintStacks() {
    // The most frequent first: a plain selection over the small table.
    for (int shown = 0; shown < 40 && shown < g_StackCount; ++shown) {
        int best = shown;
        for (int i = shown + 1; i < g_StackCount; ++i)
            if (g_Stacks[i].hits > g_Stacks[best].hits) best = i;
        Stack tmp = g_Stacks[shown];
        g_Stacks[shown] = g_Stacks[best];
        g_Stacks[best] = tmp;
        if (g_Stacks[shown].hits <= 0) break;
        std::fprintf(stderr, "=== %ld allocations from:\n", g_Stacks[shown].hits);
        std::fflush(stderr);
        backtrace_symbols_fd(g_Stacks[shown].frames + 2, g_Stacks[shown].depth - 2, STDERR_FILENO);
    }
}

void Record() {
    if (t_InTrace) return;
    t_InTrace = true;
    static bool registered = [] { return std::atexit(PrintStacks) == 0; }();
    (void)registered;
    Stack s{};
    s.depth = backtrace(s.frames, kDepth);
    int i = 0;
    for (; i < g_StackCount; ++i)
        if (g_Stacks[i].depth == s.depth && std::memcmp(g_Stacks[i].frames, s.frames, sizeof(void*) * size_t(s.depth)) == 0)
            break;
    if (i < g_StackCount) {
        ++g_Stacks[i].hits;
    } else if (g_StackCount < kMaxStacks) {
        s.hits = 1;
        g_Stacks[g_StackCount++] = s;
    } else {
        i = -1;
    }
    if (i >= 0 && g_ScopeHitCount < kMaxScopeHits) g_ScopeHits[g_ScopeHitCount++] = i;
    t_InTrace = false;
}

void Count() {
    if (!bench_alloc::counting) return;
    ++bench_alloc::count;
    if (TraceWanted()) Record();
}

void* CountedAlloc(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace bench_alloc {
void BeginTraceScope() { g_ScopeHitCount = 0; }

void ForgetScopeTrace() {
    for (int k = 0; k < g_ScopeHitCount; ++k) --g_Stacks[g_ScopeHits[k]].hits;
    g_ScopeHitCount = 0;
}
}  // namespace bench_alloc

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
