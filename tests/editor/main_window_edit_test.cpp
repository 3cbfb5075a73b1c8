// Editing through the main window as a designer does it: undo and redo from the Edit
// actions, the clipboard, several selected controls, the keyboard on the design surface.

#include "editor/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <filesystem>

#include "editor/configs.h"
#include "editor/controls.h"
#include "editor/manager.h"
#include "editor/propeditor.h"
#include "tests/editor/dialog_doubles.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

namespace fs = std::filesystem;

class MainWindowEdit : public ::testing::Test {
 protected:
  MainWindowEdit() : previousDir(fs::current_path()), configs(dir.filePath("editor").toStdString()) {
    fs::copy_file(fs::path(NUVEK_SOURCE_DIR) / "examples/workspace/atlas.json", fs::path(Root()) / "atlas.json");
    fs::current_path(Root());
    configs.SetWorkDir(Root() + "/work");
    window = std::make_unique<TMainFrm>(nullptr, &configs);
    EXPECT_TRUE(window->Startup());
    Trigger("actAddForm");
    Trigger("actAddButton");
    Tree()->setCurrentItem(Node("Form1"));
    Trigger("actAddButton");
  }
  ~MainWindowEdit() override {
    window.reset();
    fs::current_path(previousDir);
  }
  std::string Root() const { return dir.path().toStdString(); }
  void Trigger(const char* AName) { window->Action(AName)->trigger(); }
  QTreeWidget* Tree() const { return window->tvStruct(); }
  TEditorManager* Manager() const { return window->EditorManager(); }
  QTreeWidgetItem* Node(const QString& AText) const {
    const auto found = Tree()->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found[0];
  }
  TEditorControl* ControlOf(const QString& ANode) const { return Manager()->Control(ItemTag(Node(ANode))); }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    WriteComponent(out, *Manager()->GetRoot());
    return out;
  }
  void Key(int AKey, Qt::KeyboardModifiers AModifiers = {}) {
    QTest::keyClick(window->fsbEditor(), static_cast<Qt::Key>(AKey), AModifiers);
  }
  QString InspectorValue(const QString& ARow) const {
    const auto found = window->lvInspector()->findItems(ARow, Qt::MatchExactly);
    return found.isEmpty() ? "<no row>" : found[0]->text(1);
  }

  QTemporaryDir dir;
  fs::path previousDir;
  TConfigs configs;
  test::TScopedDialogs dialogs;
  std::unique_ptr<TMainFrm> window;
};

TEST_F(MainWindowEdit, UndoAndRedoActionsNameTheStepAndUndoToTheSavedStateIsClean) {
  QAction* undo = window->Action("actUndo");
  QAction* redo = window->Action("actRedo");
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text(), "Undo Add Button2");
  EXPECT_FALSE(redo->isEnabled());
  dialogs->SaveAnswers = {Root() + "/screen.ui"};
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
