#include <gtest/gtest.h>

#include <string>

#include "tests/ui/control_fixture.h"
#include "ui/list_box.h"

namespace nuvek {
namespace {

class ListBoxTest : public ControlFixture {
 protected:
  ListBoxTest() {
    List = new TAListBox(Form);
    List->SetLeft(10);
    List->SetTop(20);  // CL 110, CT 70
  }
  void Fill(int Count) {
    for (int i = 0; i < Count; ++i) {
      std::string s = "item" + std::to_string(i);
      List->AddItem(std::u16string(s.begin(), s.end()));
    }
  }
  static constexpr int CL = 110, CT = 70;
  static constexpr float X = CL + 50;  // inside the item area
  TAListBox* List = nullptr;
};

TEST_F(ListBoxTest, DefaultGeometry) {
  EXPECT_EQ(List->GetName(), u"ListBox1");
  EXPECT_TRUE(List->GetTabStop());
  const TListBoxGeometry g = List->Geometry();
  EXPECT_EQ(g.ItemWidth, 366);
  EXPECT_EQ(g.VisibleHeight, 396);
  EXPECT_EQ(g.Rows, 20);
  EXPECT_EQ(g.ThumbTravel, 339);
  EXPECT_EQ(g.ScrollBarX, CL + 368);
  EXPECT_EQ(g.Up, (TRect{CL + 368, CT + 2, CL + 389, CT + 21}));
  EXPECT_EQ(g.Down, (TRect{CL + 368, CT + 398 - 19, CL + 389, CT + 398}));
  EXPECT_EQ(g.Thumb.Top, CT + 21);
}

TEST_F(ListBoxTest, MinimumSizeAndMarginReapply) {
  List->SetWidth(0);
  List->SetHeight(0);
  EXPECT_EQ(List->GetWidth(), 25);
  EXPECT_EQ(List->GetHeight(), 61);
  List->SetMargin(10);
  EXPECT_EQ(List->GetWidth(), 43);
  EXPECT_EQ(List->GetHeight(), 79);
}

TEST_F(ListBoxTest, PressSelectsTheLineUnderThePointer) {
  Press(X, CT + 2 + 40);  // with an empty list nothing is selected
  EXPECT_EQ(List->GetItemIndex(), -1);
  Fill(5);
  Press(X, CT + 2 + 40);
  EXPECT_EQ(List->GetItemIndex(), 2);
  EXPECT_EQ(Manager.GetActiveControl(), List);
  Press(X, CT + 300);  // below the last item
  EXPECT_EQ(List->GetItemIndex(), 4);
}

TEST_F(ListBoxTest, DownButtonStopsAtTheScrollLimit) {
  Fill(21);  // Content 399, MaxScroll 19
  const TListBoxGeometry g = List->Geometry();
  EXPECT_EQ(g.MaxScroll, 19);
  for (int i = 0; i < 3; ++i) {
    Press(g.Down.Left + 1, g.Down.Top + 1);
    EXPECT_EQ(List->GetVirtualPos(), i == 0 ? 0 : -19);  // scrolls on the release only
    Release(g.Down.Left + 1, g.Down.Top + 1);
    EXPECT_EQ(List->GetVirtualPos(), -19);
  }
  // The thumb sits at the bottom of its travel.
  EXPECT_EQ(List->Geometry().ThumbOffset, 339);
  Press(g.Up.Left + 1, g.Up.Top + 1);
  Release(0, 0);  // wherever the pointer is
  EXPECT_EQ(List->GetVirtualPos(), 0);
}

TEST_F(ListBoxTest, WheelScrollsWhileTheRestFillsTheView) {
  Fill(21);
  Move(X, CT + 50, {});
  Wheel(-120);
  EXPECT_EQ(List->GetVirtualPos(), -19);
  Wheel(-120);  // 399 - 19 = 380 < 396: stops
  EXPECT_EQ(List->GetVirtualPos(), -19);
  Wheel(120);
  Wheel(120);
  EXPECT_EQ(List->GetVirtualPos(), 0);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionIntoView) {
  Fill(30);
  List->SetFocus();
  List->SetItemIndex(19);  // the last visible line
  KeyDown(vk::Down);
  EXPECT_EQ(List->GetItemIndex(), 20);
  EXPECT_EQ(List->GetVirtualPos(), -19);  // item 20 is now the bottom line
  List->SetItemIndex(25);
  KeyDown(vk::Home);
  EXPECT_EQ(List->GetItemIndex(), 0);
  EXPECT_EQ(List->GetVirtualPos(), 0);
  List->SetItemIndex(3);
  KeyDown(vk::Prior);
  EXPECT_EQ(List->GetItemIndex(), 0);
  KeyDown(vk::Next);
  EXPECT_EQ(List->GetItemIndex(), 20);
  KeyDown(vk::End);
  EXPECT_EQ(List->GetItemIndex(), 29);
  EXPECT_EQ(List->GetVirtualPos(), -(29 - 19) * 19);
  KeyDown(vk::Up);
  EXPECT_EQ(List->GetItemIndex(), 28);
}

TEST_F(ListBoxTest, ThumbDragPlacesItsCentreUnderThePointer) {
  Fill(40);  // MaxScroll 380
  const TListBoxGeometry g = List->Geometry();
  Press(g.Thumb.Left + 1, g.Thumb.Top + 1);
  const float centre = CT + 2 + 19 + 9;
  Move(g.Thumb.Left + 1, centre + 339.0f / 2);
  EXPECT_EQ(List->GetVirtualPos(), -190);
  Move(g.Thumb.Left + 1, CT + 5000);
  EXPECT_EQ(List->GetVirtualPos(), -380);
  Move(g.Thumb.Left + 1, CT - 5000);
  EXPECT_EQ(List->GetVirtualPos(), 0);
  Release(0, 0);
  EXPECT_FALSE(List->GetScrollButton()->GetControlState().Contains(csClicked));
}

TEST_F(ListBoxTest, ItemsAndIndexRules) {
  List->AddItem(u"   ");
  EXPECT_EQ(List->ItemCount(), 0);
  List->AddItem(u" a ");
  List->AddItem(u" a ");
  List->AddItem(u"b");
  EXPECT_EQ(List->ItemCount(), 2);
  EXPECT_EQ(List->GetLines()->Items()[0], u" a ");
  List->SetItemIndex(7);
  EXPECT_EQ(List->GetItemIndex(), 1);
  List->DeleteItem(-1);
  EXPECT_EQ(List->ItemCount(), 2);
  List->DeleteItem(1);
  EXPECT_EQ(List->GetItemIndex(), 1);  // past the end: nothing highlighted
  List->SetLineHeight(-4);
  EXPECT_EQ(List->GetLineHeight(), 1);
}

TEST_F(ListBoxTest, ZeroLineHeightNeverDividesByZero) {
  Fill(3);
  List->SetLineHeight(0);
  EXPECT_EQ(List->GetLineHeight(), 0);
  const TListBoxGeometry g = List->Geometry();
  EXPECT_EQ(g.Rows, 396);
  Press(X, CT + 4);
  Move(X, CT + 40);
  Release(X, CT + 40);
  Wheel(-120);
  List->SetFocus();
  KeyDown(vk::Next);
  EXPECT_EQ(List->GetItemIndex(), 2);
}

TEST_F(ListBoxTest, CopiedListHasItemsButNoSelection) {
  Fill(4);
  List->SetItemIndex(2);
  List->SetLineHeight(25);
  auto* copy = new TAListBox(Form);
  copy->Assign(List);
  EXPECT_EQ(copy->ItemCount(), 4);
  EXPECT_EQ(copy->GetItemIndex(), -1);  // the index comes before the lines
  EXPECT_EQ(copy->GetLineHeight(), 25);
}

}  // namespace
}  // namespace nuvek
