#pragma once

// A small pool of threads that run numbered jobs together with the caller. Internal to the
// software layer.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace nuvek::d3d11sw {

class WorkerPool {
 public:
  using Job = void (*)(void* context, int job, int worker);

  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Threads() const { return static_cast<int>(FThreads.size()); }
  // Runs job(context, j, worker) for j in [0, count) and returns when all have run. The
  // caller is worker 0, the pool's threads 1 to Threads(). Not reentrant.
  void Run(int count, Job job, void* context);

 private:
  void Loop(int worker);
  void Work(int worker);

  std::vector<std::thread> FThreads;
  std::mutex FMutex;
  std::condition_variable FStart, FDone;
  std::uint64_t FGeneration = 0;  // guarded by FMutex
  int FBusy = 0;                  // threads still working on this generation
  bool FStop = false;
  Job FJob = nullptr;
  void* FContext = nullptr;
  int FCount = 0;
  std::atomic<int> FNext{0};
};

}  // namespace nuvek::d3d11sw
