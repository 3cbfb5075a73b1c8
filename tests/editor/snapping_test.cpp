#include "editor/snapping.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nuvek {
namespace {

// A 400 x 300 parent holding two siblings; threshold 6.
class SnappingTest : public ::testing::Test {
 protected:
  void Start(int AGrid = 0, QPointF AOrigin = {}) {
    snapper.Begin({QRectF(50, 50, 100, 40), QRectF(250, 150, 60, 60)}, QSizeF(400, 300),
                  TSnapSettings{AGrid, 6}, AOrigin);
  }
  static bool HasGuide(const TSnapResult& R, bool AVertical, qreal APos) {
    return std::any_of(R.Guides.begin(), R.Guides.end(), [&](const TSnapGuide& G) {
      return G.Vertical == AVertical && G.Pos == APos;
    });
  }
  TSnapper snapper;
};

TEST_F(SnappingTest, MoveCatchesTheNearestSiblingEdgeOrCentre) {
  Start();
  struct Case {
    QRectF proposed;
    QPointF topLeft;
  };
  const Case cases[] = {
      {QRectF(54, 120, 30, 20), QPointF(50, 120)},    // left edge onto the sibling's left
      {QRectF(117, 121, 30, 20), QPointF(120, 121)},  // right edge onto its right (150)
      {QRectF(83, 200, 30, 20), QPointF(85, 200)},    // centre onto its centre (100)
      {QRectF(20, 85, 20, 20), QPointF(20, 90)},      // top onto its bottom (90)
      {QRectF(100, 240, 30, 20), QPointF(100, 240)},  // nothing within 6: stays
      {QRectF(183, 137, 30, 25), QPointF(185, 137.5)},  // parent's centre on both axes
      {QRectF(373, 276, 30, 20), QPointF(370, 280)},  // parent's right and bottom edges
  };
  for (const Case& c : cases) {
    const TSnapResult r = snapper.Snap(c.proposed, seMove);
    EXPECT_EQ(r.Rect.topLeft(), c.topLeft) << c.proposed.x() << "," << c.proposed.y();
    EXPECT_EQ(r.Rect.size(), c.proposed.size());
  }
}

TEST_F(SnappingTest, GuidesSpanTheRectangleAndWhatItMeets) {
  Start();
  const TSnapResult r = snapper.Snap(QRectF(52, 200, 30, 20), seMove);
  ASSERT_TRUE(HasGuide(r, true, 50));
  const auto& g = *std::find_if(r.Guides.begin(), r.Guides.end(),
                                [](const TSnapGuide& G) { return G.Vertical && G.Pos == 50; });
  EXPECT_EQ(g.From, 50);   // the sibling's top
  EXPECT_EQ(g.To, 220);    // the moved rectangle's bottom
  EXPECT_FALSE(HasGuide(r, false, 200));
}

TEST_F(SnappingTest, DistancesToNearestNeighboursAndParentEdges) {
  Start();
  // Right of the first sibling, left of nothing in its rows but the parent's edge.
  const TSnapResult r = snapper.Snap(QRectF(170, 60, 30, 20), seMove);
  std::vector<int> pixels;
  for (const TSnapDistance& d : r.Distances) pixels.push_back(d.Pixels);
  // left: 170 - 150; right: parent 400 - 200; top: parent 60; bottom: parent 300 - 80.
  EXPECT_EQ(pixels, (std::vector<int>{20, 200, 60, 220}));
  EXPECT_EQ(r.Distances[0].From, QPointF(150, 70));
  EXPECT_EQ(r.Distances[0].To, QPointF(170, 70));
}

TEST_F(SnappingTest, GripSnapsOnlyTheEdgesItMoves) {
  Start();
  // Dragging the right edge to 147 catches 150; the left edge stays off the grid.
  TSnapResult r = snapper.Snap(QRectF(13, 200, 134, 30), seRight);
  EXPECT_EQ(r.Rect, QRectF(13, 200, 137, 30));
  // The bottom-left grip: left edge onto 50, bottom left alone (nothing near 233).
  r = snapper.Snap(QRectF(47, 200, 100, 33), seLeft | seBottom);
  EXPECT_EQ(r.Rect, QRectF(50, 200, 97, 33));
}

TEST_F(SnappingTest, GridWhenNoControlIsNear) {
  Start(8);
  // No sibling or parent line within 6: the near edge goes onto the grid.
  EXPECT_EQ(snapper.Snap(QRectF(21, 227, 20, 20), seMove).Rect.topLeft(), QPointF(24, 224));
  // A sibling within reach beats the grid.
  EXPECT_EQ(snapper.Snap(QRectF(53, 227, 20, 20), seMove).Rect.topLeft(), QPointF(50, 224));
  // A grid offset by the parent's place in its form (parent at 5, 3 in the form).
  Start(8, QPointF(-5, -3));
  EXPECT_EQ(snapper.Snap(QRectF(21, 227, 20, 20), seMove).Rect.topLeft(), QPointF(19, 229));
  // A grip puts the edge it drags on the grid, the size following.
  const QRectF grip = snapper.Snap(QRectF(300, 240, 33, 20), seRight).Rect;
  EXPECT_EQ(grip, QRectF(300, 240, 31, 20));
}

}  // namespace
}  // namespace nuvek
