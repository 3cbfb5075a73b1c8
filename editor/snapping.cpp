#include "editor/snapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nuvek {

namespace {

// Coordinates closer than this are the same line (frames sit on fractional positions
// between two rounding steps).
constexpr qreal kSameLine = 0.5;

// The moving edges' coordinates along one axis: a move tries its near edge, centre and far
// edge; a grip only the edge it drags.
int MovingEdges(qreal ANear, qreal AFar, bool AMovesNear, bool AMovesFar, qreal* AOut) {
  if (AMovesNear && AMovesFar) {
    AOut[0] = ANear;
    AOut[1] = (ANear + AFar) / 2;
    AOut[2] = AFar;
    return 3;
  }
  if (AMovesNear) {
    AOut[0] = ANear;
    return 1;
  }
  if (AMovesFar) {
    AOut[0] = AFar;
    return 1;
  }
  return 0;
}

void Shift(QRectF& ARect, qreal ADelta, bool AHorizontal, bool AMovesNear, bool AMovesFar) {
  if (AHorizontal) {
    if (AMovesNear && AMovesFar) ARect.translate(ADelta, 0);
    else if (AMovesNear) ARect.setLeft(ARect.left() + ADelta);
    else if (AMovesFar) ARect.setRight(ARect.right() + ADelta);
  } else {
    if (AMovesNear && AMovesFar) ARect.translate(0, ADelta);
    else if (AMovesNear) ARect.setTop(ARect.top() + ADelta);
    else if (AMovesFar) ARect.setBottom(ARect.bottom() + ADelta);
  }
}

}  // namespace

void TSnapper::Begin(std::vector<QRectF> ASiblings, const QSizeF& AParent,
                     const TSnapSettings& ASettings, const QPointF& AGridOrigin) {
  FSiblings = std::move(ASiblings);
  FParent = AParent;
  FSettings = ASettings;
  FGridOrigin = AGridOrigin;
  FXTargets.clear();
  FYTargets.clear();
  FXTargets.reserve(FSiblings.size() * 3 + 3);
  FYTargets.reserve(FSiblings.size() * 3 + 3);
  for (const QRectF& r : FSiblings) {
    for (qreal x : {r.left(), r.center().x(), r.right()}) FXTargets.push_back({x, r.top(), r.bottom()});
    for (qreal y : {r.top(), r.center().y(), r.bottom()}) FYTargets.push_back({y, r.left(), r.right()});
  }
  if (AParent.width() > 0 && AParent.height() > 0) {
    const qreal w = AParent.width(), h = AParent.height();
    for (qreal x : {qreal(0), w / 2, w}) FXTargets.push_back({x, 0, h});
    for (qreal y : {qreal(0), h / 2, h}) FYTargets.push_back({y, 0, w});
  }
  std::sort(FXTargets.begin(), FXTargets.end());
  std::sort(FYTargets.begin(), FYTargets.end());
  FActive = true;
}

void TSnapper::End() {
  FActive = false;
  FSiblings.clear();
  FXTargets.clear();
  FYTargets.clear();
}

TSnapper::TAxisSnap TSnapper::Nearest(const std::vector<TTarget>& ATargets, const qreal* AEdges,
                                      int ACount) const {
  TAxisSnap best;
  qreal bestDistance = FSettings.Threshold;
  for (int i = 0; i < ACount; ++i) {
    const qreal e = AEdges[i];
    auto it = std::lower_bound(ATargets.begin(), ATargets.end(), TTarget{e, 0, 0});
    for (auto candidate : {it, it == ATargets.begin() ? ATargets.end() : std::prev(it)}) {
      if (candidate == ATargets.end()) continue;
      const qreal distance = std::abs(candidate->Value - e);
      // Ties go to the edge tried first (near edge, then centre, then far edge).
      if (distance <= bestDistance && !(best.Found && distance == bestDistance)) {
        best.Found = true;
        best.Delta = candidate->Value - e;
        bestDistance = distance;
      }
    }
  }
  return best;
}

TSnapper::TAxisSnap TSnapper::NearestGrid(qreal AOrigin, const qreal* AEdges, int ACount) const {
  TAxisSnap snap;
  const int g = FSettings.Grid;
  if (g <= 0 || ACount == 0) return snap;
  // The near edge of a move (or the dragged edge of a grip) goes onto the grid.
  const qreal e = AEdges[0];
  const qreal line = AOrigin + std::round((e - AOrigin) / g) * g;
  snap.Found = true;
  snap.Delta = line - e;
  return snap;
}

void TSnapper::AddGuides(const std::vector<TTarget>& ATargets, bool AVertical, const qreal* AEdges,
                         int ACount, qreal AFrom, qreal ATo, std::vector<TSnapGuide>& AGuides) const {
  for (int i = 0; i < ACount; ++i) {
    const qreal e = AEdges[i];
    auto it = std::lower_bound(ATargets.begin(), ATargets.end(), TTarget{e - kSameLine, 0, 0});
    bool found = false;
    qreal from = AFrom, to = ATo;
    for (; it != ATargets.end() && it->Value <= e + kSameLine; ++it) {
      found = true;
      from = std::min(from, it->From);
      to = std::max(to, it->To);
    }
    if (found) AGuides.push_back({AVertical, e, from, to});
  }
}

void TSnapper::AddDistances(const QRectF& R, std::vector<TSnapDistance>& ADistances) const {
  constexpr qreal kNone = std::numeric_limits<qreal>::infinity();
  // Nearest neighbour edge on each side among siblings that overlap along the other axis;
  // the parent's edge when no sibling is in the way.
  qreal left = -kNone, right = kNone, top = -kNone, bottom = kNone;
  QRectF leftBox, rightBox, topBox, bottomBox;
  for (const QRectF& s : FSiblings) {
    const bool rows = s.top() < R.bottom() && s.bottom() > R.top();
    const bool columns = s.left() < R.right() && s.right() > R.left();
    if (rows && s.right() <= R.left() + kSameLine && s.right() > left) left = s.right(), leftBox = s;
    if (rows && s.left() >= R.right() - kSameLine && s.left() < right) right = s.left(), rightBox = s;
    if (columns && s.bottom() <= R.top() + kSameLine && s.bottom() > top) top = s.bottom(), topBox = s;
    if (columns && s.top() >= R.bottom() - kSameLine && s.top() < bottom) bottom = s.top(), bottomBox = s;
  }
  const bool parent = FParent.width() > 0 && FParent.height() > 0;
  auto middle = [](qreal A0, qreal A1, qreal B0, qreal B1) {
    return (std::max(A0, B0) + std::min(A1, B1)) / 2;
  };
  auto add = [&](QPointF AFrom, QPointF ATo, qreal ALength) {
    const int pixels = static_cast<int>(std::lround(ALength));
    if (pixels > 0) ADistances.push_back({AFrom, ATo, pixels});
  };
  if (left > -kNone) {
    const qreal y = middle(R.top(), R.bottom(), leftBox.top(), leftBox.bottom());
    add(QPointF(left, y), QPointF(R.left(), y), R.left() - left);
  } else if (parent) {
    add(QPointF(0, R.center().y()), QPointF(R.left(), R.center().y()), R.left());
  }
  if (right < kNone) {
    const qreal y = middle(R.top(), R.bottom(), rightBox.top(), rightBox.bottom());
    add(QPointF(R.right(), y), QPointF(right, y), right - R.right());
  } else if (parent) {
    add(QPointF(R.right(), R.center().y()), QPointF(FParent.width(), R.center().y()),
        FParent.width() - R.right());
  }
  if (top > -kNone) {
    const qreal x = middle(R.left(), R.right(), topBox.left(), topBox.right());
    add(QPointF(x, top), QPointF(x, R.top()), R.top() - top);
  } else if (parent) {
    add(QPointF(R.center().x(), 0), QPointF(R.center().x(), R.top()), R.top());
  }
  if (bottom < kNone) {
    const qreal x = middle(R.left(), R.right(), bottomBox.left(), bottomBox.right());
    add(QPointF(x, R.bottom()), QPointF(x, bottom), bottom - R.bottom());
  } else if (parent) {
    add(QPointF(R.center().x(), R.bottom()), QPointF(R.center().x(), FParent.height()),
        FParent.height() - R.bottom());
  }
}

TSnapResult TSnapper::Snap(const QRectF& AProposed, unsigned AEdges) const {
  TSnapResult result;
  result.Rect = AProposed;
  const bool l = AEdges & seLeft, r = AEdges & seRight, t = AEdges & seTop, b = AEdges & seBottom;

  qreal xs[3], ys[3];
  const int nx = MovingEdges(AProposed.left(), AProposed.right(), l, r, xs);
  const int ny = MovingEdges(AProposed.top(), AProposed.bottom(), t, b, ys);

  TAxisSnap sx = Nearest(FXTargets, xs, nx);
  if (!sx.Found) sx = NearestGrid(FGridOrigin.x(), xs, nx);
  TAxisSnap sy = Nearest(FYTargets, ys, ny);
  if (!sy.Found) sy = NearestGrid(FGridOrigin.y(), ys, ny);

  if (sx.Found) Shift(result.Rect, sx.Delta, true, l, r);
  if (sy.Found) Shift(result.Rect, sy.Delta, false, t, b);
  result.SnappedX = sx.Found;
  result.SnappedY = sy.Found;
  result.Delta = QPointF(sx.Found ? sx.Delta : 0, sy.Found ? sy.Delta : 0);

  const QRectF& R = result.Rect;
  MovingEdges(R.left(), R.right(), l, r, xs);
  MovingEdges(R.top(), R.bottom(), t, b, ys);
  AddGuides(FXTargets, true, xs, nx, R.top(), R.bottom(), result.Guides);
  AddGuides(FYTargets, false, ys, ny, R.left(), R.right(), result.Guides);
  AddDistances(R, result.Distances);
  return result;
}

}  // namespace nuvek
