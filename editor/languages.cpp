#include "editor/languages.h"

#include "editor/configs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace nuvek {

namespace {

const QString kLanguageKey = QStringLiteral("Language");
const QString kFolder = QStringLiteral(":/i18n");

std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// Qt's own texts (dialog buttons, the colour dialog), when the system has them.
std::unique_ptr<QTranslator>& InstalledQt() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

void InstallQtTexts(const QString& ACode) {
  if (InstalledQt()) QCoreApplication::removeTranslator(InstalledQt().get());
  InstalledQt().reset();
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + ACode, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(translator.get());
  InstalledQt() = std::move(translator);
}

}  // namespace

QStringList LanguageCodes() { return {QStringLiteral("en"), QStringLiteral("zh_CN")}; }

QString LanguageName(const QString& ACode) {
  if (ACode == QStringLiteral("zh_CN")) return QString::fromUtf8("简体中文");
  if (ACode == QStringLiteral("en")) return QStringLiteral("English");
  return ACode;
}

QString ChosenLanguage(const TConfigs& AConfigs) {
  const QString code = AConfigs.GetExtendString(kLanguageKey).trimmed();
  return LanguageCodes().contains(code) ? code : QString();
}

void SetChosenLanguage(TConfigs& AConfigs, const QString& ACode) {
  AConfigs.SetExtendValue(kLanguageKey, ACode);
}

QString InstallLanguage(const QString& ACode) {
  if (Installed()) QCoreApplication::removeTranslator(Installed().get());
  Installed().reset();
  InstallQtTexts(QStringLiteral("en"));
  if (ACode == QStringLiteral("en")) return ACode;
  auto translator = std::make_unique<QTranslator>();
  const bool loaded = ACode.isEmpty()
                          ? translator->load(QLocale(), QStringLiteral("nuvek"), QStringLiteral("_"), kFolder)
                          : translator->load(QStringLiteral("nuvek_") + ACode, kFolder);
  if (!loaded) return QStringLiteral("en");
  QString code = translator->language().replace('-', '_');
  if (code.isEmpty()) code = ACode;
  QCoreApplication::installTranslator(translator.get());
  Installed() = std::move(translator);
  InstallQtTexts(code);
  return code;
}

}  // namespace nuvek
