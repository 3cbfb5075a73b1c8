#include "ui/hit_boxes.h"

namespace nuvek {

void THitBoxes::Clear() {
  FLeft.clear();
  FTop.clear();
  FWidth.clear();
  FHeight.clear();
}

void THitBoxes::Add(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) {
  FLeft.push_back(Left);
  FTop.push_back(Top);
  FWidth.push_back(static_cast<float>(Width));
  FHeight.push_back(static_cast<float>(Height));
}

std::ptrdiff_t THitBoxes::LastHit(std::ptrdiff_t Begin, std::ptrdiff_t End, TPointF Pos, std::int32_t OX,
                                  std::int32_t OY) const {
  const std::int32_t* left = FLeft.data();
  const std::int32_t* top = FTop.data();
  const float* width = FWidth.data();
  const float* height = FHeight.data();
  auto hit = [&](std::ptrdiff_t i) -> std::int32_t {
    const float x = Pos.X - static_cast<float>(OffsetBy(OX, left[i]));
    const float y = Pos.Y - static_cast<float>(OffsetBy(OY, top[i]));
    // Non-short-circuit operators: a block is tested without branches, so the
    // compiler turns it into vector compares (SSE2 is part of the x86-64 baseline).
    return -((0 <= x) & (x < width[i]) & (0 <= y) & (y < height[i]));
  };
  // Front to back, that is from the end of the list, a block of boxes at a time.
  constexpr std::ptrdiff_t kBlock = 16;
  std::ptrdiff_t end = End;
  while (end - Begin >= kBlock) {
    const std::ptrdiff_t base = end - kBlock;
    std::int32_t hits[kBlock];
    for (std::ptrdiff_t k = 0; k < kBlock; ++k) hits[k] = hit(base + k);
    std::int32_t any = 0;
    for (std::ptrdiff_t k = 0; k < kBlock; ++k) any |= hits[k];
    if (any)
      for (std::ptrdiff_t k = kBlock - 1; k >= 0; --k)
        if (hits[k]) return base + k;
    end = base;
  }
  while (end > Begin) {
    --end;
    if (hit(end)) return end;
  }
  return -1;
}

}  // namespace nuvek
