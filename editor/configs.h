#pragma once

// The program's configuration: an ini file named like the program with ".cfg", next to
// it. The whole file is held in memory; changes reach the disk only through Apply.
//   [system] workdir=<working folder>    default: program folder + "WorkPath"
//   [system] renderer=d3d11|d3d9         the preview's Direct3D flavour (default d3d11)
//   [Extend] free keys for extensions

#include <QMap>
#include <QString>
#include <QVariant>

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

  const std::string& FileName() const { return FFileName; }

 private:
  QString ReadValue(const QString& ASection, const QString& AKey) const;
  QMap<QString, QVariant>::const_iterator FindKey(const QString& APath) const;

  std::string FFileName;
  // "section/key" -> value, as the ini reader names them.
  QMap<QString, QVariant> FIniFile;
  std::string FWorkDir;  // as read or last set, without an added separator
};

// The single configuration of the run, created on first use.
TConfigs& Configs();

}  // namespace nuvek
