#include "tests/editor/main_window_fixture.h"

#include "editor/controls.h"

#include <QGraphicsView>
#include <QTest>

namespace nuvek {
namespace {

using Placement = MainWindowTest;

// As a user adds controls: with a button selected the new label goes into the form, in
// the middle of what the view shows of it; Shift puts it inside the button.
TEST_F(Placement, ANewControlWithAButtonSelectedGoesIntoTheFormCentred) {
  Start();
  window->resize(1225, 809);
  window->show();
  QCoreApplication::processEvents();
  AddFormWithButton();
  TEditorControl* form = ControlOf("Form1");
  TEditorControl* button = ControlOf("Button1");
  ASSERT_EQ(Tree()->currentItem(), Node("Button1"));

  Trigger("actAddLabel");
  TEditorControl* label = ControlOf("Label1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Parent(), form);
  QGraphicsView* view = window->fsbEditor();
  const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect().intersected(
      form->Selection()->mapRectToScene(QRectF(QPointF(0, 0), form->Selection()->Size())));
  const QPointF centre = form->Selection()->mapFromScene(shown.center());
  EXPECT_NEAR(label->Left() + label->Width() / 2.0, centre.x(), 1.0);
  EXPECT_NEAR(label->Top() + label->Height() / 2.0, centre.y(), 1.0);

  Tree()->setCurrentItem(Node("Button1"));
  Trigger("actAddLabel");
  EXPECT_EQ(ControlOf("Label2")->Left(), label->Left() + 8);

  Tree()->setCurrentItem(Node("Button1"));
  QTest::keyPress(window->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);  // held while adding
  Trigger("actAddLabel");
  QTest::keyRelease(window->windowHandle(), Qt::Key_Shift);
  ASSERT_NE(ControlOf("Label3"), nullptr);
  EXPECT_EQ(ControlOf("Label3")->Parent(), button);
}

}  // namespace
}  // namespace nuvek
