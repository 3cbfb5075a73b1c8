#include <gtest/gtest.h>

#include "tests/ui/control_fixture.h"
#include "ui/button.h"

namespace nuvek {
namespace {

class ButtonTest : public ControlFixture {
 protected:
  ButtonTest() {
    Button = new TAButton(Form);
    Button->SetBounds(10, 10, 167, 44);  // absolute (110, 60)
    Button->OnClick = [this](TObject*) { ++Clicks; };
    Button->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, float, float) { ++Ups; };
  }
  TAButton* Button = nullptr;
  int Clicks = 0;
  int Ups = 0;
};

TEST_F(ButtonTest, Defaults) {
  EXPECT_EQ(Button->GetName(), u"Button1");
  EXPECT_EQ(Button->GetCaption(), u"Button1");
  EXPECT_TRUE(Button->GetTabStop());
  EXPECT_EQ(Button->GetFont()->GetName(), u"Arial");
  EXPECT_EQ(Button->GetFont()->GetColorPressed()->GetTop(), 0xFFFFD040u);
  EXPECT_EQ(Button->GetFont()->GetColor()->GetTop(), 0xFFFFFFFFu);
  EXPECT_EQ(Button->GetBorder()->GetColorHover(), 0xC0FFFFFFu);
  EXPECT_EQ(Button->GetColorPressed()->GetBottomRight(), 0xFFA6CAF0u);
  TAButton fresh(Form);
  EXPECT_EQ(fresh.GetWidth(), 167);
  EXPECT_EQ(fresh.GetHeight(), 44);
}

TEST_F(ButtonTest, PressMoveOffAndReleaseFiresMouseUpButNotClick) {
  Press(120, 70);
  EXPECT_TRUE(Button->IsPressed());
  EXPECT_EQ(Manager.GetActiveControl(), Button);
  Move(600, 500);
  EXPECT_TRUE(Button->IsPressed());
  Release(600, 500);
  EXPECT_FALSE(Button->IsPressed());
  EXPECT_EQ(Ups, 1);
  EXPECT_EQ(Clicks, 0);

  Click(120, 70);
  EXPECT_EQ(Clicks, 1);
  Press(120, 70, mbRight, {ssRight});  // every button presses it
  EXPECT_TRUE(Button->IsPressed());
}

TEST_F(ButtonTest, EnterAndSpaceClickOnRelease) {
  Button->SetFocus();
  for (std::uint16_t key : {vk::Return, vk::Space}) {
    KeyDown(key);
    EXPECT_TRUE(Button->IsPressed());
    EXPECT_EQ(Clicks, key == vk::Return ? 0 : 1);
    KeyUp(key);
    EXPECT_FALSE(Button->IsPressed());
  }
  EXPECT_EQ(Clicks, 2);

  Button->SetWidth(0);  // no area to hold the key's click point
  KeyDown(vk::Return);
  KeyUp(vk::Return);
  EXPECT_EQ(Clicks, 2);
}

TEST_F(ButtonTest, HoverFollowsEnterAndLeave) {
  Button->MouseEnter();
  EXPECT_TRUE(Button->IsHovered());
  Button->MouseLeave();
  EXPECT_FALSE(Button->IsHovered());
}

TEST_F(ButtonTest, AssignCopiesEveryPropertyThroughTheWriters) {
  Button->SetCaption(u"OK");
  Button->GetImageDisabled()->ParseFrom(u"off(0,0,5,5)");
  Button->SetFocusRect(fLight);
  Button->SetTransparent(true);
  Button->SetTextVertAlign(taTrailing);
  Button->GetBorder()->SetColorPressed(0x11223344);
  auto* copy = new TAButton(Form);
  copy->Assign(Button);
  EXPECT_EQ(copy->GetCaption(), u"OK");
  EXPECT_EQ(copy->GetImageDisabled()->Formatting(), u"off(0,0,5,5)");
  EXPECT_EQ(copy->GetFocusRect(), fLight);
  EXPECT_TRUE(copy->GetTransparent());
  EXPECT_EQ(copy->GetTextVertAlign(), taTrailing);
  EXPECT_EQ(copy->GetBorder()->GetColorPressed(), 0x11223344u);
}

}  // namespace
}  // namespace nuvek
