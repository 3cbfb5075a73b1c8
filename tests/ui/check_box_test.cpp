#include <gtest/gtest.h>

#include "tests/ui/control_fixture.h"
#include "ui/check_box.h"
#include "ui/radio_button.h"

namespace nuvek {
namespace {

class CheckBoxTest : public ControlFixture {
 protected:
  CheckBoxTest() {
    Box = new TACheckBox(Form);
    Box->SetLeft(10);
    Box->SetTop(10);  // absolute (110, 60), 160 x 44
    Box->OnClick = [this](TObject*) { ++Clicks; };
  }
  TACheckBox* Box = nullptr;
  int Clicks = 0;
};

TEST_F(CheckBoxTest, NewBoxIsCheckedAndRaisedToTheMinimumHeight) {
  EXPECT_EQ(Box->GetName(), u"CheckBox1");
  EXPECT_EQ(Box->GetCaption(), u"CheckBox1");
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Box->GetWidth(), 160);
  EXPECT_EQ(Box->GetHeight(), 44);
  EXPECT_TRUE(Box->GetTabStop());
  Box->SetWidth(3);
  EXPECT_EQ(Box->GetWidth(), 44);
  Box->SetMargin(10);
  EXPECT_EQ(Box->GetHeight(), 60);
  Box->GetBox()->SetSize(100);  // a new box size waits for the next resize
  EXPECT_EQ(Box->GetHeight(), 60);
}

TEST_F(CheckBoxTest, ClicksToggleUnlessReadOnly) {
  Click(120, 70);
  EXPECT_FALSE(Box->GetChecked());
  Click(120, 70);
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Clicks, 2);
  EXPECT_EQ(Manager.GetActiveControl(), Box);

  Box->SetReadOnly(true);
  Click(120, 70);
  EXPECT_TRUE(Box->GetChecked());
  EXPECT_EQ(Clicks, 3);
}

TEST_F(CheckBoxTest, ReleaseOutsideTogglesWithoutOnClick) {
  Press(120, 70);
  Release(700, 600);
  EXPECT_FALSE(Box->GetChecked());
  EXPECT_EQ(Clicks, 0);
}

TEST_F(CheckBoxTest, SpaceTogglesOnTheKeyDown) {
  Box->SetFocus();
  KeyDown(vk::Space, u' ');
  EXPECT_FALSE(Box->GetChecked());
  KeyUp(vk::Space, u' ');
  EXPECT_FALSE(Box->GetChecked());
  KeyDown(vk::Space, u' ');
  EXPECT_TRUE(Box->GetChecked());
}

TEST_F(CheckBoxTest, RadioButtonsOfOneOwnerFormAGroup) {
  auto* first = new TARadioButton(Form);
  auto* second = new TARadioButton(Form);
  auto* third = new TARadioButton(Form);
  auto* panel_form = new TAForm(Manager.GetRoot());
  panel_form->SetBounds(900, 0, 50, 50);  // out of the way of the clicks
  auto* elsewhere = new TARadioButton(panel_form);
  EXPECT_EQ(second->GetName(), u"RadioButton2");
  EXPECT_TRUE(first->GetChecked());
  EXPECT_FALSE(second->GetChecked());
  EXPECT_FALSE(third->GetChecked());
  EXPECT_TRUE(elsewhere->GetChecked());

  second->SetBounds(0, 100, 160, 44);  // absolute (100, 150)
  int clicks = 0, doubles = 0;
  second->OnClick = [&](TObject*) { ++clicks; };
  second->OnDblClick = [&](TObject*) { ++doubles; };
  Click(110, 160);
  EXPECT_TRUE(second->GetChecked());
  EXPECT_FALSE(first->GetChecked());
  EXPECT_TRUE(elsewhere->GetChecked());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubles, 0);

  KeyDown(vk::Space, u' ');  // the focused radio only checks
  EXPECT_TRUE(second->GetChecked());

  second->SetChecked(false);  // a group may end with none
  EXPECT_FALSE(first->GetChecked() || second->GetChecked() || third->GetChecked());
}

TEST_F(CheckBoxTest, DestroyingTheCheckedRadioChecksTheLastSibling) {
  auto* first = new TARadioButton(Form);
  auto* second = new TARadioButton(Form);
  auto* third = new TARadioButton(Form);
  ASSERT_TRUE(first->GetChecked());
  delete first;
  EXPECT_TRUE(third->GetChecked());
  EXPECT_FALSE(second->GetChecked());
}

TEST_F(CheckBoxTest, CopyingACheckedRadioUnchecksTheDestinationsGroup) {
  auto* source = new TARadioButton(Form);
  source->SetCaption(u"pick me");
  auto* other_form = new TAForm(Manager.GetRoot());
  auto* checked = new TARadioButton(other_form);
  auto* copy = new TARadioButton(other_form);
  ASSERT_FALSE(copy->GetChecked());
  copy->Assign(source);
  EXPECT_TRUE(copy->GetChecked());
  EXPECT_FALSE(checked->GetChecked());
  EXPECT_EQ(copy->GetCaption(), u"pick me");

  Box->SetReadOnly(true);
  Box->SetChecked(false);
  auto* box_copy = new TACheckBox(Form);
  box_copy->Assign(Box);
  EXPECT_TRUE(box_copy->GetReadOnly());
  EXPECT_FALSE(box_copy->GetChecked());
}

}  // namespace
}  // namespace nuvek
