#include "editor/drag_guides.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>

namespace nuvek {
namespace {

// A 400 x 300 parent frame holding a sibling at (50, 50, 100, 40) and the dragged frame at
// (200, 200, 30, 20), with the guides installed on the scene.
class DragGuidesTest : public ::testing::Test {
 protected:
  DragGuidesTest() {
    scene.addItem(parent);
    parent->SetBounds(QRectF(0, 0, 400, 300));
    sibling->setParentItem(parent);
    sibling->SetBounds(QRectF(50, 50, 100, 40));
    frame->setParentItem(parent);
    frame->SetBounds(QRectF(200, 200, 30, 20));
  }
  // Presses at (10, 10) in the frame and moves the pointer by (DX, DY), without release.
  void Move(qreal DX, qreal DY, Qt::KeyboardModifiers AShift = {}) {
    frame->MouseDown(Qt::LeftButton, AShift, 10, 10);
    frame->MouseMove(Qt::LeftButton, AShift, 10 + DX, 10 + DY);
  }
  QRectF Bounds() const { return QRectF(frame->pos(), frame->Size()); }

  QGraphicsScene scene;
  TDragGuides* guides = new TDragGuides(&scene);
  TOneSelection* parent = new TOneSelection;
  TOneSelection* sibling = new TOneSelection;
  TOneSelection* frame = new TOneSelection;
};

TEST_F(DragGuidesTest, MoveSnapsToASiblingEdgeAndShowsTheGuide) {
  EXPECT_EQ(TDragSnap::Of(&scene), guides);
  Move(-147, -114);  // asks for (53, 86): left onto 50, top onto the sibling's bottom 90
  EXPECT_EQ(frame->pos(), QPointF(50, 90));
  ASSERT_FALSE(guides->GuideLines().empty());
  EXPECT_EQ(guides->GuideLines()[0], QLineF(50, 50, 50, 110));
  ASSERT_FALSE(guides->Readouts().empty());
  frame->MouseUp(Qt::LeftButton, {}, 0, 0);
  EXPECT_TRUE(guides->GuideLines().empty());
  EXPECT_TRUE(guides->Readouts().empty());
}

TEST_F(DragGuidesTest, AltOrSwitchedOffMovesFreely) {
  Move(-147, -117, Qt::AltModifier);
  EXPECT_EQ(frame->pos(), QPointF(53, 83));
  EXPECT_TRUE(guides->GuideLines().empty());
  frame->MouseUp(Qt::LeftButton, {}, 0, 0);
  frame->SetBounds(QRectF(200, 200, 30, 20));
  guides->SetEnabled(false);
  Move(-147, -117);
  EXPECT_EQ(frame->pos(), QPointF(53, 83));
}

TEST_F(DragGuidesTest, ParentCentreAndGrid) {
  Move(-16, -61);  // (184, 139): centre (199, 149) onto the parent's centre (200, 150)
  EXPECT_EQ(frame->pos(), QPointF(185, 140));
  frame->MouseUp(Qt::LeftButton, {}, 0, 0);
  guides->SetGrid(16);
  frame->SetBounds(QRectF(200, 200, 30, 20));
  Move(27, 13);  // (227, 213): nothing near; the grid takes it to (224, 208)
  EXPECT_EQ(frame->pos(), QPointF(224, 208));
}

TEST_F(DragGuidesTest, TheFramesOwnRulesStillHold) {
  // Snapping to the parent's right edge cannot push the frame beyond it, and a grip
  // snapped below the minimum size still stops at the minimum.
  guides->SetGrid(64);
  Move(180, 0);  // asks for x 380: the grid says 384, the parent keeps it at 370
  EXPECT_EQ(frame->pos().x(), 370);
  frame->MouseUp(Qt::LeftButton, {}, 0, 0);
  frame->SetBounds(QRectF(200, 200, 30, 20));
  guides->SetGrid(0);
  frame->SetMinSize(15);
  // The RightBottom grip dragged left of the frame onto the sibling's right edge (150):
  // the width would be negative and stops at the minimum.
  frame->MouseDown(Qt::LeftButton, {}, 30, 20);
  frame->MouseMove(Qt::LeftButton, {}, -48, 10);
  EXPECT_EQ(frame->Size(), QSizeF(15, 15));
}

TEST_F(DragGuidesTest, GripSnapsTheDraggedEdge) {
  frame->SetBounds(QRectF(100, 150, 30, 20));
  frame->MouseDown(Qt::LeftButton, {}, 30, 20);      // RightBottom
  frame->MouseMove(Qt::LeftButton, {}, 47, 60);     // right edge at 147: onto 150
  EXPECT_EQ(Bounds(), QRectF(100, 150, 50, 60));
}

}  // namespace
}  // namespace nuvek
