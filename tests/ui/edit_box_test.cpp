#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/control_fixture.h"
#include "ui/edit_box.h"

namespace nuvek {
namespace {

class EditBoxTest : public ControlFixture {
 protected:
  EditBoxTest() {
    Box = new TAEditBox(Form);
    Box->SetBounds(10, 10, 160, 40);  // absolute (110, 60)
    Box->OnChange = [this](TObject*) { ++Changes; };
    Box->SetFocus();
  }
  TAEditBox* Box = nullptr;
  int Changes = 0;
};

struct Stroke {
  std::uint16_t Key;
  char16_t Char;
  TShiftState Shift;
};
const TShiftState kShift{ssShift};
const Stroke Left{vk::Left, 0, {}}, Right{vk::Right, 0, {}}, Home{vk::Home, 0, {}}, End{vk::End, 0, {}},
    Back{vk::Back, 8, {}}, Del{vk::Delete, 0, {}}, ShiftLeft{vk::Left, 0, kShift},
    ShiftRight{vk::Right, 0, kShift}, ShiftHome{vk::Home, 0, kShift}, ShiftEnd{vk::End, 0, kShift},
    Cut{0, 24, {}}, Paste{0, 22, {}}, Copy{0, 3, {}};
Stroke Char(char16_t C) { return {0, C, {}}; }

struct KeyCase {
  const char* Name;
  std::u16string Text;
  TSelection Start;
  std::int32_t MaxLength;
  bool ReadOnly;
  std::vector<Stroke> Strokes;
  std::u16string Text2;
  TSelection End;
  int Changes;
};

TEST_F(EditBoxTest, KeyTable) {
  const KeyCase cases[] = {
      {"typing", u"", {0, 0}, 0, false, {Char('a'), Char('b'), Char('c')}, u"abc", {3, 3}, 3},
      {"full box pushes the last character out", u"abc", {1, 1}, 3, false, {Char('x')}, u"axb", {2, 2}, 1},
      {"typing at the end of a full box", u"abc", {3, 3}, 3, false, {Char('x')}, u"abc", {3, 3}, 1},
      {"typing replaces the selection", u"hello", {1, 4}, 0, false, {Char('J')}, u"hJo", {2, 2}, 1},
      {"backspace at 0 still changes", u"abc", {0, 0}, 0, false, {Back}, u"abc", {0, 0}, 1},
      {"backspace", u"abc", {2, 2}, 0, false, {Back}, u"ac", {1, 1}, 1},
      {"delete at the end", u"abc", {3, 3}, 0, false, {Del}, u"abc", {3, 3}, 1},
      {"delete", u"abc", {0, 0}, 0, false, {Del}, u"bc", {0, 0}, 1},
      {"delete a backwards selection", u"abcd", {3, 1}, 0, false, {Del}, u"ad", {1, 1}, 1},
      {"shift+home from the end", u"abc", {3, 3}, 0, false, {ShiftHome}, u"abc", {3, 0}, 0},
      {"then left collapses to the left end", u"abc", {3, 3}, 0, false, {ShiftHome, Left}, u"abc", {0, 0}, 0},
      {"right collapses to the right end", u"abc", {2, 0}, 0, false, {Right}, u"abc", {2, 2}, 0},
      {"arrows stop at the ends", u"ab", {0, 0}, 0, false, {Left, Right, Right, Right}, u"ab", {2, 2}, 0},
      {"shift arrows move the caret end", u"abc", {1, 1}, 0, false, {ShiftRight, ShiftRight, ShiftRight, ShiftLeft},
       u"abc", {1, 2}, 0},
      {"shift+end", u"abc", {1, 1}, 0, false, {ShiftEnd}, u"abc", {1, 3}, 0},
      {"home and end", u"abc", {1, 2}, 0, false, {Home, End}, u"abc", {3, 3}, 0},
      {"shift+backspace does nothing", u"abc", {2, 2}, 0, false, {{vk::Back, 0, kShift}}, u"abc", {2, 2}, 0},
      {"read-only ignores editing keys", u"abc", {1, 2}, 0, true, {Char('x'), Back, Del}, u"abc", {1, 2}, 0},
      {"read-only still cuts", u"abc", {1, 2}, 0, true, {Cut}, u"ac", {1, 1}, 1},
      {"paste removes the selection", u"abcd", {3, 1}, 0, false, {Paste}, u"ad", {1, 1}, 1},
      {"copy changes nothing", u"abcd", {3, 1}, 0, false, {Copy}, u"abcd", {3, 1}, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Box->SetMaxLength(c.MaxLength);
    Box->SetText(c.Text);
    Box->SetReadOnly(c.ReadOnly);
    Box->SetSelection(c.Start);
    Changes = 0;
    for (const Stroke& s : c.Strokes) KeyDown(s.Key, s.Char, s.Shift);
    EXPECT_EQ(Box->GetText(), c.Text2);
    EXPECT_EQ(Box->GetSelection(), c.End);
    EXPECT_EQ(Changes, c.Changes);
  }
}

TEST_F(EditBoxTest, PositionsBeyondTheTextCountAsItsEnd) {
  // Text, MaxLength and Clear from outside leave the selection where it was.
  const std::vector<Stroke> strokes[] = {{Back}, {Del}, {Char('z')}, {ShiftLeft}, {Right}, {Left}, {Cut}, {Paste}};
  for (const auto& keys : strokes) {
    Box->SetMaxLength(0);
    Box->SetText(u"abcdef");
    Box->SetSelection({6, 4});
    Box->SetText(u"ab");
    for (const Stroke& s : keys) KeyDown(s.Key, s.Char, s.Shift);
    EXPECT_LE(Box->GetSelection().Hi(), static_cast<std::int32_t>(Box->GetText().size()));
  }
  Box->SetText(u"abcdef");
  Box->SetSelection({5, 5});
  Box->SetMaxLength(2);
  EXPECT_EQ(Box->GetText(), u"ab");
  EXPECT_EQ(Box->GetSelection(), (TSelection{5, 5}));
  KeyDown(vk::Back, 8);
  EXPECT_EQ(Box->GetText(), u"a");
  Box->Clear();
  EXPECT_EQ(Box->GetSelText(), u"");
  KeyDown(0, 'q');
  EXPECT_EQ(Box->GetText(), u"q");
}

TEST_F(EditBoxTest, FocusSelectsAllAndLeavingClearsTheSelection) {
  auto* other = new TAEditBox(Form);
  EXPECT_EQ(other->GetName(), u"EditBox2");
  Box->SetText(u"hello");
  other->SetFocus();
  KeyDown(vk::Tab);  // back to the first box
  EXPECT_EQ(Manager.GetActiveControl(), Box);
  EXPECT_EQ(Box->GetSelection(), (TSelection{0, 5}));
  KeyDown(vk::Tab);
  EXPECT_EQ(Manager.GetActiveControl(), other);
  EXPECT_EQ(Box->GetSelection(), (TSelection{0, 0}));
}

TEST_F(EditBoxTest, DoubleClickSelectsAllButNotWhenDisabled) {
  Box->SetText(u"hello");
  Box->ClearSelection();
  Manager.HostMouseDown(nullptr, mbLeft, {ssLeft, ssDouble}, 120, 70);
  EXPECT_EQ(Box->GetSelection(), (TSelection{0, 5}));
  Box->SetEnabled(false);
  Box->ClearSelection();
  Box->SelectAll();
  EXPECT_EQ(Box->GetSelection(), (TSelection{0, 0}));
}

TEST_F(EditBoxTest, PressKeepsTheCaretWithoutFontMetrics) {
  Box->SetAutoSelect(false);
  Box->SetText(u"hello");
  Box->SetSelection({2, 2});
  Click(150, 70);
  EXPECT_EQ(Box->GetSelection(), (TSelection{2, 2}));
}

TEST(CaretBlink, SixHundredMillisecondsOnThenOff) {
  std::uint32_t now = 1000;
  TCaretBlink::SetTickSource([&] { return now; });
  TCaretBlink::Restart();
  std::vector<int> phases;
  for (int i = 0; i < 5; ++i, now += 300) phases.push_back(TCaretBlink::ReadPhase());
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3, 0}));
  now = 5;  // the counter wrapped: restart the step, keep the phase
  EXPECT_EQ(TCaretBlink::ReadPhase(), 0);
  now = 305;
  EXPECT_TRUE(TCaretBlink::CaretVisible());
  TCaretBlink::SetTickSource(nullptr);
}

TEST_F(EditBoxTest, AssignCopiesPropertiesButNotTheSelection) {
  Box->SetMaxLength(4);
  Box->SetText(u"abcd");
  Box->SetSelection({1, 3});
  Box->SetReadOnly(true);
  Box->SetMargin(7);
  Box->SetAutoSelect(false);
  auto* copy = new TAEditBox(Form);
  copy->Assign(Box);
  EXPECT_EQ(copy->GetText(), u"abcd");
  EXPECT_EQ(copy->GetMaxLength(), 4);
  EXPECT_TRUE(copy->GetReadOnly());
  EXPECT_FALSE(copy->GetAutoSelect());
  EXPECT_EQ(copy->GetMargin(), 7);
  EXPECT_EQ(copy->GetSelection(), (TSelection{0, 0}));
  EXPECT_FALSE(copy->OnChange);
}

}  // namespace
}  // namespace nuvek
