#include "editor/arrange.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nuvek {

namespace {

// Spreads the boxes along one axis: Near/Size pick the axis.
void Distribute(std::vector<TBox>& ABoxes, int TBox::*ANear, int TBox::*ASize) {
  const int n = static_cast<int>(ABoxes.size());
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int A, int B) { return ABoxes[A].*ANear < ABoxes[B].*ANear; });
  const TBox& first = ABoxes[order.front()];
  const TBox& last = ABoxes[order.back()];
  long long sizes = 0;
  for (int i : order) sizes += ABoxes[i].*ASize;
  const long long span = static_cast<long long>(last.*ANear) + last.*ASize - first.*ANear;
  const double gap = double(span - sizes) / (n - 1);
  long long sizesBefore = first.*ASize;
  const int start = first.*ANear;
  for (int k = 1; k + 1 < n; ++k) {
    TBox& box = ABoxes[order[k]];
    box.*ANear = static_cast<int>(start + sizesBefore + std::llround(gap * k));
    sizesBefore += box.*ASize;
  }
}

}  // namespace

bool CanArrange(TArrange AAction, int ACount) {
  switch (AAction) {
    case TArrange::DistributeH:
    case TArrange::DistributeV: return ACount >= 3;
    case TArrange::CenterH:
    case TArrange::CenterV: return ACount >= 1;
    default: return ACount >= 2;
  }
}

std::vector<TBox> Arrange(TArrange AAction, const std::vector<TBox>& ABoxes, int APrimary,
                          const std::vector<TBox>& AParents) {
  std::vector<TBox> boxes = ABoxes;
  const int n = static_cast<int>(boxes.size());
  if (!CanArrange(AAction, n)) return boxes;
  if (APrimary < 0 || APrimary >= n) APrimary = 0;
  const TBox primary = boxes[APrimary];
  switch (AAction) {
    case TArrange::AlignLeft:
      for (TBox& b : boxes) b.Left = primary.Left;
      break;
    case TArrange::AlignRight:
      for (TBox& b : boxes) b.Left = primary.Right() - b.Width;
      break;
    case TArrange::AlignTop:
      for (TBox& b : boxes) b.Top = primary.Top;
      break;
    case TArrange::AlignBottom:
      for (TBox& b : boxes) b.Top = primary.Bottom() - b.Height;
      break;
    case TArrange::SameWidth:
      for (TBox& b : boxes) b.Width = primary.Width;
      break;
    case TArrange::SameHeight:
      for (TBox& b : boxes) b.Height = primary.Height;
      break;
    case TArrange::DistributeH: Distribute(boxes, &TBox::Left, &TBox::Width); break;
    case TArrange::DistributeV: Distribute(boxes, &TBox::Top, &TBox::Height); break;
    case TArrange::CenterH:
    case TArrange::CenterV:
      for (int i = 0; i < n && i < static_cast<int>(AParents.size()); ++i) {
        const TBox& p = AParents[i];
        // Floor division keeps an odd remainder on the far side, whatever the sign.
        if (AAction == TArrange::CenterH)
          boxes[i].Left = p.Left + static_cast<int>(std::floor((p.Width - boxes[i].Width) / 2.0));
        else
          boxes[i].Top = p.Top + static_cast<int>(std::floor((p.Height - boxes[i].Height) / 2.0));
      }
      break;
  }
  return boxes;
}

std::vector<int> ZOrderPermutation(const std::vector<bool>& AMarked, TZOrder AOrder) {
  const int n = static_cast<int>(AMarked.size());
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  switch (AOrder) {
    case TZOrder::BringToFront:
    case TZOrder::SendToBack: {
      const bool front = AOrder == TZOrder::BringToFront;
      // Unmarked ones first for the front, marked ones first for the back.
      std::stable_partition(order.begin(), order.end(),
                            [&](int I) { return AMarked[I] != front; });
      break;
    }
    case TZOrder::BringForward:
      // From the front: a marked sibling swaps with the unmarked one just in front of it.
      for (int i = n - 2; i >= 0; --i)
        if (AMarked[order[i]] && !AMarked[order[i + 1]]) std::swap(order[i], order[i + 1]);
      break;
    case TZOrder::SendBackward:
      for (int i = 1; i < n; ++i)
        if (AMarked[order[i]] && !AMarked[order[i - 1]]) std::swap(order[i], order[i - 1]);
      break;
  }
  return order;
}

}  // namespace nuvek
