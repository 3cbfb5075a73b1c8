#include "render/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace nuvek {

namespace {

std::string TwoDigits(int V) {
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "%02d", V);
  return Buffer;
}

// The locale's short date and long time ("%x %X").
std::string FormatStartTime(const TLogTime& T) {
  std::tm Tm{};
  Tm.tm_year = T.Year - 1900;
  Tm.tm_mon = T.Month - 1;
  Tm.tm_mday = T.Day;
  Tm.tm_hour = T.Hour;
  Tm.tm_min = T.Minute;
  Tm.tm_sec = T.Second;
  char Buffer[128];
  const std::size_t N = std::strftime(Buffer, sizeof Buffer, "%x %X", &Tm);
  return std::string(Buffer, N);
}

}  // namespace

TLogTime TLogFile::SystemTime() {
  const std::time_t Now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm Tm{};
  localtime_r(&Now, &Tm);
  return {Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec};
}

TLogFile::TLogFile() {
  std::error_code Error;
  const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Error);
  if (!Error) {
    FFolder = Program.parent_path();
    FProgramName = Program.filename().string();
  } else {
    FProgramName = "nuvek";
  }
  FClock = &TLogFile::SystemTime;
  FStartTime = FormatStartTime(FClock());
}

TLogFile::TLogFile(std::filesystem::path Folder, std::string ProgramName, TClock Clock)
    : FFolder(std::move(Folder)), FProgramName(std::move(ProgramName)), FClock(std::move(Clock)) {
  if (!FClock) FClock = &TLogFile::SystemTime;
  FStartTime = FormatStartTime(FClock());
}

bool TLogFile::PrepareFile(const TLogTime& Now) {
  if (Now.Hour == FLastHour && Now.Day == FLastDay && Now.Month == FLastMonth && Now.Year == FLastYear)
    return FReady;
  FLastHour = Now.Hour;
  FLastDay = Now.Day;
  FLastMonth = Now.Month;
  FLastYear = Now.Year;
  char Year[16];
  std::snprintf(Year, sizeof Year, "%04d", Now.Year);
  FCurrentLogName = (FFolder / (FProgramName + "-" + Year + "-" + TwoDigits(Now.Month) + "-" +
                                TwoDigits(Now.Day) + "-" + TwoDigits(Now.Hour) + ".log"))
                        .string();
  std::error_code Error;
  if (std::filesystem::exists(FCurrentLogName, Error)) {
    FReady = true;
    return true;
  }
  std::ofstream File(FCurrentLogName, std::ios::out | std::ios::trunc);
  File << "Executed name: " << (FFolder / FProgramName).string() << '\n'
       << "Executed date: " << FStartTime << '\n'
       << "-------------------- ENTRY -----------------------\n";
  File.close();
  FReady = !File.fail();
  return FReady;
}

void TLogFile::Write(std::string_view Text) {
  if (!FEnabled) return;
  const TLogTime Now = FClock();
  if (!PrepareFile(Now)) {
    // Try again at the next call rather than staying silent for the rest of the hour.
    FLastHour = -1;
    return;
  }
  std::ofstream File(FCurrentLogName, std::ios::out | std::ios::app);
  if (!File) return;
  File << '[' << TwoDigits(Now.Minute) << "] " << Text << '\n';
}

TLogFile& RendererLog() {
  static TLogFile Log;
  return Log;
}

namespace {
// The header's start time is that of the program, not of the first logged line.
[[maybe_unused]] const bool RendererLogCreatedAtStart = (RendererLog(), true);
}  // namespace

void LogText(std::string_view Text, TLogType) { RendererLog().Write(Text); }

}  // namespace nuvek
