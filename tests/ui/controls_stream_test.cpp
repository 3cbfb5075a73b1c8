#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/ui/control_fixture.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/class_registry.h"
#include "ui/edit_box.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/paint_box.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/stream_writer.h"
#include "ui/track_bar.h"

namespace nuvek {
namespace {

// The published names after the common block, in stream order.
std::vector<std::string> OwnProperties(const TClassInfo& Class) {
  const bool windowed = Class.InheritsFrom("TWControl");
  std::vector<std::string> names;
  const auto& all = Class.Properties();
  for (std::size_t i = windowed ? 9 : 7; i < all.size(); ++i) names.push_back(all[i]->Name);
  return names;
}

TEST(ControlsStream, PublishedPropertiesInStreamOrderAndRegistered) {
  struct Case {
    const TClassInfo& Class;
    std::vector<std::string> Names;
  };
  const Case cases[] = {
      {TAForm::StaticClassInfo(),
       {"Antialiased", "Border", "BoundToScreen", "CanMove", "Color", "Image", "Margin", "Shadow"}},
      {TAImage::StaticClassInfo(), {"Antialiased", "Border", "CanMoveHandle", "Color", "Image"}},
      {TALabel::StaticClassInfo(),
       {"Antialiased", "Border", "CanMoveHandle", "Caption", "Color", "FocusControl", "Font", "Image", "Margin",
        "Transparent", "WordWrap", "TextHorzAlign", "TextVertAlign"}},
      {TAMemo::StaticClassInfo(),
       {"Antialiased", "Border", "CanMoveHandle", "Caption", "Color", "FocusControl", "Font", "Image", "Margin",
        "Transparent", "WordWrap"}},
      {TAButton::StaticClassInfo(),
       {"Antialiased", "Border", "Caption", "Color", "ColorHover", "ColorPressed", "FocusRect", "Font", "Image",
        "ImageHover", "ImagePressed", "ImageDisabled", "Margin", "Shadow", "Transparent", "TextHorzAlign",
        "TextVertAlign"}},
      {TAEditBox::StaticClassInfo(),
       {"Antialiased", "AutoSelect", "Border", "Color", "FocusRect", "Font", "Image", "Margin", "MaxLength",
        "ReadOnly", "Text", "TextHorzAlign", "TextVertAlign"}},
      {TACheckBox::StaticClassInfo(),
       {"Antialiased", "Border", "Box", "Caption", "Checked", "Color", "FocusRect", "Font", "Image", "Margin",
        "ReadOnly", "Transparent"}},
      {TARadioButton::StaticClassInfo(),
       {"Antialiased", "Border", "Box", "Caption", "Checked", "Color", "FocusRect", "Font", "Image", "Margin",
        "ReadOnly", "Transparent"}},
      {TAProgressBar::StaticClassInfo(),
       {"Antialiased", "Border", "CanMoveHandle", "Caption", "Color", "Display", "Font", "Image", "ImagePosition",
        "Margin", "Max", "Min", "Position", "ProgressColor", "Transparent"}},
      {TATrackBar::StaticClassInfo(),
       {"Antialiased", "Border", "Button", "Color", "FocusRect", "Image", "Increment", "Margin", "Max", "Min",
        "Position", "Transparent"}},
      {TAListBox::StaticClassInfo(),
       {"Antialiased", "Border", "Color", "DownButton", "FocusRect", "Font", "Image", "ItemIndex", "LineHeight",
        "Lines", "Margin", "ScrollButton", "Transparent", "UpButton"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OwnProperties(c.Class), c.Names) << c.Class.Name();
    EXPECT_EQ(FindClass(c.Class.Name()), &c.Class) << c.Class.Name();
  }
  EXPECT_EQ(FindClass("TCustomAButton"), nullptr);
}

class ControlsRoundTrip : public ControlFixture {
 protected:
  // One control of every kind, each with non-default values.
  void BuildForm() {
    Form->SetShadow(false);
    Form->GetImage()->ParseFrom(u"back(0,0,800,600)");
    Form->GetBorder()->SetEdges({eTop, eBottom});
    auto* label = new TALabel(Form);
    label->SetCaption(u"名前 label");
    label->SetTextHorzAlign(taTrailing);
    label->GetFont()->SetStyle({fsBold, fsUnderline});
    label->SetTag(5);
    auto* memo = new TAMemo(Form);
    memo->SetWordWrap(true);
    memo->SetCaption(std::u16string(300, u'm'));
    auto* button = new TAButton(Form);
    button->SetBounds(10, 20, 90, 30);
    button->GetBorder()->SetColorPressed(0x80000000);
    button->SetFocusRect(fNone);
    auto* edit = new TAEditBox(Form);
    edit->SetMaxLength(12);
    edit->SetText(u"typed text");
    edit->SetReadOnly(true);
    auto* check = new TACheckBox(Form);
    check->SetChecked(false);
    check->GetBox()->SetSize(20);
    check->SetMargin(6);
    auto* radio1 = new TARadioButton(Form);
    auto* radio2 = new TARadioButton(Form);
    radio2->SetChecked(true);
    (void)radio1;
    auto* progress = new TAProgressBar(Form);
    progress->SetMax(4000000000u);
    progress->SetPosition(3000000000u);
    progress->SetDisplay(pdCustom);
    auto* track = new TATrackBar(Form);
    track->SetMax(50);
    track->SetMin(5);
    track->SetPosition(40);
    track->SetIncrement(7);
    track->GetButton()->SetWidth(20);
    auto* list = new TAListBox(Form);
    list->AddItem(u"one");
    list->AddItem(u"two");
    list->SetLineHeight(22);
    list->GetUpButton()->GetImage()->ParseFrom(u"up(1,2,3,4)");
    auto* image = new TAImage(Form);
    image->SetCanMoveHandle(false);
    auto* paint = new TAPaintBox(Form);
    paint->SetCanMoveHandle(true);
  }

  std::vector<std::uint8_t> Bytes(TWRoot& Root) {
    std::vector<std::uint8_t> data;
    WriteComponent(data, Root);
    return data;
  }

  TTempDir Folder{"nuvek-controls"};
  std::string Path = Folder.File("round_trip.ui");
};

TEST_F(ControlsRoundTrip, EveryKindComesBackAsSaved) {
  BuildForm();
  Manager.SaveToUIFile(Path);
  TAControlManager loaded(nullptr, nullptr, nullptr);
  loaded.GetRoot()->SetBounds(0, 0, 1024, 768);
  loaded.LoadFromUIFile(Path);
  TAForm* form = loaded.AForm(u"Form1") ? static_cast<TAForm*>(loaded.AForm(u"Form1")) : nullptr;
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->GetVisible());
  form->SetVisible(true);
  EXPECT_EQ(Bytes(*loaded.GetRoot()), Bytes(*Manager.GetRoot()));

  EXPECT_EQ(ALabel(loaded, u"Form1", u"Label1")->GetCaption(), u"名前 label");
  EXPECT_EQ(AEditBox(loaded, u"Form1", u"EditBox1")->GetText(), u"typed text");
  EXPECT_FALSE(ARadioButton(loaded, u"Form1", u"RadioButton1")->GetChecked());
  EXPECT_TRUE(ARadioButton(loaded, u"Form1", u"RadioButton2")->GetChecked());
  EXPECT_EQ(AProgressBar(loaded, u"Form1", u"ProgressBar1")->GetPosition(), 3000000000u);
  EXPECT_EQ(ATrackBar(loaded, u"Form1", u"TrackBar1")->GetIncrement(), 7);
  EXPECT_EQ(AListBox(loaded, u"Form1", u"ListBox1")->ItemCount(), 2);
  EXPECT_EQ(ACheckBox(loaded, u"Form1", u"CheckBox1")->GetHeight(), 44);
  EXPECT_EQ(AButton(loaded, u"Form1", u"Label1"), nullptr);
  EXPECT_NE(AImage(loaded, u"Form1", u"Image1"), nullptr);
}

// Values a file may hold that the setters' clamps for user input would change: the
// minimum sizes of check boxes, radio buttons, track bars and list boxes, a selection read
// before its items, a position outside its range.
TEST_F(ControlsRoundTrip, StoredValuesSurviveLoadingAndSaving) {
  auto stored = [](TAControl* C, auto&& Set) {
    C->SetComponentStateFlag(csReading, true);  // as the reader sets them
    Set();
    C->SetComponentStateFlag(csReading, false);
    return C;
  };
  auto* list = new TAListBox(Form);
  stored(list, [&] {
    list->AddItem(u"a");
    list->AddItem(u"b");
    list->SetItemIndex(1);
    list->SetHeight(25);
  });
  auto* radio = new TARadioButton(Form);
  stored(radio, [&] {
    radio->SetMargin(1);
    radio->SetHeight(44);
  });
  auto* check = new TACheckBox(Form);
  stored(check, [&] { check->SetHeight(24); });
  auto* track = new TATrackBar(Form);
  stored(track, [&] {
    track->SetHeight(16);
    track->SetMin(-5);
    track->SetIncrement(0);
  });
  auto* progress = new TAProgressBar(Form);
  stored(progress, [&] {
    progress->SetMax(10);
    progress->SetPosition(20);
  });
  auto* edit = new TAEditBox(Form);
  stored(edit, [&] {
    edit->SetMaxLength(3);
    edit->SetText(u"longer");
  });
  auto* b1 = new TAButton(Form);
  auto* b2 = new TAButton(Form);
  (new TAButton(Form))->SetTabOrder(0);  // tab orders the children read later point back into
  b1->SetTabOrder(6);
  (void)b2;
  const std::vector<std::uint8_t> saved = Bytes(*Manager.GetRoot());
  Manager.SaveToUIFile(Path);
  TAControlManager loaded(nullptr, nullptr, nullptr);
  loaded.LoadFromUIFile(Path);
  EXPECT_EQ(AListBox(loaded, u"Form1", u"ListBox1")->GetItemIndex(), 1);
  EXPECT_EQ(AListBox(loaded, u"Form1", u"ListBox1")->GetHeight(), 25);
  EXPECT_EQ(ARadioButton(loaded, u"Form1", u"RadioButton1")->GetHeight(), 44);
  EXPECT_EQ(ACheckBox(loaded, u"Form1", u"CheckBox1")->GetHeight(), 24);
  EXPECT_EQ(ATrackBar(loaded, u"Form1", u"TrackBar1")->GetHeight(), 16);
  EXPECT_EQ(ATrackBar(loaded, u"Form1", u"TrackBar1")->GetMin(), -5);
  EXPECT_EQ(ATrackBar(loaded, u"Form1", u"TrackBar1")->GetIncrement(), 0);
  EXPECT_EQ(AProgressBar(loaded, u"Form1", u"ProgressBar1")->GetPosition(), 20u);
  EXPECT_EQ(AEditBox(loaded, u"Form1", u"EditBox1")->GetText(), u"longer");
  EXPECT_EQ(AButton(loaded, u"Form1", u"Button1")->GetTabOrder(), b1->GetTabOrder());
  EXPECT_EQ(AButton(loaded, u"Form1", u"Button3")->GetTabOrder(), 0);
  loaded.AForm(u"Form1")->SetVisible(true);  // the manager hides the forms it loads
  EXPECT_EQ(Bytes(*loaded.GetRoot()), saved);

  // What a user does still meets the minimum.
  ACheckBox(loaded, u"Form1", u"CheckBox1")->SetHeight(24);
  EXPECT_EQ(ACheckBox(loaded, u"Form1", u"CheckBox1")->GetHeight(), 44);
}

// The automatic caption belongs to creating a control, not to reading one.
TEST_F(ControlsRoundTrip, EmptyCaptionsStayEmpty) {
  (new TAButton(Form))->SetCaption(u"");
  (new TALabel(Form))->SetCaption(u"");
  (new TACheckBox(Form))->SetCaption(u"");
  Manager.SaveToUIFile(Path);
  TAControlManager loaded(nullptr, nullptr, nullptr);
  loaded.LoadFromUIFile(Path);
  EXPECT_EQ(AButton(loaded, u"Form1", u"Button1")->GetCaption(), u"");
  EXPECT_EQ(ALabel(loaded, u"Form1", u"Label1")->GetCaption(), u"");
  EXPECT_EQ(ACheckBox(loaded, u"Form1", u"CheckBox1")->GetCaption(), u"");
}

}  // namespace
}  // namespace nuvek
