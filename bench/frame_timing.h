#pragma once

// What the frame benchmarks share: the wall time of one call, and pinning the calling
// thread to one core (their "one core" measurements).

#include <sched.h>

#include <chrono>

namespace nuvek {

using TClock = std::chrono::steady_clock;

// Milliseconds Draw takes.
template <typename TDraw>
double TimeMs(TDraw&& Draw) {
  const TClock::time_point start = TClock::now();
  Draw();
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// Pins the calling thread to the core it runs on for its lifetime.
class TPinnedToOneCore {
 public:
  TPinnedToOneCore() {
    FPinned = sched_getaffinity(0, sizeof(FSaved), &FSaved) == 0;
    if (!FPinned) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    FPinned = sched_setaffinity(0, sizeof(one), &one) == 0;
  }
  ~TPinnedToOneCore() {
    if (FPinned) sched_setaffinity(0, sizeof(FSaved), &FSaved);
  }
  TPinnedToOneCore(const TPinnedToOneCore&) = delete;
  TPinnedToOneCore& operator=(const TPinnedToOneCore&) = delete;

 private:
  cpu_set_t FSaved;
  bool FPinned = false;
};

}  // namespace nuvek
