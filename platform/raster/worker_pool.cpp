#include "platform/raster/worker_pool.h"

#include <chrono>

#include <emmintrin.h>

namespace nuvek::raster {

namespace {

constexpr auto kWatch = std::chrono::microseconds(1000);  // how long idle threads watch

std::uint32_t RoundOf(std::uint64_t next) { return static_cast<std::uint32_t>(next >> 32); }

constexpr std::uint32_t kAffineBit = 0x80000000u;
int CountOf(std::uint64_t roundCount) { return static_cast<int>(static_cast<std::uint32_t>(roundCount) & ~kAffineBit); }
bool IsAffine(std::uint64_t roundCount) { return (static_cast<std::uint32_t>(roundCount) & kAffineBit) != 0; }
// A per-worker round publishes its counter with the next job far past any count, so a
// claim by a thread still in the counted loop takes nothing.
constexpr std::uint32_t kNoCountedJobs = 0x40000000u;

}  // namespace

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) FThreads.emplace_back([this, i] { Loop(i + 1); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
    FStopping.store(true, std::memory_order_release);
  }
  FWake.notify_all();
  for (std::thread& t : FThreads) t.join();
}

std::uint32_t WorkerPool::WorkAffine(int worker, std::uint64_t roundCount) {
  const std::uint32_t round = RoundOf(roundCount);
  const int count = CountOf(roundCount);
  // Run sets each job's mark to the round before this one; taking a job moves it to this
  // round. A thread still reading an older round expects an older mark and takes nothing.
  for (int i = 0; i < count; ++i) {
    const int job = (worker + i) % count;
    std::uint32_t mark = round - 1;
    if (FTaken[job].load(std::memory_order_relaxed) != mark ||
        !FTaken[job].compare_exchange_strong(mark, round, std::memory_order_acq_rel))
      continue;
    FJob.load(std::memory_order_relaxed)(FContext.load(std::memory_order_relaxed), job, worker);
    FDone.fetch_add(1, std::memory_order_release);
  }
  return round;
}

std::uint32_t WorkerPool::Work(int worker) {
  {
    const std::uint64_t round = FRoundCount.load(std::memory_order_acquire);
    if (IsAffine(round)) return WorkAffine(worker, round);
  }
  for (;;) {
    const std::uint64_t claim = FNext.fetch_add(1, std::memory_order_acq_rel);
    const int job = static_cast<int>(static_cast<std::uint32_t>(claim));
    // A claim past the end of an old round may be read after the next round has begun:
    // it is that old round's, whatever the newer count says.
    const std::uint64_t round = FRoundCount.load(std::memory_order_acquire);
    if (RoundOf(round) != RoundOf(claim) || IsAffine(round) || job >= CountOf(round)) return RoundOf(claim);
    FJob.load(std::memory_order_relaxed)(FContext.load(std::memory_order_relaxed), job, worker);
    FDone.fetch_add(1, std::memory_order_release);
  }
}

void WorkerPool::Run(int count, Job job, void* context, Affinity affinity) {
  if (count <= 0) return;
  if (FThreads.empty() || count == 1) {
    for (int j = 0; j < count; ++j) job(context, j, 0);
    return;
  }
  const bool affine = affinity == Affinity::PerWorker && count <= kMaxAffine;
  FJob.store(job, std::memory_order_relaxed);
  FContext.store(context, std::memory_order_relaxed);
  ++FRound;
  FDone.store(0, std::memory_order_relaxed);
  if (affine)
    for (int j = 0; j < count; ++j) FTaken[j].store(FRound - 1, std::memory_order_relaxed);
  FRoundCount.store(std::uint64_t(FRound) << 32 | std::uint32_t(count) | (affine ? kAffineBit : 0u),
                    std::memory_order_release);
  // Publishes the round.
  FNext.store(std::uint64_t(FRound) << 32 | (affine ? kNoCountedJobs : 0u), std::memory_order_release);
  {
    std::lock_guard<std::mutex> lock(FMutex);
    if (FSleepers > 0) FWake.notify_all();
  }
  Work(0);
  // The last jobs are running on threads that are awake: wait for them.
  for (int spins = 0; FDone.load(std::memory_order_acquire) != count; ++spins) {
    if (spins < 4096)
      _mm_pause();
    else
      std::this_thread::yield();
  }
}

void WorkerPool::Loop(int worker) {
  std::uint32_t seen = 0;
  auto fresh = [&] { return RoundOf(FNext.load(std::memory_order_acquire)) != seen; };
  for (;;) {
    // Watch for the next round, then sleep until it comes.
    const auto until = std::chrono::steady_clock::now() + kWatch;
    bool started = false;
    for (int spins = 0;; ++spins) {
      if (fresh()) {
        started = true;
        break;
      }
      if (FStopping.load(std::memory_order_acquire)) return;
      _mm_pause();
      if ((spins & 255) == 255 && std::chrono::steady_clock::now() > until) break;
    }
    if (!started) {
      std::unique_lock<std::mutex> lock(FMutex);
      ++FSleepers;
      FWake.wait(lock, [&] { return FStop || fresh(); });
      --FSleepers;
      if (FStop) return;
    }
    seen = Work(worker);
  }
}

}  // namespace nuvek::raster
