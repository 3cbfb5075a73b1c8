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

void Count(void* context, int job, int) { static_cast<Tally*>(context)->runs[job].fetch_add(1); }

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

// A job on a pool thread that stalls for 5 ms, as a thread held off its core by other
// work does: the caller ends up waiting far longer than it worked, so the pool stands its
// threads down until it runs alone, and brings them back once rounds stay on time. Every
// job still runs once throughout.
void StallOffCaller(void* context, int job, int worker) {
  if (worker != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Count(context, job, worker);
}

TEST(D3D11WorkerPool, ThreadsThatHoldRoundsUpStandDownAndComeBack) {
  WorkerPool pool(4);
  Tally tally;
  auto round = [&](WorkerPool::Job job) {
    pool.Run(4, job, &tally);
    for (int j = 0; j < 4; ++j) ASSERT_EQ(tally.runs[j].exchange(0), 1);
  };
  for (int i = 0; i < 200 && pool.ActiveThreads() > 0; ++i) round(&StallOffCaller);
  EXPECT_EQ(pool.ActiveThreads(), 0);
  for (int i = 0; i < 100000 && pool.ActiveThreads() < pool.Threads(); ++i) round(&Count);
  EXPECT_EQ(pool.ActiveThreads(), pool.Threads());
}

}  // namespace
}  // namespace nuvek::raster
