#include "ui/paint_controls.h"
#include "ui/check_box.h"

#include <algorithm>
#include <limits>

#include "ui/control_names.h"
#include "ui/manager.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomACheckControl, TWControl, nullptr)
NUVEK_DEFINE_CLASS(TCustomACheckBox, TCustomACheckControl, nullptr)
NUVEK_DEFINE_CLASS(TACheckBox, TCustomACheckBox, [](auto& t) { PublishCheckControl<TACheckBox>(t); })

TCustomACheckControl::TCustomACheckControl(TComponent* AOwner, std::u16string_view Prefix)
    : TWControl(AOwner),
      FBorder(0xB0FFFFFF, AllEdges, 0),
      FColor(0xFF4090F0, 0xFF4090F0, 0xFF4090F0, 0xFF4090F0) {
  IncludeState(csCreating);
  if (auto* owner = AsWindow(AOwner); owner && owner != this && TakesAutomaticName(owner)) {
    SetName(NameUniqueInOwner(*owner, Prefix));
    FCaption = GetName();
  }
  SetLeft(0);
  SetTop(0);
  SetWidth(160);
  SetHeight(40);  // raised to the minimum of the default box: 44
  SetTabStop(true);
  ExcludeState(csCreating);
}

TCustomACheckControl::~TCustomACheckControl() = default;

std::int32_t TCustomACheckControl::MinimumSize() const {
  std::int64_t size = 2 * std::int64_t{FBorder.GetSize()} + 2 * std::int64_t{FMargin} + FBox.GetSize();
  return static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

void TCustomACheckControl::SetWidth(std::int32_t Value) {
  TWControl::SetWidth(IsRestoring() ? Value : std::max(Value, MinimumSize()));
}

void TCustomACheckControl::SetHeight(std::int32_t Value) {
  TWControl::SetHeight(IsRestoring() ? Value : std::max(Value, MinimumSize()));
}

void TCustomACheckControl::SetMargin(std::uint16_t Value) {
  FMargin = Value;
  if (IsRestoring()) return;
  SetHeight(GetHeight());
  SetWidth(GetWidth());
}

void TCustomACheckControl::Click() {
  if (!FReadOnly) Activate();
  TWControl::Click();
}

void TCustomACheckControl::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (!FReadOnly && Key == vk::Space) Activate();
  TWControl::KeyDown(Key, KeyChar, Shift);
}

void TCustomACheckControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  SetFocus();
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomACheckControl::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TWControl::MouseUp(Button, Shift, X, Y);
}

void TCustomACheckControl::Paint() { PaintCheckControl(*this); }

void TCustomACheckControl::CopyInto(TCustomACheckControl& Dest) const {
  Dest.SetAntialiased(FAntialiased);
  Dest.SetBorder(&FBorder);
  Dest.SetBox(&FBox);
  Dest.SetCaption(FCaption);
  Dest.SetChecked(FChecked);
  Dest.SetColor(&FColor);
  Dest.SetFocusRect(FFocusRect);
  Dest.SetFont(&FFont);
  Dest.SetImage(&FImage);
  Dest.SetMargin(FMargin);
  Dest.SetReadOnly(FReadOnly);
  Dest.SetTransparent(FTransparent);
}

// ---------------------------------------------------------------------------------------

TCustomACheckBox::TCustomACheckBox(TComponent* AOwner) : TCustomACheckControl(AOwner, u"CheckBox") {}

void TCustomACheckBox::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TCustomACheckControl::AssignTo(Dest);
  if (auto* box = dynamic_cast<TCustomACheckBox*>(Dest)) CopyInto(*box);
}

void TCustomACheckBox::Activate() { SetChecked(!GetChecked()); }

TACheckBox* ACheckBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TACheckBox>(Parent, Name);
}

}  // namespace nuvek
