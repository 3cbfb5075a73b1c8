#include "editor/ini_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nuvek {
namespace {

// Whatever a file holds, what is read is written so that it reads back the same.
TEST(IniText, WhatIsReadWritesBackTheSame) {
  const char* files[] = {
      "top=1\n[a]\nk=v\n[a]\nk=second\nK=case\n",               // repeats and cases kept
      "[ spaced ]\n  key  =  value  \n",                         // blanks around names go
      "[br]ack]et] tail\nx=\"  quoted \\\" \\\\ \\n \\t \"after\n", // brackets in names, escapes
      "[]\nk=\"unclosed\\\n",                                    // nameless later section
      "\xEF\xBB\xBF\xEF\xBB\xBFk=1\r\nv=a\r\r\n",                 // a key starting like a BOM, CR
      "noequals\n[unclosed\n=novalue\n; c=1\n# d=2\nk=a;b,c #e\n",
      "k=\"\"\nk2=\"\"\"\n",
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const TIniDocument read = ParseIni(file);
    const std::string written = FormatIni(read);
    EXPECT_EQ(ParseIni(written), read) << written;
    EXPECT_EQ(FormatIni(ParseIni(written)), written);
  }
  const TIniDocument read = ParseIni("[br]ack]et] tail\nx=\"  quoted \\\" \\\\ \\n \\t \"after\n k=a;b,c #e\n");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].Name, "br]ack]et");
  EXPECT_EQ(read[1].Keys, (std::vector<std::pair<std::string, std::string>>{
                              {"x", "  quoted \" \\ \n \t "}, {"k", "a;b,c #e"}}));
}

TEST(IniText, NamesTheFormatCannotHoldAreRefused) {
  const std::pair<std::string, std::string> keys[] = {
      {"", "1"}, {"a=b", "1"}, {" lead", "1"}, {"trail\t", "1"}, {"li\nne", "1"}, {";c", "1"}, {"#c", "1"}, {"[s", "1"}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.first);
    EXPECT_THROW(FormatIni({TIniSection{}, TIniSection{"s", {key}}}), std::runtime_error);
  }
  EXPECT_THROW(FormatIni({TIniSection{}, TIniSection{"a\nb", {}}}), std::runtime_error);
  EXPECT_THROW(FormatIni({TIniSection{}, TIniSection{" a", {}}}), std::runtime_error);
}

}  // namespace
}  // namespace nuvek
