#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace nuvek::raster
