#include "editor/configs.h"

// The packaged ini library is used without its optional wide-character converters.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QByteArray>
#include <QSaveFile>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nuvek {

struct TConfigs::TIniFile {
  CSimpleIniA Ini{/*a_bIsUtf8=*/true};
};

namespace {

namespace fs = std::filesystem;

std::string RunningProgramPath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::current_path() / "nuvek-ui-editor";
  return exe.string();
}

}  // namespace

TConfigs::TConfigs() : TConfigs(RunningProgramPath()) {}

TConfigs::TConfigs(const std::string& AProgramPath) : FIniFile(std::make_unique<TIniFile>()) {
  fs::path program(AProgramPath);
  FFileName = fs::path(program).replace_extension(".cfg").string();
  const std::string defaultWorkDir = (program.parent_path() / "WorkPath").string();

  FIniFile->Ini.SetSpaces(false);  // "key=value", as the file is written by hand too
  // A missing or unreadable file, or something other than a file, is an empty one: the
  // defaults apply. Read here rather than by the library, which sizes its buffer from
  // the stream position and would ask a folder for an enormous one.
  std::error_code ec;
  if (fs::is_regular_file(FFileName, ec)) {
    std::ifstream in(FFileName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.bad() && FIniFile->Ini.LoadData(text) < 0) FIniFile->Ini.Reset();
  }
  FWorkDir = FIniFile->Ini.GetValue("system", "workdir", defaultWorkDir.c_str());
}

TConfigs::~TConfigs() = default;

std::string TConfigs::WorkDir() const {
  if (!FWorkDir.empty() && FWorkDir.back() == '/') return FWorkDir;
  return FWorkDir + '/';
}

void TConfigs::SetWorkDir(const std::string& AValue) {
  if (AValue == FWorkDir) return;
  FWorkDir = AValue;
  FIniFile->Ini.SetValue("system", "workdir", AValue.c_str());
}

void TConfigs::Apply() {
  std::string text;
  bool written = FIniFile->Ini.Save(text) >= 0;
  if (written) {
    QSaveFile file(QString::fromStdString(FFileName));
    written = file.open(QIODevice::WriteOnly) &&
              file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.commit();
  }
  if (!written) throw std::runtime_error("Cannot write configuration file: " + FFileName);
}

QString TConfigs::ReadValue(const QString& ASection, const QString& AKey) const {
  const QByteArray section = ASection.toUtf8();
  const QByteArray key = AKey.toUtf8();
  return QString::fromUtf8(FIniFile->Ini.GetValue(section.constData(), key.constData(), ""));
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
