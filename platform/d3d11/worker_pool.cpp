#include "platform/d3d11/worker_pool.h"

namespace nuvek::d3d11sw {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) FThreads.emplace_back([this, i] { Loop(i + 1); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FStart.notify_all();
  for (std::thread& t : FThreads) t.join();
}

void WorkerPool::Work(int worker) {
  for (int j = FNext.fetch_add(1, std::memory_order_relaxed); j < FCount; j = FNext.fetch_add(1, std::memory_order_relaxed))
    FJob(FContext, j, worker);
}

void WorkerPool::Run(int count, Job job, void* context) {
  if (count <= 0) return;
  if (FThreads.empty() || count == 1) {
    for (int j = 0; j < count; ++j) job(context, j, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FJob = job;
    FContext = context;
    FCount = count;
    FNext.store(0, std::memory_order_relaxed);
    FBusy = static_cast<int>(FThreads.size());
    ++FGeneration;
  }
  FStart.notify_all();
  Work(0);
  std::unique_lock<std::mutex> lock(FMutex);
  FDone.wait(lock, [this] { return FBusy == 0; });
}

void WorkerPool::Loop(int worker) {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(FMutex);
      FStart.wait(lock, [&] { return FStop || FGeneration != seen; });
      if (FStop) return;
      seen = FGeneration;
    }
    Work(worker);
    std::lock_guard<std::mutex> lock(FMutex);
    if (--FBusy == 0) FDone.notify_one();
  }
}

}  // namespace nuvek::d3d11sw
