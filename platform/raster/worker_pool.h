#pragma once

// A small pool of threads that run numbered jobs together with the caller. Internal to the
// software layer.
//
// Rounds may come back to back, so threads keep watching for the next round for a while
// (a quarter of a millisecond) before they sleep. Waking a sleeping thread holds the waker
// up for a system call that gets an idle processor going (some 20 microseconds under a
// hypervisor), so the caller wakes one and each thread woken wakes two more, and a round
// started while the caller still has its own work (Start) hides the wait for them. A
// round ends when its jobs are done, whichever threads did them, so a
// thread that is asleep or descheduled before it claims a job never holds the caller up.
// The counters the threads write sit on cache lines of their own.
//
// A thread descheduled while it holds a job does hold the round up, and on a machine busy
// with other work that costs more than the threads gain. So the pool judges each round
// against what one thread would have taken: the processor time the round's work took on
// all threads (the caller's from the start of the round, less the time any thread only
// watched for work). A round that took longer than that is late: half of the active
// threads stand down and sleep, more when the threads got little time. After a run of
// rounds on time the active threads double again, tried less often each time a trial
// fails. With no active thread, rounds run on the caller alone.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nuvek::raster {

// How many of a pool's threads take part in its rounds, from how the rounds went: see
// the pool's comment above.
class ActiveThreadPolicy {
 public:
  using Duration = std::chrono::steady_clock::duration;
  explicit ActiveThreadPolicy(int threads) : FThreads(threads), FActive(threads) {}
  int Active() const { return FActive; }
  // A round with threads that took `wall` from its start to its end, against `alone`: the
  // processor time its work took on all threads together.
  void RoundDone(Duration wall, Duration alone);
  // A round the caller ran alone.
  void RoundAlone() { RoundDone({}, {}); }

 private:
  int FThreads, FActive;
  int FOnTime = 0;       // rounds on time since the last change
  int FTrialAfter = 16;  // on-time rounds before more threads are tried
};

// Worker threads for a draw pipeline: the value of the environment variable when it holds
// a count (at most 64), else one less than the processor count, at most 15: threads that
// find no work soon sleep, and under load they stand down (see the pool).
int DefaultWorkerThreads(const char* EnvironmentVariable);

class WorkerPool {
 public:
  // A job returns how long it only watched for work from other threads, which is no work
  // of the round's.
  using Job = std::chrono::steady_clock::duration (*)(void* context, int job, int worker);

  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Threads() const { return static_cast<int>(FThreads.size()); }
  // Threads that currently take part in rounds (at most Threads()).
  int ActiveThreads() const { return FActive.load(std::memory_order_relaxed); }
  // Runs job(context, j, worker) for j in [0, count) and returns when all have run. The
  // caller is worker 0, the pool's threads 1 to Threads(). Not reentrant.
  //
  // With Affinity::PerWorker (and at most kMaxAffine jobs) each worker takes job
  // worker % count first and then any other one not yet taken: rounds that touch the same
  // memory per job number each time keep it in the same core's cache, and a thread that
  // comes late still holds nobody up.
  enum class Affinity { Any, PerWorker };
  static constexpr int kMaxAffine = 72;
  void Run(int count, Job job, void* context, Affinity affinity = Affinity::Any);

  // A round the caller does not wait for at once: Start publishes it to the active threads
  // (none when there are none: the caller does the work itself) and returns how many jobs
  // it published; the caller goes on with its own work. Once the round's work is done,
  // Finish runs the jobs no thread has claimed and ends the round for the caller, who
  // tells it how long it only watched for the threads meanwhile. Threads may still be on
  // their way out of their jobs (a thread descheduled just then would hold the caller up
  // for its whole time off the core): Settle waits for them, and must come before the
  // jobs' context changes; Start and NoteAlone settle first.
  int Start(int count, Job job, void* context);
  // The caller did a round's work alone without Start (the threads had all stood down).
  void NoteAlone();
  void Finish(std::chrono::steady_clock::duration watched);
  void Settle();

 private:
  void Publish(int count, Job job, void* context, bool affine, int active);
  void EndRound();  // the caller's part of the round is over
  void RunJob(int job, int worker);
  void WakeSleepers(int active, int most);  // with FMutex held
  void Loop(int worker);
  // Claims and runs jobs of the newest round until it has none left; returns that round.
  std::uint32_t Work(int worker);
  std::uint32_t WorkAffine(int worker, std::uint64_t roundCount);
  bool Active(int worker) const { return worker <= FActive.load(std::memory_order_relaxed); }

  std::vector<std::thread> FThreads;
  // Round parameters, written by Run before it publishes the round. A thread that claims
  // a job of a round reads them after the claim, and the round cannot end (nor the next
  // begin) before that job is done, so they are that round's.
  std::atomic<Job> FJob{nullptr};
  std::atomic<void*> FContext{nullptr};
  std::atomic<std::uint64_t> FRoundCount{0};  // round number high, kAffineBit and job count low
  std::uint32_t FRound = 0;  // the caller's count of rounds
  int FStartedCount = 0;     // jobs of the round Start published, 0 when none
  // The caller's: when the round started, its processor time then, and how long it watched;
  // at its end, how long it took and the caller's work in it, until Settle judges it.
  std::chrono::steady_clock::time_point FRoundStart;
  std::chrono::nanoseconds FCallerStart{0};
  std::chrono::steady_clock::duration FCallerWatched{}, FRoundWall{}, FCallerWork{};
  bool FUnsettled = false;
  long FCallerPreemptions = 0;  // at the start of the round
  std::mutex FMutex;
  // One per thread, so waking the active threads leaves the inactive ones asleep.
  std::vector<std::unique_ptr<std::condition_variable>> FWake;
  std::vector<char> FAsleep;  // per thread, guarded by FMutex: 1 asleep, 2 being woken
  int FSleepers = 0;  // guarded by FMutex
  ActiveThreadPolicy FPolicy;  // the caller's
  std::atomic<int> FActive{0};  // FPolicy.Active(), for the threads to read
  bool FStop = false;  // guarded by FMutex
  // Round number in the high half, next job in the low half: a claim is one addition.
  alignas(64) std::atomic<std::uint64_t> FNext{0};
  alignas(64) std::atomic<int> FDone{0};  // jobs of this round finished
  // Processor time the pool's threads worked on this round's jobs, in nanoseconds.
  std::atomic<std::int64_t> FThreadsWork{0};
  // Per job of a per-worker round: the last round that took it.
  alignas(64) std::atomic<std::uint32_t> FTaken[kMaxAffine] = {};
  alignas(64) std::atomic<bool> FStopping{false};
  // The caller kept its core through the last round: idle threads may watch for the next.
  std::atomic<bool> FQuiet{true};
};

}  // namespace nuvek::raster
