#include "editor/options_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "editor/configs.h"
#include "tests/editor/dialog_doubles.h"

namespace nuvek {
namespace {

// Each test edits its own configuration, kept beside a program path in a fresh folder.
class OptionsTest : public ::testing::Test {
 protected:
  OptionsTest()
      : configs(folder.filePath("editor").toStdString()),
        file(QString::fromStdString(configs.FileName())) {
    configs.SetWorkDir("/games/demo");
  }
  QString StoredWorkDir() const {
    return QSettings(file.fileName(), QSettings::IniFormat).value("system/workdir").toString();
  }

  QTemporaryDir folder;
  TConfigs configs;
  QFile file;
};

TEST_F(OptionsTest, OkStoresTheTypedFolderAndWritesTheFile) {
  QString shown;
  test::WhenModal([&](QDialog* dialog) {
    auto* options = qobject_cast<TOptionsFrm*>(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Options");
    shown = options->edtWorkDir()->text();
    options->edtWorkDir()->setText("/games/other");
    options->btnOK()->click();
  });
  EXPECT_TRUE(TOptionsFrm::ShowMe(nullptr, &configs));
  EXPECT_EQ(shown, "/games/demo/");  // shown with the separator added
  EXPECT_EQ(configs.WorkDir(), "/games/other/");
  EXPECT_EQ(StoredWorkDir(), "/games/other");
}

TEST_F(OptionsTest, CancelAndTheCloseBoxChangeNothing) {
  for (bool closeBox : {false, true}) {
    test::WhenModal([&](QDialog* dialog) {
      auto* options = qobject_cast<TOptionsFrm*>(dialog);
      options->edtWorkDir()->setText("/elsewhere");
      if (closeBox)
        dialog->close();
      else
        options->btnCancel()->click();
    });
    EXPECT_FALSE(TOptionsFrm::ShowMe(nullptr, &configs));
    EXPECT_EQ(configs.WorkDir(), "/games/demo/");
    EXPECT_FALSE(file.exists());
  }
}

TEST_F(OptionsTest, BrowseFillsTheChosenFolder) {
  test::TScopedDialogs dialogs;
  dialogs->FolderAnswers = {"/picked/folder", ""};
  TOptionsFrm options(nullptr, &configs);
  options.edtWorkDir()->setText("/typed");
  options.btnBrowse()->click();
  EXPECT_EQ(options.edtWorkDir()->text(), "/picked/folder");
  options.btnBrowse()->click();  // cancelled: the text stays
  EXPECT_EQ(options.edtWorkDir()->text(), "/picked/folder");
}

}  // namespace
}  // namespace nuvek
