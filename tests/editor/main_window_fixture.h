#pragma once

// A main window started over the sample workspace's atlas.json, with a recording dialog
// seam, for tests that drive the designer as a user does.

#include "editor/configs.h"
#include "editor/main_window.h"
#include "editor/manager.h"
#include "tests/editor/dialog_doubles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

namespace nuvek {

// Runs with the sample workspace's atlas.json in a fresh current folder and a fresh
// working folder kept in the test's own configuration; puts the current folder back.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest()
      : previousDir(std::filesystem::current_path()), configs(dir.filePath("editor").toStdString()) {
    std::filesystem::copy_file(std::filesystem::path(NUVEK_SOURCE_DIR) / "examples/workspace/atlas.json",
                  std::filesystem::path(Root()) / "atlas.json");
    std::filesystem::current_path(Root());
    configs.SetWorkDir(Root() + "/work");
  }
  ~MainWindowTest() override {
    window.reset();
    std::filesystem::current_path(previousDir);
  }
  void Start() {
    window = std::make_unique<TMainFrm>(nullptr, &configs);
    ASSERT_TRUE(window->Startup());
  }
  std::string Root() const { return dir.path().toStdString(); }
  std::string File(const char* AName) const { return Root() + "/" + AName; }
  void Trigger(const char* AName) { window->Action(AName)->trigger(); }
  QTreeWidget* Tree() const { return window->tvStruct(); }
  TEditorManager* Manager() const { return window->EditorManager(); }
  QTreeWidgetItem* Node(const QString& AText) const {
    const auto found = Tree()->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found[0];
  }
  QTreeWidgetItem* Row(const QString& AName) const {
    const auto found = window->lvInspector()->findItems(AName, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found[0];
  }
  TEditorControl* ControlOf(const QString& ANode) const { return Manager()->Control(ItemTag(Node(ANode))); }
  // A form holding one button, selected.
  void AddFormWithButton() {
    Trigger("actAddForm");
    Trigger("actAddButton");
  }

  QTemporaryDir dir;
  std::filesystem::path previousDir;
  TConfigs configs;
  test::TScopedDialogs dialogs;
  std::unique_ptr<TMainFrm> window;
};


}  // namespace nuvek
