#include "editor/configs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace nuvek {
namespace {

class ConfigsTest : public ::testing::Test {
 protected:
  std::string Program() const { return (dir.path() + "/tool.bin").toStdString(); }
  std::string CfgFile() const { return (dir.path() + "/tool.cfg").toStdString(); }
  void WriteCfg(const std::string& AText) const { std::ofstream(CfgFile()) << AText; }
  std::string ReadCfg() const {
    std::ifstream in(CfgFile());
    return {std::istreambuf_iterator<char>(in), {}};
  }
  QTemporaryDir dir;
};

TEST_F(ConfigsTest, MissingFileOrKeyGivesProgramFolderWorkPath) {
  const std::string expected = dir.path().toStdString() + "/WorkPath/";
  EXPECT_EQ(TConfigs(Program()).WorkDir(), expected);
  EXPECT_FALSE(std::filesystem::exists(CfgFile()));  // reading never writes

  WriteCfg("[system]\nother=1\n");
  TConfigs configs(Program());
  EXPECT_EQ(configs.FileName(), CfgFile());
  EXPECT_EQ(configs.WorkDir(), expected);
}

TEST_F(ConfigsTest, WorkDirStaysInMemoryUntilApply) {
  WriteCfg("[system]\nworkdir=/games/one\n");
  {
    TConfigs configs(Program());
    EXPECT_EQ(configs.WorkDir(), "/games/one/");
    configs.SetWorkDir("/games/two");
  }
  EXPECT_EQ(TConfigs(Program()).WorkDir(), "/games/one/");  // destroyed without writing

  TConfigs configs(Program());
  configs.SetWorkDir(configs.WorkDir());  // the dialog shows it with the separator
  configs.Apply();
  EXPECT_EQ(TConfigs(Program()).WorkDir(), "/games/one/");
  EXPECT_NE(ReadCfg().find("workdir=/games/one/"), std::string::npos);
}

// Hand-written files: section and key names ignore letter case, a byte-order mark and
// comment lines are accepted, and a file that is not ini text gives the defaults.
TEST_F(ConfigsTest, HandWrittenFilesAreRead) {
  struct Case { const char* file; std::string workdir; };
  const Case cases[] = {
      {"[system]\nworkdir=/games/plain\n", "/games/plain/"},
      {"[System]\nWorkDir = /games/upper\n", "/games/upper/"},
      {"\xEF\xBB\xBF; saved by hand\n[system]\nworkdir=/\xE6\xB8\xB8\xE6\x88\x8F\n", "/\xE6\xB8\xB8\xE6\x88\x8F/"},
      {"[system]\nworkdir=\n", "/"},  // present but empty: the empty folder
      {"not an ini file at all\n\x01\x02", dir.path().toStdString() + "/WorkPath/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteCfg(c.file);
    EXPECT_EQ(TConfigs(Program()).WorkDir(), c.workdir);
  }
  // A key read in another letter case is replaced, not doubled.
  WriteCfg("[System]\nWorkDir=/games/upper\n");
  TConfigs configs(Program());
  configs.SetWorkDir("/games/lower");
  configs.Apply();
  EXPECT_EQ(TConfigs(Program()).WorkDir(), "/games/lower/");
}

// Folders with the characters the ini syntax uses itself come back whole from a file the
// editor wrote.
TEST_F(ConfigsTest, SpecialCharactersSurviveARoundTrip) {
  TConfigs configs(Program());
  configs.SetWorkDir("/games/x, y; z \\ \"q\"");
  configs.Apply();
  EXPECT_EQ(TConfigs(Program()).WorkDir(), "/games/x, y; z \\ \"q\"/");
}

// Qt's ini writer folded "//", "\\" and a trailing "/" in key names and decoded "%41", so
// after Apply another key answered, here even for the working folder.
TEST_F(ConfigsTest, KeysReadBackAsWrittenAfterApply) {
  const char* keys[] = {"a//b", "a\\b", "trail/", "/lead", "x/y", "sp ace", "%41", "q\"uote", "@at"};
  std::string file = "[system]\nworkdir/=/\n[Extend]\n";
  for (int i = 0; i < int(std::size(keys)); ++i) file += keys[i] + std::string("=v") + std::to_string(i) + "\n";
  WriteCfg(file);
  TConfigs configs(Program());
  configs.SetWorkDir("/games/new");
  configs.Apply();
  const TConfigs reread(Program());
  EXPECT_EQ(reread.WorkDir(), "/games/new/");
  for (int i = 0; i < int(std::size(keys)); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(configs.GetExtendString(keys[i]), "v" + QString::number(i));
    EXPECT_EQ(reread.GetExtendString(keys[i]), "v" + QString::number(i));
  }
  EXPECT_EQ(reread.Document(), configs.Document());
}

// Values are text, never typed objects: Qt read "@Variant(...)" as a serialized value, and
// this one asked for a list of 2^30 variants (34 GB).
TEST_F(ConfigsTest, ValuesAreReadAsPlainText) {
  WriteCfg("[Extend]\nhostile=@Variant(\\0\\0\\0\\t\\0@\\0\\0\\0)\n"
           "number=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)\nbytes=@ByteArray(abc)\n"
           "spaced=\"  two  \"\nlines=\"a\\nb\\tc\"\n");
  TConfigs configs(Program());
  const std::pair<const char*, QString> expected[] = {
      {"hostile", R"(@Variant(\0\0\0\t\0@\0\0\0))"},
      {"number", R"(@Variant(\0\0\0\x2\0\0\0\0\x5))"},
      {"bytes", "@ByteArray(abc)"},
      {"spaced", "  two  "},
      {"lines", "a\nb\tc"},
  };
  configs.SetWorkDir("/w");
  configs.Apply();
  const TConfigs reread(Program());
  for (const auto& [key, value] : expected) {
    SCOPED_TRACE(key);
    EXPECT_EQ(configs.GetExtendString(key), value);
    EXPECT_EQ(reread.GetExtendString(key), value);
  }
}

TEST_F(ConfigsTest, ApplyCreatesTheFileAndKeepsOtherKeys) {
  WriteCfg("[Extend]\nname=abc\n");
  TConfigs configs(Program());
  configs.SetWorkDir("/w");
  configs.Apply();
  TConfigs reread(Program());
  EXPECT_EQ(reread.WorkDir(), "/w/");
  EXPECT_EQ(reread.GetExtendString("name"), "abc");
}

TEST_F(ConfigsTest, ExtendReadersDefaultAndRejectNonNumbers) {
  WriteCfg("[Extend]\ncount=42\nratio=1.5\nword=abc\nlist=a,b\n");
  TConfigs configs(Program());
  EXPECT_EQ(configs.GetExtendInteger("count"), 42);
  EXPECT_FLOAT_EQ(configs.GetExtendFloat("ratio"), 1.5f);
  EXPECT_EQ(configs.GetExtendInteger("word"), 0);
  EXPECT_EQ(configs.GetExtendFloat("word"), 0.0f);
  EXPECT_EQ(configs.GetExtendInteger("ratio"), 0);
  EXPECT_EQ(configs.GetExtendString("missing"), "");
  EXPECT_EQ(configs.GetExtendInteger("missing"), 0);
  EXPECT_EQ(configs.GetExtendString("list"), "a,b");
}

TEST_F(ConfigsTest, FailedApplyRaisesAndKeepsTheValue) {
  std::filesystem::create_directory(CfgFile());  // a folder where the file should go
  TConfigs configs(Program());
  configs.SetWorkDir("/x");
  EXPECT_THROW(configs.Apply(), std::runtime_error);
  EXPECT_EQ(configs.WorkDir(), "/x/");
}

}  // namespace
}  // namespace nuvek
