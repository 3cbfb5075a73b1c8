#pragma once

// The languages of the program's texts. The texts are written in English; other
// languages come from Qt translation files built into the program (":/i18n/nuvek_<code>.qm").
// The language follows the system locale unless one is chosen in Options ("Language" of
// the configuration's "Extend" section), and is installed once at start-up.

#include <QString>
#include <QStringList>

namespace nuvek {

class TConfigs;

// "en" and the codes of the built-in translations ("zh_CN").
QStringList LanguageCodes();
// The language's own name ("English", "简体中文").
QString LanguageName(const QString& ACode);

// The chosen code; empty when the system locale decides.
QString ChosenLanguage(const TConfigs& AConfigs);
void SetChosenLanguage(TConfigs& AConfigs, const QString& ACode);

// Installs the translation for ACode, or for the system locale when ACode is empty, in
// place of any installed before, with Qt's own texts in that language when the system
// has them (Debian's qt6-translations-l10n); the code in use ("en" when no translation
// applies).
QString InstallLanguage(const QString& ACode);

}  // namespace nuvek
