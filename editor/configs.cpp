#include "editor/configs.h"

#include "editor/types.h"

#include <QSettings>

#include <filesystem>
#include <stdexcept>

namespace nuvek {

namespace {

namespace fs = std::filesystem;

std::string RunningProgramPath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::current_path() / "nuvek-ui-editor";
  return exe.string();
}

QString SettingsPath(const std::string& APath) { return QString::fromStdString(APath); }

// A value the ini reader split at commas comes back whole.
QString ToText(const QVariant& AValue) {
  if (AValue.metaType().id() == QMetaType::QStringList) return AValue.toStringList().join(',');
  return AValue.toString();
}

}  // namespace

TConfigs::TConfigs() : TConfigs(RunningProgramPath()) {}

TConfigs::TConfigs(const std::string& AProgramPath) {
  fs::path program(AProgramPath);
  FFileName = fs::path(program).replace_extension(".cfg").string();
  const std::string defaultWorkDir = (program.parent_path() / "WorkPath").string();

  QSettings file(SettingsPath(FFileName), QSettings::IniFormat);
  for (const QString& key : file.allKeys()) FIniFile.insert(key, file.value(key));

  const bool stored = FindKey(QStringLiteral("system/workdir")) != FIniFile.constEnd();
  FWorkDir = stored ? ReadValue(QStringLiteral("system"), QStringLiteral("workdir")).toStdString()
                    : defaultWorkDir;
}

std::string TConfigs::RendererName() const {
  return ReadValue(QStringLiteral("system"), QStringLiteral("renderer")).toStdString();
}

std::string TConfigs::WorkDir() const { return WithTrailingSlash(FWorkDir); }

void TConfigs::SetWorkDir(const std::string& AValue) {
  if (AValue == FWorkDir) return;
  FWorkDir = AValue;
  // One entry per key, whatever the letter case it was read with.
  auto held = FindKey(QStringLiteral("system/workdir"));
  const QString key = held == FIniFile.constEnd() ? QStringLiteral("system/workdir") : held.key();
  FIniFile.insert(key, QString::fromStdString(AValue));
}

void TConfigs::Apply() {
  {
    QSettings file(SettingsPath(FFileName), QSettings::IniFormat);
    file.clear();
    for (auto it = FIniFile.cbegin(); it != FIniFile.cend(); ++it) file.setValue(it.key(), it.value());
    file.sync();
    if (file.status() == QSettings::NoError) return;
  }
  throw std::runtime_error("Cannot write configuration file: " + FFileName);
}

QString TConfigs::ReadValue(const QString& ASection, const QString& AKey) const {
  auto it = FindKey(ASection + '/' + AKey);
  return it == FIniFile.constEnd() ? QString() : ToText(*it);
}

QMap<QString, QVariant>::const_iterator TConfigs::FindKey(const QString& APath) const {
  // Section and key names are matched without regard to case, as in a hand-written file.
  for (auto it = FIniFile.constBegin(); it != FIniFile.constEnd(); ++it)
    if (it.key().compare(APath, Qt::CaseInsensitive) == 0) return it;
  return FIniFile.constEnd();
}

QString TConfigs::GetExtendString(const QString& AKey) const {
  return ReadValue(QStringLiteral("Extend"), AKey);
}

int TConfigs::GetExtendInteger(const QString& AKey) const {
  bool ok = false;
  const int value = GetExtendString(AKey).trimmed().toInt(&ok);
  return ok ? value : 0;
}

float TConfigs::GetExtendFloat(const QString& AKey) const {
  bool ok = false;
  const float value = GetExtendString(AKey).trimmed().toFloat(&ok);
  return ok ? value : 0.0f;
}

TConfigs& Configs() {
  static TConfigs instance;
  return instance;
}

}  // namespace nuvek
