#include "editor/configs.h"

#include "editor/types.h"
#include "ui/file_io.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace nuvek {

namespace {

namespace fs = std::filesystem;

std::string RunningProgramPath() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::current_path() / "nuvek-ui-editor";
  return exe.string();
}

bool SameName(std::string_view A, std::string_view B) {
  return QString::fromUtf8(A.data(), qsizetype(A.size()))
             .compare(QString::fromUtf8(B.data(), qsizetype(B.size())), Qt::CaseInsensitive) == 0;
}

// A missing or unreadable file reads as an empty one.
std::string FileText(const std::string& AFileName) {
  std::ifstream in(AFileName, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

}  // namespace

TConfigs::TConfigs() : TConfigs(RunningProgramPath()) {}

TConfigs::TConfigs(const std::string& AProgramPath) {
  fs::path program(AProgramPath);
  FFileName = fs::path(program).replace_extension(".cfg").string();
  FIniFile = ParseIni(FileText(FFileName));
  const std::string* stored = FindValue("system", "workdir");
  FWorkDir = stored ? *stored : (program.parent_path() / "WorkPath").string();
}

std::string TConfigs::RendererName() const {
  const std::string* value = FindValue("system", "renderer");
  return value ? *value : std::string();
}

std::string TConfigs::WorkDir() const { return WithTrailingSlash(FWorkDir); }

void TConfigs::SetWorkDir(const std::string& AValue) {
  if (AValue == FWorkDir) return;
  FWorkDir = AValue;
  StoreValue("system", "workdir", AValue);
}

void TConfigs::StoreValue(std::string_view ASection, std::string_view AKey, const std::string& AValue) {
  // One entry per key, whatever the letter case it was read with.
  if (std::string* held = FindValue(ASection, AKey)) {
    *held = AValue;
    return;
  }
  auto section = std::find_if(FIniFile.begin() + 1, FIniFile.end(),
                              [&](const TIniSection& S) { return SameName(S.Name, ASection); });
  if (section == FIniFile.end())
    section = FIniFile.insert(FIniFile.end(), TIniSection{std::string(ASection), {}});
  section->Keys.emplace_back(std::string(AKey), AValue);
}

void TConfigs::SetExtendValue(const QString& AKey, const QString& AValue) {
  StoreValue("Extend", AKey.toStdString(), AValue.toStdString());
}

int TConfigs::GridSize() const {
  const QString text = GetExtendString(QStringLiteral("GridSize")).trimmed();
  return text.isEmpty() ? kDefaultGridSize : std::max(0, GetExtendInteger(QStringLiteral("GridSize")));
}

void TConfigs::Apply() {
  const std::string text = FormatIni(FIniFile);
  try {
    WriteFileReplacing(FFileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const std::exception& e) {
    throw std::runtime_error("Cannot write configuration file: " + FFileName + " (" + e.what() + ")");
  }
}

const std::string* TConfigs::FindValue(std::string_view ASection, std::string_view AKey) const {
  // The nameless section before the first header holds no named section's keys.
  for (std::size_t s = 1; s < FIniFile.size(); ++s) {
    if (!SameName(FIniFile[s].Name, ASection)) continue;
    for (const auto& [key, value] : FIniFile[s].Keys)
      if (SameName(key, AKey)) return &value;
  }
  return nullptr;
}

std::string* TConfigs::FindValue(std::string_view ASection, std::string_view AKey) {
  return const_cast<std::string*>(std::as_const(*this).FindValue(ASection, AKey));
}

QString TConfigs::ReadValue(std::string_view ASection, const QString& AKey) const {
  const std::string* value = FindValue(ASection, AKey.toStdString());
  return value ? QString::fromStdString(*value) : QString();
}

QString TConfigs::GetExtendString(const QString& AKey) const { return ReadValue("Extend", AKey); }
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
