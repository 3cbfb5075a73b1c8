#include "ui/paint_controls.h"
#include "ui/progress_bar.h"

#include "ui/control_math.h"
#include "ui/control_names.h"
#include "ui/enum_text.h"
#include "ui/manager.h"
#include "ui/wcontrol.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomAProgressBar, TAControl, nullptr)

NUVEK_DEFINE_CLASS(TAProgressBar, TCustomAProgressBar, [](auto& t) {
  using C = TAProgressBar;
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("CanMoveHandle", &C::FCanMoveHandle, &C::SetCanMoveHandle).StoredInPlace();
  t.Property("Caption", &C::FCaption, &C::SetCaption).StoredInPlace();
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("Display", &C::FDisplay, &C::SetDisplay).StoredInPlace();
  t.Property("Font", &C::FFont, &C::SetFont);
  t.Property("Image", &C::FImage, &C::SetImage);
  t.Property("ImagePosition", &C::FImagePosition, &C::SetImagePosition);
  t.Property("Margin", &C::FMargin, &C::SetMargin).StoredInPlace();
  t.Property("Max", &C::FMax, &C::SetMax);
  t.Property("Min", &C::FMin, &C::SetMin);
  t.Property("Position", &C::FPosition, &C::SetPosition);
  t.Property("ProgressColor", &C::FProgressColor, &C::SetProgressColor);
  t.Property("Transparent", &C::FTransparent, &C::SetTransparent).StoredInPlace();
})

THandleDrag TCustomAProgressBar::FDrag;

TCustomAProgressBar::TCustomAProgressBar(TComponent* AOwner)
    : TAControl(AOwner),
      FBorder(0xB0FFFFFF, AllEdges, 1),
      FColor(0xFF4090F0, 0xFF4090F0, 0xFF6EAAF4, 0xFF6EAAF4),
      FProgressColor(0xFFA6CAF0, 0xFFA6CAF0, 0xFF4090F0, 0xFF4090F0) {
  IncludeState(csCreating);
  if (auto* owner = AsWindow(AOwner); owner && TakesAutomaticName(owner))
    SetName(NameUniqueInOwner(*owner, u"ProgressBar"));
  FFont.GetColor()->SetColor(0xB0FFFFFF, 0xB0FFFFFF);
  SetBounds(0, 0, 729, 56);
  ExcludeState(csCreating);
}

TCustomAProgressBar::~TCustomAProgressBar() = default;

void TCustomAProgressBar::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TAControl::AssignTo(Dest);
  auto* bar = dynamic_cast<TCustomAProgressBar*>(Dest);
  if (!bar) return;
  bar->SetAntialiased(FAntialiased);
  bar->SetBorder(&FBorder);
  bar->SetCanMoveHandle(FCanMoveHandle);
  bar->SetCaption(FCaption);
  bar->SetColor(&FColor);
  bar->SetDisplay(FDisplay);
  bar->SetFont(&FFont);
  bar->SetImage(&FImage);
  bar->SetImagePosition(&FImagePosition);
  bar->SetMargin(FMargin);
  bar->SetMax(FMax);
  bar->SetMin(FMin);
  bar->SetPosition(FPosition);
  bar->SetProgressColor(&FProgressColor);
  bar->SetTransparent(FTransparent);
}

// Range values from a file are kept as stored, in whatever order they come;
// painting clamps the filled part.
void TCustomAProgressBar::SetMax(std::uint32_t Value) {
  if (IsRestoring()) {
    FMax = Value;
    return;
  }
  FMax = Value < FMin ? FMin : Value;
  if (FMax < FPosition) FPosition = FMax;
}

void TCustomAProgressBar::SetMin(std::uint32_t Value) {
  if (IsRestoring()) {
    FMin = Value;
    return;
  }
  FMin = Value > FMax ? FMax : Value;
  if (FPosition < FMin) FPosition = FMin;
}

void TCustomAProgressBar::SetPosition(std::uint32_t Value) {
  if (IsRestoring()) {
    FPosition = Value;
    return;
  }
  if (Value < FMin) Value = FMin;
  if (Value > FMax) Value = FMax;
  FPosition = Value;
}

double TCustomAProgressBar::Fraction() const {
  return FMax == 0 ? 0.0 : static_cast<double>(FPosition) / static_cast<double>(FMax);
}

std::int32_t TCustomAProgressBar::GetPercentage() const { return Nearest(Fraction() * 100.0); }

void TCustomAProgressBar::ChangeDisplay(const std::u16string& AValue) {
  ChangeEnumByName(FDisplay, AValue, pdNone);
}

void TCustomAProgressBar::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FDrag.MouseDown(*this, FCanMoveHandle, Button, X, Y);
  TAControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAProgressBar::MouseMove(TShiftState Shift, float X, float Y) {
  FDrag.MouseMove(*this, FCanMoveHandle, X, Y);
  TAControl::MouseMove(Shift, X, Y);
}

void TCustomAProgressBar::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FDrag.MouseUp(*this, FCanMoveHandle, Button);
  TAControl::MouseUp(Button, Shift, X, Y);
}

void TCustomAProgressBar::Paint() { PaintProgressBar(*this); }

TAProgressBar* AProgressBar(const TAControlManager& Manager, std::u16string_view Parent,
                            std::u16string_view Name) {
  return Manager.AControlOf<TAProgressBar>(Parent, Name);
}

}  // namespace nuvek
