// Editing through the main window as a designer does it: undo and redo from the Edit
// actions, the clipboard, several selected controls, the keyboard on the design surface.

#include "editor/controls.h"
#include "editor/propeditor.h"
#include "tests/editor/main_window_fixture.h"
#include "ui/stream_writer.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsView>
#include <QMenu>
#include <QTest>

#include <filesystem>
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

namespace fs = std::filesystem;

// A form with two buttons, started through the window.
class MainWindowEdit : public MainWindowTest {
 protected:
  MainWindowEdit() {
    Start();
    AddFormWithButton();
    Tree()->setCurrentItem(Node("Form1"));
    Trigger("actAddButton");
  }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    WriteComponent(out, *Manager()->GetRoot());
    return out;
  }
  void Key(int AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QTest::keyClick(window->fsbEditor(), static_cast<Qt::Key>(AKey), AModifiers);
  }
  QString InspectorValue(const QString& ARow) const { return Row(ARow) ? Row(ARow)->text(1) : "<no row>"; }
};

TEST_F(MainWindowEdit, UndoAndRedoActionsNameTheStepAndUndoToTheSavedStateIsClean) {
  QAction* undo = window->Action("actUndo");
  QAction* redo = window->Action("actRedo");
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text(), "Undo Add Button2");
  EXPECT_FALSE(redo->isEnabled());
  dialogs->SaveAnswers = {File("screen.ui")};
  Trigger("actSave");
  const std::vector<std::uint8_t> saved = Bytes();
  EXPECT_FALSE(window->windowTitle().contains('*'));

  Tree()->setCurrentItem(Node("Button1"));
  const int left = ControlOf("Button1")->Left();
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(undo->text(), "Undo Move Button1");
  EXPECT_TRUE(window->windowTitle().contains('*'));
  Trigger("actUndo");  // the burst of presses is one step
  EXPECT_EQ(Bytes(), saved);
  EXPECT_FALSE(window->windowTitle().contains('*'));
  EXPECT_EQ(redo->text(), "Redo Move Button1");
  Trigger("actRedo");
  EXPECT_TRUE(window->windowTitle().contains('*'));
  EXPECT_EQ(ControlOf("Button1")->Left(), left + 2);
}

TEST_F(MainWindowEdit, NudgingMovesByOneOrTenPixels) {
  Tree()->setCurrentItem(Node("Button1"));
  const TBounds start = ControlOf("Button1")->Bounds();
  Key(Qt::Key_Right);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(ControlOf("Button1")->Left(), start.Left + 1 - 10);
  EXPECT_EQ(ControlOf("Button1")->Top(), start.Top + 10);
  Key(Qt::Key_Escape);  // the parent
  EXPECT_EQ(Manager()->Selected(), ControlOf("Form1"));
  EXPECT_EQ(Tree()->currentItem(), Node("Form1"));
  Tree()->setCurrentItem(Node("Button1"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Manager()->Selected(), ControlOf("Button2"));
  Key(Qt::Key_Tab);  // round to the first
  EXPECT_EQ(Manager()->Selected(), ControlOf("Button1"));
  Key(Qt::Key_Backtab);
  EXPECT_EQ(Manager()->Selected(), ControlOf("Button2"));
}

TEST_F(MainWindowEdit, ABulkEditOfDifferingValuesIsOneStep) {
  window->PropEditor()->OnDataChange()(TParam{ControlOf("Button1")->ID(), "Caption", "One"});
  Manager()->SetSelection({ControlOf("Button1")->ID(), ControlOf("Button2")->ID()}, ControlOf("Button2")->ID());
  EXPECT_EQ(InspectorValue("Caption"), "");  // they differ
  EXPECT_EQ(InspectorValue("Name"), "<no row>");
  EXPECT_EQ(InspectorValue("Width"), QString::number(ControlOf("Button1")->Width()));
  const std::vector<std::uint8_t> before = Bytes();

  window->PropEditor()->OnDataChange()(TParam{ControlOf("Button2")->ID(), "Caption", "Both"});
  EXPECT_EQ(ControlOf("Button1")->property("Caption").toString(), "Both");
  EXPECT_EQ(ControlOf("Button2")->property("Caption").toString(), "Both");
  EXPECT_EQ(window->Action("actUndo")->text(), "Undo Change Caption of 2 controls");
  Trigger("actUndo");
  EXPECT_EQ(Bytes(), before);
}

TEST_F(MainWindowEdit, CtrlClickAndARubberBandSelectSeveralOnTheSurface) {
  window->show();
  QGraphicsView* view = window->fsbEditor();
  auto centre = [&](const char* AName) {
    return view->mapFromScene(ControlOf(AName)->Selection()->sceneBoundingRect().center());
  };
  Tree()->setCurrentItem(Node("Button1"));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre("Button2"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Manager()->Selected(), ControlOf("Button2"));
  Tree()->setCurrentItem(Node("Button1"));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, centre("Button2"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Manager()->SelectedIDs().size(), 2u);
  EXPECT_EQ(Manager()->Selected(), ControlOf("Button2"));  // the one clicked is primary
  EXPECT_FALSE(ControlOf("Button1")->Selection()->ShowHandles());
  EXPECT_TRUE(ControlOf("Button2")->Selection()->ShowHandles());
  EXPECT_TRUE(Node("Button1")->isSelected());

  Tree()->setCurrentItem(Node("Button1"));
  ASSERT_EQ(Manager()->SelectedIDs().size(), 1u);
  const QRectF form = ControlOf("Form1")->Selection()->sceneBoundingRect();
  const int formLeft = ControlOf("Form1")->Left();
  const QPoint from = view->mapFromScene(form.topLeft() + QPointF(20, 20));
  const QPoint to = view->mapFromScene(ControlOf("Button2")->Selection()->sceneBoundingRect().bottomRight());
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(view->viewport(), to);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
  QCoreApplication::processEvents();
  EXPECT_EQ(Manager()->SelectedIDs().size(), 2u);
  EXPECT_EQ(ControlOf("Form1")->Left(), formLeft);  // the form did not move
}

TEST_F(MainWindowEdit, CtrlClicksInTheTreeSelectSeveralAndLockActsOnAll) {
  window->show();
  Tree()->expandAll();
  auto click = [&](const char* ANode, Qt::KeyboardModifiers AModifiers) {
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, AModifiers, Tree()->visualItemRect(Node(ANode)).center());
  };
  click("Button1", {});
  click("Button2", Qt::ControlModifier);
  ASSERT_EQ(Manager()->SelectedIDs().size(), 2u);
  EXPECT_EQ(Manager()->Selected(), ControlOf("Button2"));
  Trigger("actLock");
  EXPECT_TRUE(ControlOf("Button1")->Locked());
  EXPECT_TRUE(ControlOf("Button2")->Locked());
  EXPECT_EQ(window->Action("actUndo")->text(), "Undo Lock 2 controls");
  Trigger("actUndo");
  EXPECT_FALSE(ControlOf("Button1")->Locked());
  EXPECT_FALSE(ControlOf("Button2")->Locked());
  click("Button1", {});  // a plain click selects one again
  EXPECT_EQ(Manager()->SelectedIDs().size(), 1u);
}

TEST_F(MainWindowEdit, CutAndPasteThroughTheSystemClipboard) {
  Manager()->SetSelection({ControlOf("Button1")->ID(), ControlOf("Button2")->ID()}, ControlOf("Button1")->ID());
  const std::vector<std::uint8_t> before = Bytes();
  Trigger("actCut");
  EXPECT_EQ(Manager()->ControlCount(), 1);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("object Button2: TAButton"));
  Tree()->setCurrentItem(Node("Form1"));
  Trigger("actPaste");
  EXPECT_EQ(Manager()->ControlCount(), 3);
  EXPECT_EQ(Manager()->SelectedIDs().size(), 2u);
  EXPECT_EQ(Bytes(), before);  // back where they were, with their names
  Trigger("actUndo");
  Trigger("actUndo");
  EXPECT_EQ(Bytes(), before);

  QGuiApplication::clipboard()->setText("object Broken: TAButton\n  Left = \n");
  Trigger("actPaste");
  EXPECT_TRUE(dialogs->Log.last().startsWith("error: The clipboard holds no controls: "));
  EXPECT_EQ(Bytes(), before);
}

}  // namespace
}  // namespace nuvek

namespace nuvek {
namespace {

TEST_F(MainWindowTest, OpenRecentListsTheLastDocumentsAndDropsAMissingOne) {
  Start();
  AddFormWithButton();
  dialogs->SaveAnswers = {File("a.ui"), File("b.ui")};
  Trigger("actSave");
  Trigger("actNew");
  AddFormWithButton();
  Trigger("actSave");
  fs::remove(File("a.ui"));

  auto entries = [&] {
    emit window->mnuRecent()->aboutToShow();
    QStringList texts;
    for (QAction* a : window->mnuRecent()->actions()) texts << a->text();
    return texts;
  };
  EXPECT_EQ(entries(), (QStringList{QString::fromStdString(File("b.ui")), QString::fromStdString(File("a.ui"))}));
  window->mnuRecent()->actions()[1]->trigger();
  EXPECT_TRUE(dialogs->Log.last().startsWith("error: \"" + QString::fromStdString(File("a.ui"))));
  EXPECT_EQ(entries(), QStringList{QString::fromStdString(File("b.ui"))});
  // Kept in the configuration file.
  EXPECT_EQ(TConfigs(dir.filePath("editor").toStdString()).GetExtendString("Recent1"),
            QString::fromStdString(File("b.ui")));

  window->mnuRecent()->actions()[0]->trigger();
  EXPECT_EQ(window->UIFile(), File("b.ui"));
  EXPECT_EQ(Manager()->ControlCount(), 2);
}

}  // namespace
}  // namespace nuvek
