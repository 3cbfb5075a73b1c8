#pragma once

// The program's configuration: an ini file named like the program with ".cfg", next to
// it (syntax in editor/ini_text.h). The whole file is held in memory as text; changes
// reach the disk only through Apply, which writes back every section and key as read.
//   [system] workdir=<working folder>    default: program folder + "WorkPath"
//   [system] renderer=d3d11|d3d9         the preview's Direct3D flavour (default d3d11)
//   [Extend] free keys for extensions
// Section and key names are looked up without regard to letter case, as in a hand-written
// file; the first match in file order answers.

#include "editor/ini_text.h"

#include <QString>

#include <string>

namespace nuvek {

class TConfigs {
 public:
  // Reads the file next to the running program.
  TConfigs();
  // Reads AProgramPath with its extension replaced by ".cfg" (tests, tools).
  explicit TConfigs(const std::string& AProgramPath);

  // The working folder with a trailing "/" added when missing.
  std::string WorkDir() const;
  // Stores AValue exactly as given (in memory) when it differs from the held value.
  void SetWorkDir(const std::string& AValue);

  // Writes the in-memory file to disk, creating it when needed. Throws a
  // std::runtime_error naming the file when it cannot be written.
  void Apply();

  // The "renderer" key of [system] as written; empty when absent.
  std::string RendererName() const;

  QString GetExtendString(const QString& AKey) const;
  int GetExtendInteger(const QString& AKey) const;    // 0 when absent or not a number
  float GetExtendFloat(const QString& AKey) const;    // 0.0 when absent or not a number
  // Stores a key of "Extend" in memory (Apply writes it).
  void SetExtendValue(const QString& AKey, const QString& AValue);

  // The design surface's grid spacing in pixels ("GridSize" of "Extend"); 8 when absent,
  // 0 (no grid) when negative or not a number.
  static constexpr int kDefaultGridSize = 8;
  int GridSize() const;
  void SetGridSize(int AValue) { SetExtendValue(QStringLiteral("GridSize"), QString::number(AValue)); }

  const std::string& FileName() const { return FFileName; }
  // The whole file as read, with the changes made since.
  const TIniDocument& Document() const { return FIniFile; }

 private:
  // The value of that key, or null when absent.
  std::string* FindValue(std::string_view ASection, std::string_view AKey);
  const std::string* FindValue(std::string_view ASection, std::string_view AKey) const;
  QString ReadValue(std::string_view ASection, const QString& AKey) const;
  // Sets the first key of that name, or adds it (and its section) at the end.
  void StoreValue(std::string_view ASection, std::string_view AKey, const std::string& AValue);

  std::string FFileName;
  TIniDocument FIniFile;
  std::string FWorkDir;  // as read or last set, without an added separator
};

// The single configuration of the run, created on first use.
TConfigs& Configs();

}  // namespace nuvek
