#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/raster/worker_pool.h"

namespace nuvek::raster {
namespace {

struct Tally {
  std::vector<std::atomic<int>> runs = std::vector<std::atomic<int>>(16);
};

using Duration = std::chrono::steady_clock::duration;

Duration Count(void* context, int job, int) {
  static_cast<Tally*>(context)->runs[job].fetch_add(1);
  return {};
}

// Rounds of different sizes back to back, as a frame runs them: every job of every round
// runs exactly once, also when threads come late to a round that has already ended.
TEST(D3D11WorkerPool, EveryJobOfEveryRoundRunsOnce) {
  WorkerPool pool(5);
  Tally tally;
  for (int round = 0; round < 20000; ++round) {
    const int count = 2 + round % 9;
    pool.Run(count, &Count, &tally);
    for (int j = 0; j < count; ++j) ASSERT_EQ(tally.runs[j].exchange(0), 1) << "round " << round << " job " << j;
    for (int j = count; j < 16; ++j) ASSERT_EQ(tally.runs[j].load(), 0) << "round " << round << " job " << j;
  }
}

// Per-worker rounds mixed with counted ones, as a frame runs them: still every job once,
// including threads that read a round late or come from a round of the other kind.
TEST(D3D11WorkerPool, PerWorkerRoundsAmongCountedRunEveryJobOnce) {
  WorkerPool pool(5);
  Tally tally;
  for (int round = 0; round < 20000; ++round) {
    const int count = 2 + round % 7;
    const auto affinity = round % 3 == 0 ? WorkerPool::Affinity::Any : WorkerPool::Affinity::PerWorker;
    pool.Run(count, &Count, &tally, affinity);
    for (int j = 0; j < count; ++j) ASSERT_EQ(tally.runs[j].exchange(0), 1) << "round " << round << " job " << j;
    for (int j = count; j < 16; ++j) ASSERT_EQ(tally.runs[j].load(), 0) << "round " << round << " job " << j;
  }
}

// Rounds after the threads have gone to sleep: each job waits until every job of the
// round has started, which only happens when every thread woke for it (the caller wakes
// two, and each thread woken wakes more). A thread left asleep shows as a job that gave up.
struct Gathering {
  std::atomic<int> started{0}, gaveUp{0};
  int count = 0;
};

Duration Gather(void* context, int, int) {
  auto& g = *static_cast<Gathering*>(context);
  g.started.fetch_add(1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (g.started.load() < g.count)
    if (std::chrono::steady_clock::now() > until) {
      g.gaveUp.fetch_add(1);
      break;
    }
  return {};
}

TEST(D3D11WorkerPool, SleepingThreadsAllWakeForTheNextRound) {
  WorkerPool pool(7);
  for (int round = 0; round < 6; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // longer than threads watch
    Gathering g;
    g.count = pool.ActiveThreads() + 1;
    pool.Run(g.count, &Gather, &g);
    ASSERT_EQ(g.gaveUp.load(), 0) << "round " << round;
    ASSERT_EQ(g.started.load(), g.count);
  }
}

// A round's work is done while a thread is still on its way out of its job (here: held
// until the caller has finished the round). Finish does not wait for it, as a thread
// descheduled just then would hold the caller up for all its time off the core; Settle
// does. A Finish that waited would keep the thread held until it gave up.
struct Leaving {
  std::atomic<bool> started{false}, finished{false}, gaveUp{false}, out{false};
};

Duration LeaveLate(void* context, int, int worker) {
  auto& l = *static_cast<Leaving*>(context);
  if (worker == 0) return {};
  l.started = true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!l.finished.load())
    if (std::chrono::steady_clock::now() > until) {
      l.gaveUp = true;
      break;
    }
  l.out = true;
  return {};
}

TEST(D3D11WorkerPool, FinishingARoundLeavesThreadsOnTheirWayOutToSettle) {
  WorkerPool pool(1);
  Leaving l;
  ASSERT_EQ(pool.Start(2, &LeaveLate, &l), 2);
  // The thread must have its job first, or the caller takes both.
  for (int i = 0; i < 5000 && !l.started.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(l.started.load());
  pool.Finish({});
  l.finished = true;
  pool.Settle();
  EXPECT_TRUE(l.out.load());
  EXPECT_FALSE(l.gaveUp.load());
}

// Jobs that take 1 ms on the caller and 20 ms on a pool thread, as on a thread held off
// its core by other work: the rounds take far longer than their work, so the pool stands
// its threads down until it runs alone. Every job still runs once throughout.
Duration StallOffCaller(void* context, int job, int worker) {
  std::this_thread::sleep_for(std::chrono::milliseconds(worker == 0 ? 1 : 20));
  return Count(context, job, worker);
}

// Pool threads that only watch for 3 ms, busy on their cores, and say so (the caller
// waits 1 ms, as above): watching is no work, so the rounds are late however busy the
// threads were. Counted as work, the threads' time would make the rounds look far
// quicker than one thread.
Duration WatchOffCaller(void* context, int job, int worker) {
  if (worker == 0) return StallOffCaller(context, job, worker);
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3)) {
  }
  Count(context, job, worker);
  return std::chrono::steady_clock::now() - start;
}

TEST(D3D11WorkerPool, ThreadsThatHoldRoundsUpStandDown) {
  for (const auto job : {&StallOffCaller, &WatchOffCaller}) {
    WorkerPool pool(4);
    Tally tally;
    for (int i = 0; i < 200 && pool.ActiveThreads() > 0; ++i) {
      pool.Run(4, job, &tally);
      for (int j = 0; j < 4; ++j) ASSERT_EQ(tally.runs[j].exchange(0), 1);
    }
    EXPECT_EQ(pool.ActiveThreads(), 0);
    pool.Run(4, &Count, &tally);  // alone now
    for (int j = 0; j < 4; ++j) EXPECT_EQ(tally.runs[j].exchange(0), 1);
  }
}

// The policy on its own: a round is late when it took longer than its work alone would
// have (by more than the cost of handing work over), however the work was split. Late
// rounds halve the threads, or cut them further the less time the threads got; rounds on
// time double them again, tried less often after each failed trial.
TEST(D3D11WorkerPool, ActiveThreadsFollowHowRoundsGo) {
  using std::chrono::microseconds;
  ActiveThreadPolicy policy(8);
  const auto late = [&] { policy.RoundDone(microseconds(1000), microseconds(600)); };
  const auto onTime = [&](int rounds) {
    for (int i = 0; i < rounds; ++i) policy.RoundDone(microseconds(500), microseconds(2000));
  };
  policy.RoundDone(microseconds(300), microseconds(250));    // handing over costs a little
  policy.RoundDone(microseconds(2000), microseconds(2000));  // no gain, no loss
  EXPECT_EQ(policy.Active(), 8);
  late();
  EXPECT_EQ(policy.Active(), 4);
  policy.RoundDone(microseconds(8000), microseconds(1000));  // an eighth of the time: of the threads
  EXPECT_EQ(policy.Active(), 0);
  for (int i = 0; i < 63; ++i) policy.RoundAlone();
  EXPECT_EQ(policy.Active(), 0);  // two failures: a trial after 16 * 2^2 rounds
  policy.RoundAlone();
  EXPECT_EQ(policy.Active(), 1);
  onTime(64);
  EXPECT_EQ(policy.Active(), 2);
  onTime(64 * 2);
  EXPECT_EQ(policy.Active(), 8);
  onTime(1);  // at full strength the interval starts over
  late();
  EXPECT_EQ(policy.Active(), 4);
  onTime(31);
  EXPECT_EQ(policy.Active(), 4);
  onTime(1);
  EXPECT_EQ(policy.Active(), 8);
}

}  // namespace
}  // namespace nuvek::raster
