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
      FBorder(std::make_unique<TBorder>(0xB0FFFFFF, AllEdges, 0)),
      FBox(std::make_unique<TCkBox>()),
      FColor(std::make_unique<TFillColor>(0xFF4090F0, 0xFF4090F0, 0xFF4090F0, 0xFF4090F0)),
      FFont(std::make_unique<TFormatedFont>()),
      FImage(std::make_unique<TFormatedImage>()) {
  IncludeState(csCreating);
  if (auto* owner = dynamic_cast<TWControl*>(AOwner); owner && owner != this) {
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
  std::int64_t size = 2 * std::int64_t{FBorder->GetSize()} + 2 * std::int64_t{FMargin} + FBox->GetSize();
  return static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

void TCustomACheckControl::SetWidth(std::int32_t Value) {
  TWControl::SetWidth(std::max(Value, MinimumSize()));
}

void TCustomACheckControl::SetHeight(std::int32_t Value) {
  TWControl::SetHeight(std::max(Value, MinimumSize()));
}

void TCustomACheckControl::SetMargin(std::uint16_t Value) {
  FMargin = Value;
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
  Dest.SetBorder(FBorder.get());
  Dest.SetBox(FBox.get());
  Dest.SetCaption(FCaption);
  Dest.SetChecked(FChecked);
  Dest.SetColor(FColor.get());
  Dest.SetFocusRect(FFocusRect);
  Dest.SetFont(FFont.get());
  Dest.SetImage(FImage.get());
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
