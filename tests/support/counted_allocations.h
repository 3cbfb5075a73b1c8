#pragma once

// Counts every heap allocation of the program, from any thread, by replacing the global
// allocation functions, the nothrow ones included (the software devices use those). Include
// it in exactly one source file of a test or benchmark program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace nuvek::testing {
inline std::atomic<long long> gAllocations{0};
}  // namespace nuvek::testing

void* operator new(std::size_t Size) {
  nuvek::testing::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(Size ? Size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t Size) { return operator new(Size); }
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  nuvek::testing::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(Size ? Size : 1);
}
void* operator new[](std::size_t Size, const std::nothrow_t& Tag) noexcept { return operator new(Size, Tag); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { std::free(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { std::free(P); }
