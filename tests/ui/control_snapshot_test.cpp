#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/ui/control_fixture.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/control_snapshot.h"
#include "ui/edit_box.h"
#include "ui/errors.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/stream_writer.h"
#include "ui/style_values.h"

namespace nuvek {
namespace {

class ControlSnapshot : public ControlFixture {
 protected:
  std::vector<std::uint8_t> Bytes() {
    std::vector<std::uint8_t> out;
    WriteComponent(out, *Manager.GetRoot());
    return out;
  }
};

TEST_F(ControlSnapshot, RebuildingARemovedSubtreeGivesBackTheSameBytes) {
  // Windowed children in a tab order unlike their child order, a plain label between
  // them, an empty caption (a stream would bring back the automatic name) and a list
  // box holding a control of its own.
  auto* a = new TAButton(Form);
  auto* label = new TALabel(Form);
  label->SetCaption(u"");
  auto* list = new TAListBox(Form);
  auto* inner = new TAButton(list);
  inner->SetLeft(7);
  auto* c = new TACheckBox(Form);
  c->SetTabOrder(0);
  a->SetTabOrder(2);
  const std::vector<std::uint8_t> before = Bytes();

  for (TAControl* victim : std::vector<TAControl*>{label, list, c, a}) {
    const int index = ChildIndex(*victim);
    const TTreeSnapshot tree = CaptureTree(*victim);
    delete victim;
    ASSERT_NE(Bytes(), before);
    RebuildTree(tree, *Form, index);
    EXPECT_EQ(Bytes(), before) << index;
    victim = nullptr;
    // The next victim is looked up again: rebuilding made new controls.
    a = static_cast<TAButton*>(Form->FindChildControl(u"Button1", false));
    label = static_cast<TALabel*>(Form->FindChildControl(u"Label1", false));
    list = static_cast<TAListBox*>(Form->FindChildControl(u"ListBox1", false));
    c = static_cast<TACheckBox*>(Form->FindChildControl(u"CheckBox1", false));
  }
}

TEST_F(ControlSnapshot, RestoreUndoesEveryKindOfValue) {
  auto* button = new TAButton(Form);
  const TControlSnapshot saved = CaptureControl(*button);
  const std::vector<std::uint8_t> before = Bytes();

  button->SetName(u"Renamed");
  button->SetCaption(u"");
  button->SetWidth(300);
  button->GetFont()->SetStyle(TFontStyles{fsBold, fsItalic});
  button->GetFont()->GetColor()->SetBottom(0x80000000u);
  button->SetTextHorzAlign(taTrailing);
  ASSERT_NE(CaptureControl(*button), saved);

  RestoreControl(*button, saved);
  EXPECT_EQ(CaptureControl(*button), saved);
  EXPECT_EQ(Bytes(), before);
}

TEST_F(ControlSnapshot, AFailedRebuildLeavesTheParentAsItWas) {
  new TAButton(Form);
  TTreeSnapshot tree = CaptureTree(*new TAEditBox(Form));
  const std::vector<std::uint8_t> before = Bytes();

  // The name is taken by the edit box it was captured from.
  EXPECT_THROW(RebuildTree(tree, *Form, 0), EComponentError);
  EXPECT_EQ(Bytes(), before);

  // A class that is no control.
  tree.Self.Class = &TFormatedFont::StaticClassInfo();
  tree.Self.Name = u"Other";
  EXPECT_THROW(RebuildTree(tree, *Form, 0), EUIError);
  EXPECT_EQ(Bytes(), before);

  // A name the caller refuses: the control keeps its automatic one.
  tree = CaptureTree(*Form->FindChildControl(u"Button1", false));
  TRebuildOptions fresh;
  fresh.NameAllowed = [](const TWControl& AParent, const std::u16string& AName) {
    return !AParent.FindChildControl(AName, true);
  };
  TAControl* copy = RebuildTree(tree, *Form, -1, fresh);
  EXPECT_EQ(copy->GetName(), u"Button2");
}

}  // namespace
}  // namespace nuvek
