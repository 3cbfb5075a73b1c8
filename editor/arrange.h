#pragma once

// The arithmetic of the layout actions, on plain boxes: aligning to the primary selected
// box, distributing with equal gaps, making sizes equal, centring in the parent, and the
// new stacking order of the z-order actions. The layout actions (layout_actions.h) feed it
// the selected controls and turn the answers into property changes.

#include <vector>

namespace nuvek {

// Integer bounds; right and bottom edges exclusive.
struct TBox {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool operator==(const TBox&) const = default;
};

enum class TArrange {
  AlignLeft,
  AlignRight,
  AlignTop,
  AlignBottom,
  DistributeH,
  DistributeV,
  SameWidth,
  SameHeight,
  CenterH,
  CenterV,
};

// Whether the action means anything for ACount selected boxes: aligning and sizing need
// two, distributing three, centring one.
bool CanArrange(TArrange AAction, int ACount);

// The new bounds of ABoxes (all in one coordinate system). APrimary indexes the box the
// others align or size to; AParents holds, for centring, each box's parent bounds in the
// same coordinates (may be empty for the other actions). Distributing keeps the outermost
// boxes where they are and spreads the others so every gap is the same (rounded to whole
// pixels, so gaps differ by at most one); boxes are taken in order of their near edge.
// Boxes the action does not apply to come back unchanged.
std::vector<TBox> Arrange(TArrange AAction, const std::vector<TBox>& ABoxes, int APrimary,
                          const std::vector<TBox>& AParents = {});

enum class TZOrder { BringToFront, SendToBack, BringForward, SendBackward };

// The new back-to-front order of one list of siblings, as indices into the old order,
// when the marked ones move. Several marked siblings keep their order among themselves;
// a step forward or backward jumps one unmarked sibling.
std::vector<int> ZOrderPermutation(const std::vector<bool>& AMarked, TZOrder AOrder);

}  // namespace nuvek
