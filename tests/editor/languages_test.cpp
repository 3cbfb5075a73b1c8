#include "tests/editor/main_window_fixture.h"

#include "editor/languages.h"
#include "editor/options_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>

namespace nuvek {
namespace {

// Installs a language for one test and puts English back afterwards.
struct TScopedLanguage {
  explicit TScopedLanguage(const QString& ACode) { Code = InstallLanguage(ACode); }
  ~TScopedLanguage() { InstallLanguage(QStringLiteral("en")); }
  QString Code;
};

TEST(Languages, TheChineseTranslationHoldsTheOriginalTextsExactly) {
  EXPECT_EQ(TMainFrm::FileFilter(), "UI file|*.ui|JSON file|*.json");
  TScopedLanguage chinese(QStringLiteral("zh_CN"));
  ASSERT_EQ(chinese.Code, "zh_CN");
  EXPECT_EQ(TMainFrm::tr("Saved."), QString::fromUtf8("保存成功"));
  EXPECT_EQ(TMainFrm::FileFilter(), "UI文件|*.ui|JSON文件|*.json");
  EXPECT_EQ(TMainFrm::tr("Open"), QString::fromUtf8("打开"));
  // Qt's own buttons follow, where the system has Qt's translations.
  if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm")) {
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  }
}

TEST(Languages, TheSystemLocaleChoosesUnlessOneIsChosen) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  {
    TScopedLanguage system{QString()};
    EXPECT_EQ(system.Code, "zh_CN");
    EXPECT_EQ(TMainFrm::tr("Saved."), QString::fromUtf8("保存成功"));
    TScopedLanguage english(QStringLiteral("en"));
    EXPECT_EQ(TMainFrm::tr("Saved."), "Saved.");
  }
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  {
    TScopedLanguage system{QString()};
    EXPECT_EQ(TMainFrm::tr("Saved."), "Saved.");
  }
  QLocale::setDefault(before);
}

using LanguagesWindow = MainWindowTest;

TEST_F(LanguagesWindow, InChineseTheWindowSpeaksChineseAndOptionsChoosesTheLanguage) {
  {
    TScopedLanguage chinese(QStringLiteral("zh_CN"));
    Start();
    EXPECT_EQ(window->Action("actOpen")->text(), QString::fromUtf8("打开"));
    Trigger("actAddForm");
    dialogs->SaveAnswers = {File("chinese.ui")};
    Trigger("actSave");
    EXPECT_TRUE(dialogs->Log.contains(QString::fromUtf8("information: 保存成功")))
        << dialogs->Log.join("\n").toStdString();
    window.reset();
  }
  TOptionsFrm options(nullptr, &configs);
  QComboBox* language = options.cbLanguage();
  EXPECT_EQ(language->currentData().toString(), "");  // the system decides
  language->setCurrentIndex(language->findData(QStringLiteral("zh_CN")));
  QDir().mkpath(QString::fromStdString(Root() + "/work"));
  options.edtWorkDir()->setText(QString::fromStdString(Root() + "/work"));
  options.btnOK()->click();
  EXPECT_EQ(ChosenLanguage(configs), "zh_CN");
  EXPECT_EQ(ChosenLanguage(TConfigs(dir.filePath("editor").toStdString())), "zh_CN");
}

}  // namespace
}  // namespace nuvek
