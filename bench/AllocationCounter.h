#pragma once
// Counts heap allocations by replacing the global operator new. The replacements are definitions:
// include this header in exactly one source file of a benchmark executable.
#include <atomic>
#include <cstdlib>
#include <new>

namespace Korvan::Bench {
namespace detail {
inline std::atomic<long long> g_Allocations{0};
}
// Allocations made by this process so far (every thread).
inline long long AllocationCount() { return detail::g_Allocations.load(std::memory_order_relaxed); }
}  // namespace Korvan::Bench

// Every replaced form below allocates with malloc and frees with free; GCC cannot see that
// operator new[] forwards to operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    Korvan::Bench::detail::g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
