#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ui/errors.h"
#include "ui/string_list.h"
#include "ui/style_values.h"

namespace nuvek {
namespace {

TEST(FormatedImage, FormattingRoundTripsThroughParseFrom) {
  TFormatedImage image;
  image.SetImage(u"btn");
  image.SetLeft(-1);
  image.SetTop(2);
  image.SetRight(30);
  image.SetBottom(40);
  EXPECT_EQ(image.Formatting(), u"btn(-1,2,30,40)");
  TFormatedImage fresh;
  fresh.ParseFrom(image.Formatting());
  EXPECT_EQ(fresh.GetImage(), u"btn");
  EXPECT_EQ(fresh.Rect(), (TRect{-1, 2, 30, 40}));
  EXPECT_EQ(fresh.GetWidth(), 31);
  EXPECT_EQ(fresh.GetHeight(), 38);
}

TEST(FormatedImage, BlankNameFormatsEmptyAndBlankTextChangesNothing) {
  TFormatedImage image;
  image.SetImage(u"   ");
  image.SetRight(5);
  EXPECT_EQ(image.Formatting(), u"");
  image.ParseFrom(u"   ");
  EXPECT_EQ(image.GetImage(), u"   ");
  EXPECT_EQ(image.GetRight(), 5);
}

TEST(FormatedImage, ParseFromNumberRules) {
  struct Case {
    std::u16string text;
    std::u16string name;
    TRect rect;
  };
  const std::vector<Case> cases = {
      {u"button(0,0,64,32)", u"button", {0, 0, 64, 32}},
      {u"ui/frame(1, 2, 3, 4)", u"ui/frame", {1, 2, 3, 4}},
      {u"ok(1,2,3,4) ", u"ok", {1, 2, 3, 0}},  // "4) " does not convert
      {u"a(-5,-6,7,8)", u"a", {-5, -6, 7, 8}},
      {u"h($10,x10,0x10,-$1)", u"h", {16, 16, 16, -1}},
      {u"o(99999999999,1,2,3)", u"o", {0, 1, 2, 3}},  // overflow gives 0
      {u"short(7,8)", u"short", {7, 8, 0, 0}},         // missing numbers are 0
      {u"1,2,3,4", u"", {1, 2, 3, 4}},                  // no "(": no name
      {u"w(-2147483648,0,2147483647,0)", u"w", {INT32_MIN, 0, INT32_MAX, 0}},
  };
  for (const Case& c : cases) {
    TFormatedImage image;
    image.ParseFrom(c.text);
    EXPECT_EQ(image.GetImage(), c.name) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(image.Rect(), c.rect) << std::string(c.text.begin(), c.text.end());
  }
  TFormatedImage extreme;
  extreme.ParseFrom(u"w(-2147483648,-2147483648,2147483647,2147483647)");
  EXPECT_EQ(extreme.GetWidth(), -1);  // wraps, never overflows
  EXPECT_EQ(extreme.GetHeight(), -1);
}

TEST(FormatedFont, ChangeStyleTogglesNamedStyles) {
  TFormatedFont font;
  font.SetStyle({fsBold});
  font.ChangeStyle(u"fsBold");
  EXPECT_TRUE(font.GetStyle().Empty());
  font.ChangeStyle(u"fsBold");
  EXPECT_EQ(font.GetStyle(), TFontStyles{fsBold});
  font.ChangeStyle(u"fsBold,fsItalic");
  EXPECT_EQ(font.GetStyle(), TFontStyles{fsItalic});
  font.ChangeStyle(u"");
  EXPECT_TRUE(font.GetStyle().Empty());
  font.SetStyle({fsBold, fsUnderline});
  EXPECT_EQ(font.StyleToString(), u"fsBold,fsUnderline");
}

TEST(StyleValues, DefaultsOfNestedValues) {
  TBtBox box;
  EXPECT_EQ(box.GetBorder()->GetColor(), 0xB0FFFFFFu);
  EXPECT_EQ(box.GetBorder()->GetColorHover(), 0xC0FFFFFFu);
  EXPECT_EQ(box.GetColor()->GetTopLeft(), 0xFFA6CAF0u);
  EXPECT_EQ(box.GetColor()->GetBottomLeft(), 0xFF4090F0u);
  EXPECT_EQ(box.GetColorPressed()->GetTopRight(), 0xFF4090F0u);
  EXPECT_EQ(box.GetWidth(), 12);
  TCkBox ck;
  EXPECT_EQ(ck.GetColor()->GetBottomRight(), 0xFF6EAAF4u);
  EXPECT_EQ(ck.GetSize(), 40);
  TFormatedFont font;
  EXPECT_EQ(font.GetName(), u"simsun");
  EXPECT_EQ(font.GetSelectionColor()->GetTop(), 0xB0206DBEu);
  EXPECT_EQ(font.GetColor()->GetBottom(), 0xFFEEEEEEu);
}

TEST(StyleValues, AssignCopiesIntoOwnObjectsButNotControlState) {
  TBtBox a, b;
  a.GetBorder()->SetSize(3);
  a.GetImageHover()->SetImage(u"hover");
  a.SetControlState({csClicked});
  a.SetVisible(false);
  TFillColor* ownFill = b.GetColor();
  b.Assign(&a);
  EXPECT_EQ(b.GetColor(), ownFill);
  EXPECT_EQ(b.GetBorder()->GetSize(), 3);
  EXPECT_EQ(b.GetImageHover()->GetImage(), u"hover");
  EXPECT_FALSE(b.GetVisible());
  EXPECT_TRUE(b.GetControlState().Empty());

  TFormatedFont font;
  font.GetColorPressed()->SetTop(7);
  font.SetSize(20);
  auto clone = font.Clone();
  EXPECT_EQ(clone->GetColorPressed()->GetTop(), 7u);
  EXPECT_EQ(clone->GetSize(), 20);
  EXPECT_NE(clone->GetColorPressed(), font.GetColorPressed());
}

TEST(StyleValues, AssignBetweenDifferentClassesFails) {
  TBorder border;
  TActiveBorder active;
  try {
    active.Assign(&border);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TBorder to a TActiveBorder");
  }
  EXPECT_THROW(border.Assign(&active), EConvertError);
  EXPECT_THROW(border.Assign(nullptr), EConvertError);
}

TEST(StyleValues, WritersIgnoreNull) {
  TCkBox box;
  box.GetBorder()->SetSize(9);
  box.SetBorder(nullptr);
  EXPECT_EQ(box.GetBorder()->GetSize(), 9);
}

// ---------------------------------------------------------------------------------------

std::u16string Items(const TAStringList& list) {
  std::u16string out;
  for (const auto& s : list.Items()) out += u"[" + s + u"]";
  return out;
}

TEST(StringList, TextBuildsItems) {
  struct Case {
    std::u16string text;
    std::u16string items;
  };
  const std::vector<Case> cases = {
      {u"", u""},
      {u"a", u"[a]"},
      {u"a\rb\r", u"[a][b]"},
      {u"a\r\nb", u"[a][b]"},
      {u"a\r\n", u"[a][]"},
      {u"\r", u"[]"},
      {u"\r\r", u"[][]"},
      {u"a\r\nb\r\n", u"[a][b][]"},
  };
  for (const Case& c : cases) {
    TAStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Items(list), c.items);
  }
}

TEST(StringList, AddKeepsItemsUniqueAndStripsLineBreaks) {
  TAStringList list;
  EXPECT_EQ(list.Add(u"a"), 1);
  EXPECT_EQ(list.Add(u"a"), 0);
  EXPECT_EQ(list.GetText(), u"a\r");
  EXPECT_EQ(list.Add(u"b\r\nc"), 2);
  EXPECT_EQ(Items(list), u"[a][bc]");
  TAStringList outside;
  outside.SetText(u"a\rb");
  outside.Add(u"c");
  EXPECT_EQ(Items(outside), u"[a][bc]");
  TAStringList other;
  other.Add(u"x");
  other.Add(u"a");
  list.Add(other);
  EXPECT_EQ(Items(list), u"[a][bc][x]");
}

TEST(StringList, InsertAndRemoveByPosition) {
  TAStringList list;
  list.SetText(u"a\rb\rc\r");
  EXPECT_TRUE(list.Remove(1));
  EXPECT_EQ(Items(list), u"[a][c]");
  EXPECT_EQ(list.GetText(), u"a\rc\r");
  EXPECT_FALSE(list.Remove(5));
  EXPECT_FALSE(list.Remove(-1));
  EXPECT_EQ(Items(list), u"[a][c]");

  EXPECT_EQ(list.Insert(u"x", 1), 1);
  EXPECT_EQ(Items(list), u"[a][x][c]");
  list.Insert(u"first", 0);
  list.Insert(u"last", 99);
  EXPECT_EQ(Items(list), u"[first][a][x][c][last]");
  EXPECT_TRUE(list.Remove(0));
  EXPECT_TRUE(list.Remove(u"last"));
  EXPECT_FALSE(list.Remove(u"nope"));
  EXPECT_EQ(list.GetText(), u"a\rx\rc\r");

  TAStringList emptyFirst;
  emptyFirst.SetText(u"\rb\r");
  emptyFirst.Insert(u"x", 1);
  EXPECT_EQ(Items(emptyFirst), u"[][x][b]");

  TAStringList single;
  single.SetText(u"only");
  single.Remove(0);
  EXPECT_EQ(single.GetText(), u"");
  EXPECT_EQ(single.Count(), 0);
}

}  // namespace
}  // namespace nuvek
