#include "ui/paint_controls.h"
#include "ui/button.h"

#include "ui/control_names.h"
#include "ui/enum_text.h"
#include "ui/manager.h"
#include "ui/paint_box.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomAButton, TWControl, nullptr)

NUVEK_DEFINE_CLASS(TAButton, TCustomAButton, [](auto& t) {
  using C = TAButton;
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("Caption", &C::FCaption, &C::SetCaption).StoredInPlace();
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("ColorHover", &C::FColorHover, &C::SetColorHover);
  t.Property("ColorPressed", &C::FColorPressed, &C::SetColorPressed);
  t.Property("FocusRect", &C::FFocusRect, &C::SetFocusRect).StoredInPlace();
  t.Property("Font", &C::FFont, &C::SetFont);
  t.Property("Image", &C::FImage, &C::SetImage);
  t.Property("ImageHover", &C::FImageHover, &C::SetImageHover);
  t.Property("ImagePressed", &C::FImagePressed, &C::SetImagePressed);
  t.Property("ImageDisabled", &C::FImageDisabled, &C::SetImageDisabled);
  t.Property("Margin", &C::FMargin, &C::SetMargin).StoredInPlace();
  t.Property("Shadow", &C::FShadow, &C::SetShadow).StoredInPlace();
  t.Property("Transparent", &C::FTransparent, &C::SetTransparent).StoredInPlace();
  t.Property("TextHorzAlign", &C::FTextHorzAlign, &C::SetTextHorzAlign).StoredInPlace();
  t.Property("TextVertAlign", &C::FTextVertAlign, &C::SetTextVertAlign).StoredInPlace();
})

namespace {
bool IsPressKey(std::uint16_t Key) { return Key == vk::Return || Key == vk::Space; }
}  // namespace

TCustomAButton::TCustomAButton(TComponent* AOwner)
    : TWControl(AOwner),
      FColor(0xFFA6CAF0, 0xFFA6CAF0, 0xFF4090F0, 0xFF4090F0),
      FColorHover(0xFFB6DAF0, 0xFFB6DAF0, 0xFF409AF0, 0xFF409AF0),
      FColorPressed(0xFF4090F0, 0xFF4090F0, 0xFFA6CAF0, 0xFFA6CAF0) {
  IncludeState(csCreating);
  if (auto* owner = AsWindow(AOwner); owner && owner != this && TakesAutomaticName(owner)) {
    SetName(UniqueControlName(AOwner, u"Button"));
    FCaption = GetName();
  }
  FBorder.SetColor(0xB0FFFFFF);
  FBorder.SetColorHover(0xC0FFFFFF);
  FBorder.SetColorPressed(0xC0FFFFFF);
  FFont.SetName(u"Arial");
  FFont.GetColorPressed()->SetColor(0xFFFFD040, 0xFFFFFFFF);
  SetLeft(0);
  SetTop(0);
  SetWidth(167);
  SetHeight(44);
  SetTabStop(true);
  ExcludeState(csCreating);
}

TCustomAButton::~TCustomAButton() = default;

void TCustomAButton::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TWControl::AssignTo(Dest);
  auto* button = dynamic_cast<TCustomAButton*>(Dest);
  if (!button) return;
  button->SetAntialiased(FAntialiased);
  button->SetBorder(&FBorder);
  button->SetCaption(FCaption);
  button->SetColor(&FColor);
  button->SetColorHover(&FColorHover);
  button->SetColorPressed(&FColorPressed);
  button->SetFocusRect(FFocusRect);
  button->SetFont(&FFont);
  button->SetImage(&FImage);
  button->SetImageHover(&FImageHover);
  button->SetImagePressed(&FImagePressed);
  button->SetImageDisabled(&FImageDisabled);
  button->SetMargin(FMargin);
  button->SetShadow(FShadow);
  button->SetTransparent(FTransparent);
  button->SetTextHorzAlign(FTextHorzAlign);
  button->SetTextVertAlign(FTextVertAlign);
}

void TCustomAButton::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (IsPressKey(Key)) IncludeState(csClicked);
  TWControl::KeyDown(Key, KeyChar, Shift);
}

void TCustomAButton::KeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (IsPressKey(Key)) {
    ExcludeState(csClicked);
    // A key click counts as a click at the button's corner, so it fires whenever the
    // button has a size.
    LastPointerPos = {static_cast<float>(GetClientLeft()), static_cast<float>(GetClientTop())};
    Click();
  }
  TWControl::KeyUp(Key, KeyChar, Shift);
}

void TCustomAButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  SetFocus();
  IncludeState(csClicked);
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAButton::MouseMove(TShiftState Shift, float X, float Y) {
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomAButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  ExcludeState(csClicked);
  TWControl::MouseUp(Button, Shift, X, Y);
}

void TCustomAButton::MouseEnter() {
  IncludeState(csMouseHover);
  TWControl::MouseEnter();
}

void TCustomAButton::MouseLeave() {
  ExcludeState(csMouseHover);
  TWControl::MouseLeave();
}

void TCustomAButton::Paint() { PaintButton(*this); }

void TCustomAButton::ChangeTextHorzAlign(const std::u16string& AValue) {
  ChangeEnumByName(FTextHorzAlign, AValue, taCenter);
}

void TCustomAButton::ChangeTextVertAlign(const std::u16string& AValue) {
  ChangeEnumByName(FTextVertAlign, AValue, taCenter);
}

TAButton* AButton(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TAButton>(Parent, Name);
}

}  // namespace nuvek
