#include "ui/component_memory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define NUVEK_SYSTEM_ALLOCATOR_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUVEK_SYSTEM_ALLOCATOR_ONLY 1
#endif
#endif

namespace nuvek::component_memory {

#if defined(NUVEK_SYSTEM_ALLOCATOR_ONLY)

void* Allocate(std::size_t Size) { return ::operator new(Size); }
void Release(void* P, std::size_t) noexcept { ::operator delete(P); }

#else

namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kLargest = 4096;

struct TFreeBlock {
  TFreeBlock* Next;
};

// Set once this thread's pool is gone (components destroyed later, by static objects,
// go straight to the system allocator); a plain flag lives as long as the thread.
thread_local bool PoolGone = false;

struct TPool {
  TFreeBlock* Heads[kLargest / kStep] = {};
  std::size_t Kept = 0;

  ~TPool() {
    PoolGone = true;
    for (std::size_t i = 0; i < kLargest / kStep; ++i)
      while (TFreeBlock* block = Heads[i]) {
        Heads[i] = block->Next;
        ::operator delete(block);
      }
  }
};

thread_local TPool Pool;

// Sizes 1 .. kLargest by their step; every block of a step has the step's full size.
inline bool Pooled(std::size_t Size) { return Size - 1 < kLargest; }
inline std::size_t StepOf(std::size_t Size) { return (Size - 1) / kStep; }

}  // namespace

void* Allocate(std::size_t Size) {
  if (!Pooled(Size)) return ::operator new(Size);
  const std::size_t step = StepOf(Size);
  if (!PoolGone) {
    TPool& pool = Pool;
    if (TFreeBlock* block = pool.Heads[step]) {
      pool.Heads[step] = block->Next;
      pool.Kept -= (step + 1) * kStep;
      return block;
    }
  }
  return ::operator new((step + 1) * kStep);
}

void Release(void* P, std::size_t Size) noexcept {
  if (!P) return;
  if (!Pooled(Size)) {
    ::operator delete(P);
    return;
  }
  const std::size_t step = StepOf(Size);
  const std::size_t bytes = (step + 1) * kStep;
  if (!PoolGone) {
    TPool& pool = Pool;
    if (pool.Kept + bytes <= kKeptBytes) {
      auto* block = static_cast<TFreeBlock*>(P);
      block->Next = pool.Heads[step];
      pool.Heads[step] = block;
      pool.Kept += bytes;
      return;
    }
  }
  ::operator delete(P);
}

#endif

}  // namespace nuvek::component_memory
