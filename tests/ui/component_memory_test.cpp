#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/component_memory.h"

namespace nuvek {
namespace {

// Blocks kept for reuse serve every size of their step: each must hold the size asked
// for, whichever size of the step freed it, and no two live blocks may share bytes.
TEST(ComponentMemory, BlocksHoldWhatIsAskedAndLiveOnesNeverOverlap) {
  const std::size_t kSizes[] = {1, 8, 63, 64, 65, 127, 128, 129, 1000, 1024, 1025, 4095, 4096, 4097, 9000};
  for (std::size_t freed : kSizes)
    for (std::size_t asked : kSizes) {
      void* p = component_memory::Allocate(freed);
      component_memory::Release(p, freed);
      void* q = component_memory::Allocate(asked);
      EXPECT_GE(malloc_usable_size(q), asked) << freed << " then " << asked;
      std::memset(q, 0x5A, asked);
      component_memory::Release(q, asked);
    }

  struct TBlock {
    unsigned char* P;
    std::size_t Size;
  };
  std::vector<TBlock> live;
  for (std::size_t round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < 600; ++i) {
      const std::size_t size = kSizes[(i * 7 + round) % std::size(kSizes)];
      auto* p = static_cast<unsigned char*>(component_memory::Allocate(size));
      std::memset(p, static_cast<int>(i & 0xFF), size);
      live.push_back({p, size});
    }
    for (std::size_t i = 0; i < live.size(); ++i)
      for (std::size_t k = 0; k < live[i].Size; ++k)
        ASSERT_EQ(live[i].P[k], static_cast<unsigned char>(i & 0xFF)) << "block " << i;
    for (const TBlock& b : live) component_memory::Release(b.P, b.Size);  // for the next round
    live.clear();
  }
}

}  // namespace
}  // namespace nuvek
