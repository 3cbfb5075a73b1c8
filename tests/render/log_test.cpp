#include "render/log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace nuvek {
namespace {

namespace fs = std::filesystem;

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("nuvek-log-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  TLogFile MakeLog() {
    return TLogFile(Folder, "game", [this] { return Now; });
  }

  static std::string Read(const fs::path& Path) {
    std::ifstream File(Path);
    std::stringstream Content;
    Content << File.rdbuf();
    return Content.str();
  }

  fs::path Folder;
  TLogTime Now{2024, 3, 7, 9, 5, 0};
};

constexpr const char* Rule = "-------------------- ENTRY -----------------------\n";

TEST_F(LogFile, LinesOfOneHourShareOneFileAndOneHeader) {
  TLogFile Log = MakeLog();
  EXPECT_EQ(Log.CurrentLogName(), "file-xxxx-xx-xx-xx.log");
  Log.Write("first");
  Now.Minute = 59;
  Log.Write("second");
  const fs::path Expected = Folder / "game-2024-03-07-09.log";
  EXPECT_EQ(Log.CurrentLogName(), Expected.string());
  const std::string Content = Read(Expected);
  const std::string Header = "Executed name: " + (Folder / "game").string() + "\n";
  ASSERT_EQ(Content.rfind(Header, 0), 0u) << Content;
  EXPECT_NE(Content.find("\nExecuted date: "), std::string::npos);
  EXPECT_EQ(Content.substr(Content.find(Rule)), std::string(Rule) + "[05] first\n[59] second\n");
}

TEST_F(LogFile, NewHourStartsANewFileAndLeavesTheOldOne) {
  TLogFile Log = MakeLog();
  Log.Write("before");
  Now = {2024, 3, 7, 10, 0, 0};
  Log.Write("after");
  const std::string Old = Read(Folder / "game-2024-03-07-09.log");
  const std::string New = Read(Folder / "game-2024-03-07-10.log");
  EXPECT_EQ(Old.substr(Old.find(Rule)), std::string(Rule) + "[05] before\n");
  EXPECT_EQ(New.substr(New.find(Rule)), std::string(Rule) + "[00] after\n");
  // Same hour of another day is another file too.
  Now = {2024, 3, 8, 10, 1, 0};
  Log.Write("tomorrow");
  EXPECT_TRUE(fs::exists(Folder / "game-2024-03-08-10.log"));
}

TEST_F(LogFile, ExistingFileOfTheHourIsAppendedWithoutHeader) {
  { std::ofstream(Folder / "game-2024-03-07-09.log") << "earlier run\n"; }
  TLogFile Log = MakeLog();
  Log.Write("again");
  EXPECT_EQ(Read(Folder / "game-2024-03-07-09.log"), "earlier run\n[05] again\n");
}

TEST_F(LogFile, UnwritableFolderLosesTheLineQuietly) {
  TLogFile Log(Folder / "missing" / "deeper", "game", [this] { return Now; });
  Log.Write("lost");
  EXPECT_FALSE(fs::exists(Folder / "missing"));
  TLogFile Quiet = MakeLog();
  Quiet.SetEnabled(false);
  Quiet.Write("muted");
  EXPECT_TRUE(fs::is_empty(Folder));
}

}  // namespace
}  // namespace nuvek
