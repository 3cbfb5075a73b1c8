#pragma once

// Pins the calling thread to the core it runs on for its lifetime (the "one core"
// measurements of the frame benchmarks).

#include <sched.h>

namespace nuvek {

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
