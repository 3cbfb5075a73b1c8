#include "ui/paint_controls.h"
#include "ui/track_bar.h"

#include <algorithm>

#include "ui/control_math.h"
#include "ui/control_names.h"
#include "ui/manager.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomATrackBar, TWControl, nullptr)

NUVEK_DEFINE_CLASS(TATrackBar, TCustomATrackBar, [](auto& t) {
  using C = TATrackBar;
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("Button", &C::FButton, &C::SetButton);
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("FocusRect", &C::FFocusRect, &C::SetFocusRect).StoredInPlace();
  t.Property("Image", &C::FImage, &C::SetImage);
  t.Property("Increment", &C::FIncrement, &C::SetIncrement);
  t.Property("Margin", &C::FMargin, &C::SetMargin);
  t.Property("Max", &C::FMax, &C::SetMax);
  t.Property("Min", &C::FMin, &C::SetMin);
  t.Property("Position", &C::FPosition, &C::SetPosition);
  t.Property("Transparent", &C::FTransparent, &C::SetTransparent).StoredInPlace();
})

TCustomATrackBar::TCustomATrackBar(TComponent* AOwner)
    : TWControl(AOwner),
      FBorder(0xB0FFFFFF, AllEdges, 1),
      FColor(0xFF4090F0, 0xFF4090F0, 0xFF6EAAF4, 0xFF6EAAF4) {
  IncludeState(csCreating);
  if (auto* owner = AsWindow(AOwner); owner && owner != this && TakesAutomaticName(owner))
    SetName(NameUniqueInOwner(*owner, u"TrackBar"));
  SetLeft(0);
  SetTop(0);
  SetHeight(16);
  SetWidth(120);
  SetTabStop(true);
  ExcludeState(csCreating);
}

TCustomATrackBar::~TCustomATrackBar() = default;

void TCustomATrackBar::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TWControl::AssignTo(Dest);
  auto* bar = dynamic_cast<TCustomATrackBar*>(Dest);
  if (!bar) return;
  bar->SetAntialiased(FAntialiased);
  bar->SetBorder(&FBorder);
  bar->SetButton(&FButton);
  bar->SetColor(&FColor);
  bar->SetFocusRect(FFocusRect);
  bar->SetImage(&FImage);
  bar->SetIncrement(FIncrement);
  bar->SetMargin(FMargin);
  bar->SetMax(FMax);
  bar->SetMin(FMin);
  bar->SetPosition(FPosition);
  bar->SetTransparent(FTransparent);
}

std::int64_t TCustomATrackBar::Inset() const {
  return 2 * std::int64_t{FBorder.GetSize()} + 2 * std::int64_t{FMargin};
}

void TCustomATrackBar::SetWidth(std::int32_t Value) {
  TWControl::SetWidth(IsRestoring() ? Value : ClampToInt(std::max<std::int64_t>(Value, Inset() + FButton.GetWidth())));
}

void TCustomATrackBar::SetHeight(std::int32_t Value) {
  TWControl::SetHeight(IsRestoring() ? Value : ClampToInt(std::max<std::int64_t>(Value, Inset() + FButton.GetHeight())));
}

void TCustomATrackBar::SetMargin(std::uint16_t Value) {
  FMargin = Value;
  if (IsRestoring()) return;
  SetHeight(GetHeight());
  SetWidth(GetWidth());
}

// Range values from a file are kept as stored, in whatever order they come;
// geometry and keys clamp what they compute.
void TCustomATrackBar::SetMax(std::int32_t Value) {
  if (IsRestoring()) {
    FMax = Value;
    return;
  }
  FMax = Value < FMin ? FMin : Value;
  if (FMax < FPosition) FPosition = FMax;
}

void TCustomATrackBar::SetMin(std::int32_t Value) {
  if (IsRestoring()) {
    FMin = Value;
    return;
  }
  FMin = Value > FMax ? FMax : Value;
  if (FMin < 0) FMin = 0;
  if (FPosition < FMin) FPosition = FMin;
}

void TCustomATrackBar::SetPosition(std::int32_t Value) {
  if (IsRestoring()) {
    FPosition = Value;
    return;
  }
  if (Value > FMax) Value = FMax;
  if (Value < FMin) Value = FMin;
  FPosition = Value;
}

void TCustomATrackBar::SetIncrement(std::int32_t Value) {
  if (IsRestoring()) {
    FIncrement = Value;
    return;
  }
  if (Value > FMax) Value = FMax;
  FIncrement = Value <= 0 ? 1 : Value;
}

std::int32_t TCustomATrackBar::GetPercentage() const {
  return FMax == 0 ? 0 : Nearest(static_cast<double>(FPosition) / FMax * 100.0);
}

TTrackBarGeometry TCustomATrackBar::Geometry() const {
  const std::int64_t s = FBorder.GetSize();
  const std::int64_t m = FMargin;
  const std::int64_t bw = FButton.GetWidth();
  const std::int64_t bh = FButton.GetHeight();
  TTrackBarGeometry g;
  g.Travel = ClampToInt(GetWidth() - 2 * s - 2 * m - bw);
  g.X0 = ClampToInt(GetClientLeft() + s + m + bw / 2);
  g.Offset = Nearest(GetHeight() / 2.0 - static_cast<double>(bh) / 2.0);
  const double fraction = FMax == 0 ? 0.0 : static_cast<double>(FPosition) / FMax;
  g.CenterX = ClampToInt(std::int64_t{g.X0} + Nearest(fraction * g.Travel));
  const std::int64_t top = std::int64_t{GetClientTop()} + g.Offset;
  g.Thumb = {ClampToInt(g.CenterX - bw / 2), ClampToInt(top), ClampToInt(g.CenterX + bw / 2), ClampToInt(top + bh)};
  return g;
}

void TCustomATrackBar::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  switch (Key) {
    case vk::Right: SetPosition(ClampToInt(std::int64_t{FPosition} + FIncrement)); break;
    case vk::Left: SetPosition(ClampToInt(std::int64_t{FPosition} - FIncrement)); break;
    case vk::Home: SetPosition(FMin); break;
    case vk::End: SetPosition(FMax); break;
    default: break;
  }
  TWControl::KeyDown(Key, KeyChar, Shift);
}

void TCustomATrackBar::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (Geometry().OnThumb(X, Y)) FButton.SetControlStateFlag(csClicked, true);
  SetFocus();
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomATrackBar::MouseMove(TShiftState Shift, float X, float Y) {
  if (FButton.GetControlState().Contains(csClicked)) {
    const TTrackBarGeometry g = Geometry();
    if (g.Travel > 0) {
      SetPosition(Nearest((double{X} - g.X0) / g.Travel * FMax));
    } else {
      // No travel to map onto: either end, by the side the pointer is on.
      SetPosition(X > g.X0 ? FMax : FMin);
    }
  }
  FButton.SetControlStateFlag(csMouseHover, Geometry().OnThumb(X, Y));
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomATrackBar::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  const TTrackBarGeometry g = Geometry();
  if (!g.OnThumb(X, Y) && !FButton.GetControlState().Contains(csClicked)) {
    // A click on the groove jumps to one of five marks, stored without the Min clamp.
    const double b = g.X0 + g.Travel / 8;
    const double q = g.Travel / 4;
    if (X <= b) FPosition = FMin;
    else if (X <= b + q) FPosition = FMax / 4;
    else if (X <= b + 2 * q) FPosition = FMax / 2;
    else if (X <= b + 3 * q) FPosition = (FMax / 4) * 3;
    else FPosition = FMax;
  }
  FButton.SetControlStateFlag(csClicked, false);
  TWControl::MouseUp(Button, Shift, X, Y);
}

void TCustomATrackBar::Paint() { PaintTrackBar(*this); }

TATrackBar* ATrackBar(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TATrackBar>(Parent, Name);
}

}  // namespace nuvek
