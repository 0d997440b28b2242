// The bench binary's global operator new and delete: malloc and free, counting each allocation
// made on this thread while `bench_alloc::counting` is set.
#include "bench/AllocCounter.h"

#include <cstdlib>
#include <new>

namespace bench_alloc {
thread_local bool counting = false;
thread_local long count = 0;
}  // namespace bench_alloc

namespace {
void* CountedAlloc(std::size_t size) {
    if (bench_alloc::counting) ++bench_alloc::count;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (bench_alloc::counting) ++bench_alloc::count;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (bench_alloc::counting) ++bench_alloc::count;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
