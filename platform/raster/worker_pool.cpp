#include "platform/raster/worker_pool.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

#include <chrono>

#include <emmintrin.h>

namespace nuvek::raster {

int DefaultWorkerThreads(const char* EnvironmentVariable) {
  if (const char* value = std::getenv(EnvironmentVariable)) {
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (end != value && *end == '\0' && n >= 0) return static_cast<int>(std::min(n, 64L));
  }
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors - 1, 0, 15);
}

namespace {

constexpr auto kWatch = std::chrono::microseconds(250);  // how long idle threads watch
// A round is late when it took this much longer than its work alone would have: less is
// the cost of handing work over, not threads held off their cores.
constexpr auto kLateBy = std::chrono::microseconds(100);
constexpr int kFirstTrial = 16, kLastTrial = 1024;  // on-time rounds before a trial

using Clock = std::chrono::steady_clock;

std::chrono::nanoseconds ThreadTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Times the calling thread was taken off its core while it could have run.
long Preemptions() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}

std::uint32_t RoundOf(std::uint64_t next) { return static_cast<std::uint32_t>(next >> 32); }

constexpr std::uint32_t kAffineBit = 0x80000000u;
int CountOf(std::uint64_t roundCount) { return static_cast<int>(static_cast<std::uint32_t>(roundCount) & ~kAffineBit); }
bool IsAffine(std::uint64_t roundCount) { return (static_cast<std::uint32_t>(roundCount) & kAffineBit) != 0; }
// A per-worker round publishes its counter with the next job far past any count, so a
// claim by a thread still in the counted loop takes nothing.
constexpr std::uint32_t kNoCountedJobs = 0x40000000u;

}  // namespace

void ActiveThreadPolicy::RoundDone(Duration wall, Duration alone) {
  if (wall > alone + kLateBy) {
    // Half of the threads, or fewer when the round took far longer than its work: they
    // were getting little time.
    const double share = std::chrono::duration<double>(alone) / std::chrono::duration<double>(wall);
    FActive = static_cast<int>(FActive * std::min(0.5, share));
    FOnTime = 0;
    FTrialAfter = std::min(FTrialAfter * 2, kLastTrial);
    return;
  }
  if (FActive == FThreads) {
    FTrialAfter = kFirstTrial;
    return;
  }
  if (++FOnTime < FTrialAfter) return;
  FOnTime = 0;
  FActive = std::clamp(FActive * 2, 1, FThreads);
}

WorkerPool::WorkerPool(int threads)
    : FAsleep(std::size_t(std::max(threads, 0)) + 1, 0),
      FPolicy(std::max(threads, 0)),
      FActive(std::max(threads, 0)) {
  for (int i = 0; i <= threads; ++i) FWake.push_back(std::make_unique<std::condition_variable>());
  for (int i = 0; i < threads; ++i) FThreads.emplace_back([this, i] { Loop(i + 1); });
}

WorkerPool::~WorkerPool() {
  Settle();
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
    FStopping.store(true, std::memory_order_release);
  }
  for (auto& wake : FWake) wake->notify_all();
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
    RunJob(job, worker);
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
    RunJob(job, worker);
  }
}

// The caller's processor time is taken over the whole round; a thread's over its jobs.
void WorkerPool::RunJob(int job, int worker) {
  const Job run = FJob.load(std::memory_order_relaxed);
  void* const context = FContext.load(std::memory_order_relaxed);
  if (worker == 0) {
    FCallerWatched += run(context, job, 0);
  } else {
    const std::chrono::nanoseconds start = ThreadTime();
    const Clock::duration watched = run(context, job, worker);
    const auto worked = std::chrono::duration_cast<std::chrono::nanoseconds>(ThreadTime() - start - watched);
    if (worked.count() > 0) FThreadsWork.fetch_add(worked.count(), std::memory_order_relaxed);
  }
  FDone.fetch_add(1, std::memory_order_release);
}

void WorkerPool::Run(int count, Job job, void* context, Affinity affinity) {
  if (count <= 0) return;
  Settle();
  const int active = ActiveThreads();
  if (active == 0 || count == 1) {
    for (int j = 0; j < count; ++j) job(context, j, 0);
    if (active == 0) NoteAlone();
    return;
  }
  Publish(count, job, context, affinity == Affinity::PerWorker && count <= kMaxAffine, active);
  Work(0);
  EndRound();
  Settle();
}

int WorkerPool::Start(int count, Job job, void* context) {
  Settle();
  FStartedCount = 0;
  const int active = ActiveThreads();
  if (count <= 0 || active == 0) return 0;
  FStartedCount = count;
  Publish(count, job, context, false, active);
  return count;
}

void WorkerPool::NoteAlone() {
  if (FThreads.empty()) return;
  Settle();
  FPolicy.RoundAlone();
  FActive.store(FPolicy.Active(), std::memory_order_relaxed);
}

void WorkerPool::Finish(Clock::duration watched) {
  if (FStartedCount == 0) {
    NoteAlone();
    return;
  }
  FCallerWatched += watched;
  Work(0);
  EndRound();
  FStartedCount = 0;
}

void WorkerPool::EndRound() {
  FQuiet.store(Preemptions() == FCallerPreemptions, std::memory_order_relaxed);
  FRoundWall = Clock::now() - FRoundStart;
  FCallerWork = std::max(Clock::duration{}, Clock::duration(ThreadTime() - FCallerStart) - FCallerWatched);
  FUnsettled = true;
}

void WorkerPool::Publish(int count, Job job, void* context, bool affine, int active) {
  FJob.store(job, std::memory_order_relaxed);
  FContext.store(context, std::memory_order_relaxed);
  ++FRound;
  FDone.store(0, std::memory_order_relaxed);
  FThreadsWork.store(0, std::memory_order_relaxed);
  FRoundStart = Clock::now();
  FCallerStart = ThreadTime();
  FCallerPreemptions = Preemptions();
  FCallerWatched = {};
  if (affine)
    for (int j = 0; j < count; ++j) FTaken[j].store(FRound - 1, std::memory_order_relaxed);
  FRoundCount.store(std::uint64_t(FRound) << 32 | std::uint32_t(count) | (affine ? kAffineBit : 0u),
                    std::memory_order_release);
  // Publishes the round.
  FNext.store(std::uint64_t(FRound) << 32 | (affine ? kNoCountedJobs : 0u), std::memory_order_release);
  std::lock_guard<std::mutex> lock(FMutex);
  WakeSleepers(active, 1);
}

// Each wake holds the waker up for a system call: the caller, whose time is the frame's,
// wakes one thread and each thread woken wakes two more, so waking many costs it little.
void WorkerPool::WakeSleepers(int active, int most) {
  for (int w = 1, woken = 0; w <= active && woken < most && FSleepers > 0; ++w)
    if (FAsleep[std::size_t(w)] == 1) {
      FAsleep[std::size_t(w)] = 2;
      FWake[std::size_t(w)]->notify_one();
      ++woken;
    }
}

void WorkerPool::Settle() {
  if (!FUnsettled) return;
  FUnsettled = false;
  const int count = CountOf(FRoundCount.load(std::memory_order_relaxed));
  if (FDone.load(std::memory_order_acquire) != count) {
    // Threads still on their way out hold the caller up now: that counts against the round.
    const auto start = Clock::now();
    for (int spins = 0; FDone.load(std::memory_order_acquire) != count; ++spins) {
      if (spins < 4096)
        _mm_pause();
      else
        std::this_thread::yield();
    }
    FRoundWall += Clock::now() - start;
  }
  FPolicy.RoundDone(FRoundWall, FCallerWork + std::chrono::nanoseconds(FThreadsWork.load(std::memory_order_relaxed)));
  FActive.store(FPolicy.Active(), std::memory_order_relaxed);
}

void WorkerPool::Loop(int worker) {
  std::uint32_t seen = 0;
  auto fresh = [&] { return RoundOf(FNext.load(std::memory_order_acquire)) != seen; };
  for (;;) {
    // Watch for the next round, then sleep until it comes; a thread standing down sleeps
    // at once, as all do after a round in which the caller was held off its core: then
    // watching only takes time from it and the machine.
    const auto until = std::chrono::steady_clock::now() + kWatch;
    bool started = false;
    for (int spins = 0; Active(worker) && FQuiet.load(std::memory_order_relaxed); ++spins) {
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
      while (!FStop && !(fresh() && Active(worker))) {
        FAsleep[std::size_t(worker)] = 1;  // 2 once a thread has woken it
        FWake[std::size_t(worker)]->wait(lock);
      }
      FAsleep[std::size_t(worker)] = 0;
      --FSleepers;
      if (FStop) return;
      WakeSleepers(ActiveThreads(), 2);
    }
    seen = Work(worker);
  }
}

}  // namespace nuvek::raster
