#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace nuvek {

// Severity that callers pass along; it is not written to the file.
enum class TLogType { Info, Warning, Error };

// Local wall-clock time as the log needs it (Month 1..12, Day 1..31).
struct TLogTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

// One log file per hour next to the program: "<program><-YYYY-MM-DD-HH>.log", starting
// with a three-line header. Input and output errors are swallowed: a line that cannot be
// written is lost. Not locked; the renderer logs from its own thread.
class TLogFile {
 public:
  using TClock = std::function<TLogTime()>;

  // Logs next to the running program, on the system clock.
  TLogFile();
  // Logs into Folder as if the program were ProgramName; the clock is injectable for tests.
  TLogFile(std::filesystem::path Folder, std::string ProgramName, TClock Clock);

  void Write(std::string_view Text);

  // File name the current hour writes to ("file-xxxx-xx-xx-xx.log" before the first line).
  const std::string& CurrentLogName() const { return FCurrentLogName; }
  // Stops writing (tests that provoke renderer errors keep the disk quiet this way).
  void SetEnabled(bool Enabled) { FEnabled = Enabled; }
  bool Enabled() const { return FEnabled; }

  static TLogTime SystemTime();

 private:
  bool PrepareFile(const TLogTime& Now);

  std::filesystem::path FFolder;
  std::string FProgramName;
  TClock FClock;
  std::string FStartTime;
  std::string FCurrentLogName = "file-xxxx-xx-xx-xx.log";
  int FLastHour = -1;
  int FLastDay = -1;
  int FLastMonth = -1;
  int FLastYear = -1;
  bool FReady = false;
  bool FEnabled = true;
};

// The process-wide log of the renderer (created on first use).
TLogFile& RendererLog();

// Appends one line "[mm] Text" to the renderer's log.
void LogText(std::string_view Text, TLogType Type = TLogType::Error);

}  // namespace nuvek
