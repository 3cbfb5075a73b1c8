#include "editor/selection.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

namespace nuvek {
namespace {

using Grip = TOneSelection::TGrabHandle;

// A 100 x 50 frame at (20, 20) inside a 400 x 300 parent frame, grips of size 5.
class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() {
    scene.addItem(parent);
    parent->SetBounds(QRectF(0, 0, 400, 300));
    frame->setParentItem(parent);
    frame->SetGripSize(5);
    frame->SetBounds(QRectF(20, 20, 100, 50));
    frame->OnTrack = [this](TOneSelection*) { ++tracks; };
    frame->OnChange = [this](TOneSelection*) { ++changes; };
    frame->OnClick = [this](TOneSelection*) { ++clicks; };
    frame->OnResize = [this](TOneSelection*) { ++resizes; };
  }
  void Drag(qreal fromX, qreal fromY, qreal toX, qreal toY) {
    frame->MouseDown(Qt::LeftButton, {}, fromX, fromY);
    frame->MouseMove(Qt::LeftButton, {}, toX, toY);
    frame->MouseUp(Qt::LeftButton, {}, toX, toY);
  }
  QRectF Bounds() const { return QRectF(frame->pos(), frame->Size()); }

  QGraphicsScene scene;
  TOneSelection* parent = new TOneSelection;
  TOneSelection* frame = new TOneSelection;
  int tracks = 0, changes = 0, clicks = 0, resizes = 0;
};

TEST(Selection, DefaultsAndSetterClamps) {
  TOneSelection frame;
  EXPECT_TRUE(frame.ParentBounds());
  EXPECT_FALSE(frame.HideSelection());
  EXPECT_EQ(frame.MinSize(), 15);
  EXPECT_FALSE(frame.Proportional());
  EXPECT_EQ(frame.GripSize(), 3.0f);
  EXPECT_TRUE(frame.ShowHandles());
  EXPECT_EQ(frame.Color(), 0xFF1072C5u);
  EXPECT_TRUE(frame.CanEdit());
  EXPECT_EQ(frame.HotHandle(), Grip::None);

  frame.SetGripSize(0);
  EXPECT_EQ(frame.GripSize(), 1.0f);
  frame.SetGripSize(25);
  EXPECT_EQ(frame.GripSize(), 20.0f);
  frame.SetMinSize(-3);
  EXPECT_EQ(frame.MinSize(), 1);
  frame.SetMinSize(0);
  EXPECT_EQ(frame.MinSize(), 1);
}

// The outline and grips are drawn by a child item that exists only while one of them
// shows, so the unselected frames of a large document carry none.
TEST(Selection, PlainFramesCarryNoOverlayUntilSelected) {
  TOneSelection frame(nullptr, TOneSelection::TFrameLook::Plain);
  EXPECT_TRUE(frame.HideSelection());
  EXPECT_FALSE(frame.ShowHandles());
  EXPECT_TRUE(frame.childItems().isEmpty());
  frame.SetShowHandles(true);
  EXPECT_EQ(frame.childItems().size(), 1);
  frame.SetHideSelection(false);
  frame.SetShowHandles(false);
  EXPECT_EQ(frame.childItems().size(), 1);  // the outline still shows
  frame.SetHideSelection(true);
  EXPECT_TRUE(frame.childItems().isEmpty());
  EXPECT_EQ(TOneSelection().childItems().size(), 1);
}

TEST_F(SelectionTest, GripsAreFoundInOrderAndReachOutside) {
  struct Case { QPointF p; Grip grip; };
  const Case cases[] = {
      {{-4, -4}, Grip::LeftTop},      {{50, 25}, Grip::None},         {{50, 52}, Grip::CenterBottom},
      {{104, -5}, Grip::RightTop},    {{95, 45}, Grip::RightBottom},  {{-5, 54.9}, Grip::LeftBottom},
      {{0, 25}, Grip::CenterLeft},    {{50, 0}, Grip::CenterTop},     {{100, 25}, Grip::CenterRight},
      {{105, 25}, Grip::None},        {{-6, -6}, Grip::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y());
    EXPECT_EQ(frame->GetGripAt(c.p), c.grip);
    EXPECT_EQ(frame->PointInObjectLocal(c.p),
              c.grip != Grip::None || QRectF(0, 0, 100, 50).contains(c.p));
  }
  frame->SetShowHandles(false);  // the test does not depend on drawing
  EXPECT_EQ(frame->GetGripAt({-4, -4}), Grip::LeftTop);
  EXPECT_EQ(frame->UpdateRect(), QRectF(-6, -6, 112, 62));
}

TEST_F(SelectionTest, PressPicksGripOrMove) {
  frame->MouseDown(Qt::LeftButton, {}, -4, -4);
  EXPECT_EQ(frame->ActiveHandle(), Grip::LeftTop);
  frame->MouseUp(Qt::LeftButton, {}, -4, -4);
  EXPECT_EQ(frame->ActiveHandle(), Grip::None);
  frame->MouseDown(Qt::RightButton, {}, -4, -4);  // only the left button grabs
  EXPECT_EQ(frame->ActiveHandle(), Grip::None);
}

TEST_F(SelectionTest, ResizeRespectsMinimumSizeAndFarEdges) {
  Drag(100, 50, 10, 10);  // RightBottom
  EXPECT_EQ(Bounds(), QRectF(20, 20, 15, 15));
  frame->SetBounds(QRectF(20, 20, 100, 50));
  Drag(0, 0, 95, 45);  // LeftTop past the far edges stops MinSize short of them
  EXPECT_EQ(Bounds(), QRectF(105, 55, 15, 15));
  frame->SetBounds(QRectF(20, 20, 100, 50));
  Drag(0, 25, -10, 40);  // CenterLeft moves the left edge only
  EXPECT_EQ(Bounds(), QRectF(10, 20, 110, 50));
  Drag(55, 50, 70, 60);  // CenterBottom (of 110 x 50) moves the bottom edge only
  EXPECT_EQ(Bounds(), QRectF(10, 20, 110, 60));
  EXPECT_EQ(tracks, 4);
  EXPECT_EQ(changes, 4);
}

TEST_F(SelectionTest, ResizeIsCutAtTheParentEdges) {
  Drag(0, 0, -30, -30);
  EXPECT_EQ(Bounds(), QRectF(0, 0, 120, 70));
  Drag(120, 70, 500, 400);
  EXPECT_EQ(Bounds(), QRectF(0, 0, 400, 300));
  frame->SetParentBounds(false);
  frame->SetBounds(QRectF(20, 20, 100, 50));
  Drag(0, 0, -30, -30);
  EXPECT_EQ(Bounds(), QRectF(-10, -10, 130, 80));
}

TEST_F(SelectionTest, ProportionalResizeKeepsTheRatio) {
  frame->SetProportional(true);
  Drag(100, 50, 120, 100);
  EXPECT_EQ(Bounds(), QRectF(20, 20, 120, 60));
  Drag(0, 0, 20, 5);  // LeftTop of 120 x 60: the right and bottom edges stay
  EXPECT_EQ(Bounds(), QRectF(40, 30, 100, 50));
  Drag(50, 0, 50, 10);  // CenterTop: height leads
  EXPECT_EQ(frame->Size(), QSizeF(80, 40));
  frame->SetBounds(QRectF(20, 20, 0, 50));  // a flat frame has no ratio: it keeps 1
  Drag(0, 50, 30, 40);
  EXPECT_EQ(Bounds(), QRectF(20, 20, 30, 30));
}

TEST_F(SelectionTest, MoveIsClampedToTheParent) {
  parent->SetSize(QSizeF(300, 300));
  Drag(50, 25, 50 + 230, 25);  // to X 250
  EXPECT_EQ(frame->pos(), QPointF(200, 20));
  Drag(50, 25, 50 - 400, 25 - 400);
  EXPECT_EQ(frame->pos(), QPointF(0, 0));
  frame->SetWidth(350);  // wider than the parent: right edges meet
  Drag(50, 25, 60, 25);
  EXPECT_EQ(frame->pos().x(), -50);
  EXPECT_EQ(tracks, 3);
}

TEST_F(SelectionTest, HotGripIsTrackedOnlyWithoutAButton) {
  frame->MouseMove(Qt::NoButton, {}, 100, 50);
  EXPECT_EQ(frame->HotHandle(), Grip::RightBottom);
  frame->DoMouseLeave();
  EXPECT_EQ(frame->HotHandle(), Grip::None);
  frame->MouseDown(Qt::LeftButton, {}, 50, 25);
  frame->MouseMove(Qt::LeftButton, {}, 0, 0);
  EXPECT_EQ(frame->HotHandle(), Grip::None);
}

TEST_F(SelectionTest, LockedOrDisabledFrameNeitherMovesNorResizes) {
  frame->SetCanEdit(false);
  Drag(50, 25, 90, 60);
  Drag(100, 50, 10, 10);
  frame->MouseMove(Qt::NoButton, {}, 100, 50);
  EXPECT_EQ(Bounds(), QRectF(20, 20, 100, 50));
  EXPECT_EQ(frame->HotHandle(), Grip::None);
  EXPECT_EQ(tracks + changes, 0);

  frame->SetCanEdit(true);
  frame->setEnabled(false);
  Drag(50, 25, 90, 60);
  EXPECT_EQ(Bounds(), QRectF(20, 20, 100, 50));
  EXPECT_FALSE(frame->Pressed());
}

TEST_F(SelectionTest, ResizeEventOnlyWhenTheSizeChanges) {
  frame->SetBounds(QRectF(0, 0, 100, 50));
  EXPECT_EQ(resizes, 0);
  frame->SetWidth(200);
  EXPECT_EQ(resizes, 1);
}

// Driven through a real view: the frame grabs the mouse while the button is held and
// raises its click even when locked.
TEST_F(SelectionTest, ViewDragMovesAndClickReachesLockedFrame) {
  QGraphicsView view(&scene);
  view.setSceneRect(0, 0, 400, 300);
  view.resize(500, 400);
  view.show();
  auto at = [&](qreal x, qreal y) { return view.mapFromScene(frame->mapToScene(QPointF(x, y))); };

  const QPoint start = at(50, 25);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
  QMouseEvent move(QEvent::MouseMove, start + QPoint(30, 10), view.viewport()->mapToGlobal(start + QPoint(30, 10)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, start + QPoint(30, 10));
  EXPECT_EQ(frame->pos(), QPointF(50, 30));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks, 1);

  frame->SetCanEdit(false);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(50, 25));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace nuvek
