#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/wrap.h"
#include "ui/input_types.h"

namespace nuvek {

// Compact copies of the bounds of one child list, so that a hit test over a large
// container reads a few contiguous arrays instead of visiting every child object.
// The container rebuilds them whenever a child moves, resizes or the list changes.
class THitBoxes {
 public:
  void Clear();
  void Add(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height);
  std::size_t Size() const { return FLeft.size(); }

  // The largest index in [Begin, End) whose box contains Pos, the boxes' parent having
  // its absolute origin at (OX, OY); -1 when there is none. The test is the control
  // tree's hit rule exactly: Pos minus the child's absolute corner, in single
  // precision, inside (0, 0, Width, Height) with right and bottom edges excluded.
  std::ptrdiff_t LastHit(std::ptrdiff_t Begin, std::ptrdiff_t End, TPointF Pos, std::int32_t OX,
                         std::int32_t OY) const;

 private:
  // Separate arrays, so the test of a block of boxes compiles to vector instructions.
  std::vector<std::int32_t> FLeft;
  std::vector<std::int32_t> FTop;
  std::vector<float> FWidth;
  std::vector<float> FHeight;
};

// Absolute coordinate of a child at Offset inside a parent at Origin. Sums wrap around
// like the position readers' own arithmetic instead of overflowing.
inline std::int32_t OffsetBy(std::int32_t Origin, std::int32_t Offset) { return WrapAdd(Origin, Offset); }

}  // namespace nuvek
