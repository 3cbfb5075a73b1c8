#include <gtest/gtest.h>

#include "tests/ui/control_fixture.h"
#include "ui/edit_box.h"
#include "ui/label.h"

namespace nuvek {
namespace {

using LabelTest = ControlFixture;

TEST_F(LabelTest, NumberIsUniqueBelowTheTopLevelWindowAndBecomesTheCaption) {
  auto* box = new TAEditBox(Form);
  (new TALabel(box))->SetName(u"Label1");  // nested one level down
  auto* label = new TALabel(Form);
  EXPECT_EQ(label->GetName(), u"Label2");
  EXPECT_EQ(label->GetCaption(), u"Label2");
  EXPECT_EQ((new TAMemo(Form))->GetName(), u"Label3");
  EXPECT_EQ(label->GetWidth(), 128);
  EXPECT_EQ(label->GetHeight(), 40);
  EXPECT_TRUE(label->GetTransparent());
  EXPECT_EQ(label->GetBorder()->GetSize(), 0);
  EXPECT_EQ(label->GetTextHorzAlign(), taLeading);
  EXPECT_EQ(label->GetTextVertAlign(), taCenter);

  TALabel orphan(nullptr);
  EXPECT_EQ(orphan.GetName(), u"");
  EXPECT_EQ(orphan.GetCaption(), u"");
}

TEST_F(LabelTest, ClickFocusesTheNamedWindowedControlThenFiresOnClick) {
  auto* box = new TAEditBox(Form);
  box->SetBounds(0, 0, 50, 20);
  auto* other = new TALabel(Form);
  auto* label = new TALabel(Form);
  label->SetBounds(0, 100, 100, 20);  // absolute (100, 150)
  label->SetCanMoveHandle(false);
  Manager.SetActiveControl(Form);
  std::vector<TWControl*> focused_at_click;
  label->OnClick = [&](TObject*) { focused_at_click.push_back(Manager.GetActiveControl()); };

  label->SetFocusControl(u"editbox1");  // names compare without case
  Click(110, 160);
  ASSERT_EQ(focused_at_click.size(), 1u);
  EXPECT_EQ(focused_at_click[0], box);

  // A press itself moves the focus into the form, so the naming rule is checked on
  // the click alone.
  Manager.SetActiveControl(Form);
  label->SetFocusControl(other->GetName());
  label->Click();
  EXPECT_EQ(Manager.GetActiveControl(), Form);
  EXPECT_EQ(focused_at_click.size(), 2u);
}

TEST(LabelAlign, ChangeAlignByName) {
  struct Case {
    const char16_t* Text;
    TATextAlign Expected;
  };
  const Case cases[] = {{u"taTrailing", taTrailing}, {u"TATRAILING", taLeading}, {u"", taCenter},
                        {u"taLeading", taLeading}, {u"nonsense", taLeading}};
  for (const Case& c : cases) {
    TALabel label(nullptr);
    label.SetTextVertAlign(taLeading);
    label.ChangeTextVertAlign(c.Text);
    EXPECT_EQ(label.GetTextVertAlign(), c.Expected) << std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text));
  }
}

TEST_F(LabelTest, MemoAndLabelCopyIntoEachOther) {
  auto* label = new TALabel(Form);
  label->SetCaption(u"hello");
  label->SetTextHorzAlign(taTrailing);
  label->SetWordWrap(true);
  label->GetFont()->SetSize(30);
  auto* memo = new TAMemo(Form);
  memo->Assign(label);
  EXPECT_EQ(memo->GetCaption(), u"hello");
  EXPECT_EQ(memo->GetTextHorzAlign(), taTrailing);
  EXPECT_TRUE(memo->GetWordWrap());
  EXPECT_EQ(memo->GetFont()->GetSize(), 30);
  EXPECT_EQ(memo->GetName(), u"Label2");  // the source's name is taken: kept its own
}

TEST(LabelPublished, MemoLeavesOutTheAlignment) {
  EXPECT_NE(TALabel::StaticClassInfo().FindProperty("TextHorzAlign"), nullptr);
  EXPECT_EQ(TAMemo::StaticClassInfo().FindProperty("TextHorzAlign"), nullptr);
  EXPECT_EQ(TAMemo::StaticClassInfo().FindProperty("TextVertAlign"), nullptr);
  EXPECT_NE(TAMemo::StaticClassInfo().FindProperty("WordWrap"), nullptr);
}

}  // namespace
}  // namespace nuvek
