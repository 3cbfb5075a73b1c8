#include "editor/types.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace nuvek {
namespace {

TEST(PropertyList, AddReturnsIndexAndWritesTextForms) {
  TPropertyList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add("Name", "b1", ptString), 0);
  EXPECT_EQ(list.Add("Enabled", true), 1);
  EXPECT_EQ(list.Add("ItemIndex", -1), 2);
  EXPECT_EQ(list.AddFontSize(65535), 3);
  EXPECT_EQ(list.AddFontColor("4294967295"), 4);
  EXPECT_EQ(list.Count(), 5);

  struct Row { const char* name; const char* value; TPropertyType type; };
  const Row expected[] = {{"Name", "b1", ptString},
                          {"Enabled", "True", ptBoolean},
                          {"ItemIndex", "-1", ptInteger},
                          {"FontSize", "65535", ptInteger},
                          {"FontColor", "4294967295", ptColor}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.Properties[i].Name, expected[i].name);
    EXPECT_EQ(list.Properties[i].Value, expected[i].value);
    EXPECT_EQ(list.Properties[i].Type, expected[i].type);
    EXPECT_TRUE(list.Properties[i].Items.isEmpty());
  }
  list.Add("Visible", false);
  EXPECT_EQ(list.Properties.back().Value, "False");
}

TEST(PropertyList, FloatRowsUseTheLocaleSeparatorWithoutGrouping) {
  const QLocale saved;
  TPropertyList list;
  QLocale::setDefault(QLocale(QLocale::German));
  list.Add("Scale", 12345.5f);
  QLocale::setDefault(QLocale::c());
  list.Add("Scale", 0.25f);
  QLocale::setDefault(saved);
  EXPECT_EQ(list.Properties[0].Value, "12345,5");
  EXPECT_EQ(list.Properties[0].Type, ptFloat);
  EXPECT_EQ(list.Properties[1].Value, "0.25");
}

TEST(PropertyList, FontAndEnumRowsCarryTheirChoices) {
  TPropertyList list;
  list.AddFontName("");
  list.AddFontStyle("fsBold");
  list.AddEnum("Display", 2, {"pdNone", "pdValue", "pdPercentage", "pdCustom"});

  EXPECT_EQ(list.Properties[0].Name, "FontName");
  EXPECT_EQ(list.Properties[0].Type, ptList);
  EXPECT_EQ(list.Properties[0].Value, "");
  EXPECT_EQ(list.Properties[0].Items, QStringList({"simsun", "number_style01"}));

  EXPECT_EQ(list.Properties[1].Type, ptEnumSet);
  EXPECT_EQ(list.Properties[1].Items,
            QStringList({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));

  EXPECT_EQ(list.Properties[2].Value, "pdPercentage");
  EXPECT_EQ(list.Properties[2].Items,
            QStringList({"pdNone", "pdValue", "pdPercentage", "pdCustom"}));
}

TEST(PropertyList, UpdateValueChangesEveryRowOfThatNameOnly) {
  TPropertyList list;
  list.Add("A", "1", ptString, {"x"});
  list.Add("B", "2", ptString);
  list.Add("A", "3", ptInteger);
  list.UpdateValue("A", "9");
  list.UpdateValue("a", "lower case never matches");
  list.UpdateValue("missing", "0");
  EXPECT_EQ(list.Properties[0].Value, "9");
  EXPECT_EQ(list.Properties[0].Items, QStringList{"x"});
  EXPECT_EQ(list.Properties[1].Value, "2");
  EXPECT_EQ(list.Properties[2].Value, "9");
  EXPECT_EQ(list.Properties[2].Type, ptInteger);
}

TEST(PropertyList, CopyIsIndependent) {
  TPropertyList original;
  original.AddFontName("simsun");
  TPropertyList copy = original;
  copy.Properties[0].Value = "number_style01";
  copy.Properties[0].Items.push_back("extra");
  EXPECT_EQ(original.Properties[0].Value, "simsun");
  EXPECT_EQ(original.Properties[0].Items.size(), 2);
}

}  // namespace
}  // namespace nuvek
