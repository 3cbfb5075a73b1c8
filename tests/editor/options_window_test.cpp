#include "editor/options_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
  // An existing folder to switch to.
  QString Other() const {
    QDir(folder.path()).mkpath("other");
    return folder.filePath("other");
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
    options->edtWorkDir()->setText(Other());
    options->btnOK()->click();
  });
  EXPECT_TRUE(TOptionsFrm::ShowMe(nullptr, &configs));
  EXPECT_EQ(shown, "/games/demo/");  // shown with the separator added
  EXPECT_EQ(configs.WorkDir(), Other().toStdString() + "/");
  EXPECT_EQ(StoredWorkDir(), Other());
}

// A missing folder is made only after the designer agrees; one that cannot be made is
// refused with the reason. The dialog stays open either way.
TEST_F(OptionsTest, AMissingFolderIsCreatedOnlyWhenConfirmed) {
  test::TScopedDialogs dialogs;
  TOptionsFrm options(nullptr, &configs);
  const QString missing = folder.filePath("new/work");
  options.edtWorkDir()->setText(missing);
  dialogs->ConfirmAnswers = {false};
  options.btnOK()->click();
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_EQ(options.result(), 0);
  EXPECT_EQ(configs.WorkDir(), "/games/demo/");
  ASSERT_EQ(dialogs->Log.size(), 1);
  EXPECT_TRUE(dialogs->Log[0].startsWith("confirm: ")) << dialogs->Log[0].toStdString();
  EXPECT_TRUE(dialogs->Log[0].contains(missing));

  dialogs->ConfirmAnswers = {true};
  options.btnOK()->click();
  EXPECT_TRUE(QFileInfo(missing).isDir());
  EXPECT_EQ(options.result(), QDialog::Accepted);
  EXPECT_EQ(configs.WorkDir(), missing.toStdString() + "/");

  // Below a file nothing can be made, whatever the rights of the user.
  QFile plain(folder.filePath("plain.txt"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  TOptionsFrm again(nullptr, &configs);
  again.edtWorkDir()->setText(folder.filePath("plain.txt/work"));
  dialogs->Log.clear();
  dialogs->ConfirmAnswers = {true};
  again.btnOK()->click();
  EXPECT_NE(again.result(), QDialog::Accepted);
  ASSERT_EQ(dialogs->Log.size(), 2);
  EXPECT_TRUE(dialogs->Log[1].startsWith("error: ")) << dialogs->Log[1].toStdString();
  EXPECT_TRUE(dialogs->Log[1].contains("cannot be created")) << dialogs->Log[1].toStdString();
  EXPECT_EQ(configs.WorkDir(), missing.toStdString() + "/");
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
