#pragma once

// Where a dragged or resized control comes to rest: on the grid, on the edges and centres
// of its siblings, or on its parent's edges and centre, whichever is nearest within a
// threshold (siblings and parent win over the grid). Also the guide lines that show what
// it snapped to and the gaps to its nearest neighbours.
//
// All values are in the parent's coordinates (form pixels), whatever the view's zoom. The
// targets are gathered once when a drag starts; every step then costs a binary search per
// edge plus one pass over the siblings for the distances.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace nuvek {

// Which sides of the rectangle a step moves: a move takes all of them, a grip one or two.
enum TSnapEdge : unsigned {
  seNone = 0,
  seLeft = 1,
  seRight = 2,
  seTop = 4,
  seBottom = 8,
  seMove = seLeft | seRight | seTop | seBottom,
};

struct TSnapSettings {
  int Grid = 0;          // grid spacing in pixels; 0 or less: no grid snapping
  qreal Threshold = 6;   // how close an edge must come to be caught, in pixels
};

// A line drawn while dragging: vertical at X = Pos (from Y = From to To) or horizontal at
// Y = Pos (from X = From to To).
struct TSnapGuide {
  bool Vertical = true;
  qreal Pos = 0;
  qreal From = 0;
  qreal To = 0;
  bool operator==(const TSnapGuide&) const = default;
};

// The empty stretch between the rectangle and its nearest neighbour (or the parent's edge)
// on one side; Pixels is its length.
struct TSnapDistance {
  QPointF From;
  QPointF To;
  int Pixels = 0;
};

struct TSnapResult {
  QRectF Rect;          // the rectangle after snapping
  QPointF Delta;        // how far snapping shifted the moving edges
  bool SnappedX = false;
  bool SnappedY = false;
  std::vector<TSnapGuide> Guides;
  std::vector<TSnapDistance> Distances;
};

class TSnapper {
 public:
  // The siblings' rectangles and the parent's size; AGridOrigin is where the grid's lines
  // cross in these coordinates (the parent's offset inside its form, negated).
  void Begin(std::vector<QRectF> ASiblings, const QSizeF& AParent, const TSnapSettings& ASettings,
             const QPointF& AGridOrigin = QPointF());
  void End();
  bool Active() const { return FActive; }
  const TSnapSettings& Settings() const { return FSettings; }

  // Snaps the moving edges of AProposed (a move: all four, the size kept). The result's
  // guides and distances describe the snapped rectangle.
  TSnapResult Snap(const QRectF& AProposed, unsigned AEdges) const;

 private:
  // One coordinate a moving edge may be caught by, and the span of its owner along the
  // other axis (for the guide line).
  struct TTarget {
    qreal Value;
    qreal From;
    qreal To;
    bool operator<(const TTarget& AOther) const { return Value < AOther.Value; }
  };
  struct TAxisSnap {
    bool Found = false;
    qreal Delta = 0;
  };

  // The nearest target to any of AEdges (moving edges' coordinates) within the threshold.
  TAxisSnap Nearest(const std::vector<TTarget>& ATargets, const qreal* AEdges, int ACount) const;
  TAxisSnap NearestGrid(qreal AOrigin, const qreal* AEdges, int ACount) const;
  void AddGuides(const std::vector<TTarget>& ATargets, bool AVertical, const qreal* AEdges,
                 int ACount, qreal AFrom, qreal ATo, std::vector<TSnapGuide>& AGuides) const;
  void AddDistances(const QRectF& ARect, std::vector<TSnapDistance>& ADistances) const;

  bool FActive = false;
  TSnapSettings FSettings;
  std::vector<QRectF> FSiblings;
  QSizeF FParent;
  QPointF FGridOrigin;
  std::vector<TTarget> FXTargets;  // sorted by Value
  std::vector<TTarget> FYTargets;
};

}  // namespace nuvek
