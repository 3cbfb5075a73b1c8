#pragma once

// The program's configuration: an ini file named like the program with ".cfg", next to
// it. The whole file is held in memory; changes reach the disk only through Apply.
//   [system] workdir=<working folder>    default: program folder + "WorkPath"
//   [Extend] free keys for extensions

#include <QString>

#include <memory>
#include <string>

namespace nuvek {

class TConfigs {
 public:
  // Reads the file next to the running program.
  TConfigs();
  // Reads AProgramPath with its extension replaced by ".cfg" (tests, tools).
  explicit TConfigs(const std::string& AProgramPath);
  ~TConfigs();

  // The working folder with a trailing "/" added when missing.
  std::string WorkDir() const;
  // Stores AValue exactly as given (in memory) when it differs from the held value.
  void SetWorkDir(const std::string& AValue);

  // Writes the in-memory file to disk, creating it when needed; the old file stays whole
  // until the new one is complete. Throws a std::runtime_error naming the file when it
  // cannot be written.
  void Apply();

  QString GetExtendString(const QString& AKey) const;
  int GetExtendInteger(const QString& AKey) const;    // 0 when absent or not a number
  float GetExtendFloat(const QString& AKey) const;    // 0.0 when absent or not a number

  const std::string& FileName() const { return FFileName; }

 private:
  QString ReadValue(const QString& ASection, const QString& AKey) const;

  struct TIniFile;

  std::string FFileName;
  // The whole file; section and key names compare without regard to case, values are
  // the text after "=" as written.
  std::unique_ptr<TIniFile> FIniFile;
  std::string FWorkDir;  // as read or last set, without an added separator
};

// The single configuration of the run, created on first use.
TConfigs& Configs();

}  // namespace nuvek
