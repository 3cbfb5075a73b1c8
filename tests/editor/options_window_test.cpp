#include "editor/options_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "editor/configs.h"
#include "tests/editor/dialog_doubles.h"

namespace nuvek {
namespace {

// The dialog works on the run's configuration, whose file lies next to the test program;
// each test puts the file and the working folder back as they were.
class OptionsTest : public ::testing::Test {
 protected:
  OptionsTest() : file(QString::fromStdString(Configs().FileName())) {
    if (file.exists() && file.open(QIODevice::ReadOnly)) saved = file.readAll();
    file.close();
    workDir = Configs().WorkDir();
    Configs().SetWorkDir("/games/demo");
  }
  ~OptionsTest() override {
    Configs().SetWorkDir(workDir);
    if (saved.isNull()) {
      file.remove();
    } else if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      file.write(saved);
    }
  }
  QString StoredWorkDir() const {
    return QSettings(file.fileName(), QSettings::IniFormat).value("system/workdir").toString();
  }

  QFile file;
  QByteArray saved;
  std::string workDir;
};

TEST_F(OptionsTest, OkStoresTheTypedFolderAndWritesTheFile) {
  file.remove();
  QString shown;
  test::WhenModal([&](QDialog* dialog) {
    auto* options = qobject_cast<TOptionsFrm*>(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Options");
    shown = options->edtWorkDir()->text();
    options->edtWorkDir()->setText("/games/other");
    options->btnOK()->click();
  });
  EXPECT_TRUE(TOptionsFrm::ShowMe(nullptr));
  EXPECT_EQ(shown, "/games/demo/");  // shown with the separator added
  EXPECT_EQ(Configs().WorkDir(), "/games/other/");
  EXPECT_EQ(StoredWorkDir(), "/games/other");
}

TEST_F(OptionsTest, CancelAndTheCloseBoxChangeNothing) {
  file.remove();
  for (bool closeBox : {false, true}) {
    test::WhenModal([&](QDialog* dialog) {
      auto* options = qobject_cast<TOptionsFrm*>(dialog);
      options->edtWorkDir()->setText("/elsewhere");
      if (closeBox)
        dialog->close();
      else
        options->btnCancel()->click();
    });
    EXPECT_FALSE(TOptionsFrm::ShowMe(nullptr));
    EXPECT_EQ(Configs().WorkDir(), "/games/demo/");
    EXPECT_FALSE(file.exists());
  }
}

TEST_F(OptionsTest, BrowseFillsTheChosenFolder) {
  test::TScopedDialogs dialogs;
  dialogs->FolderAnswers = {"/picked/folder", ""};
  TOptionsFrm options(nullptr);
  options.edtWorkDir()->setText("/typed");
  options.btnBrowse()->click();
  EXPECT_EQ(options.edtWorkDir()->text(), "/picked/folder");
  options.btnBrowse()->click();  // cancelled: the text stays
  EXPECT_EQ(options.edtWorkDir()->text(), "/picked/folder");
}

}  // namespace
}  // namespace nuvek
