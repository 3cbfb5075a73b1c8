#include "ui/paint_controls.h"
#include "ui/form.h"

#include "ui/control_math.h"
#include "ui/control_names.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomAForm, TWControl, nullptr)

NUVEK_DEFINE_CLASS(TAForm, TCustomAForm, [](auto& t) {
  using C = TAForm;
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("BoundToScreen", &C::FBoundToScreen, &C::SetBoundToScreen).StoredInPlace();
  t.Property("CanMove", &C::FCanMove, &C::SetCanMove).StoredInPlace();
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("Image", &C::FImage, &C::SetImage);
  t.Property("Margin", &C::FMargin, &C::SetMargin).StoredInPlace();
  t.Property("Shadow", &C::FShadow, &C::SetShadow).StoredInPlace();
})

namespace {
// One form drag at a time: the pointer's offset from the form's corner.
TPointF DragOffset;

// A bound form's position or size on one axis: not below 0, and not so large that
// Value + Other passes Limit, the parent's extent.
std::int32_t KeepOnParent(std::int32_t Value, std::int32_t Other, std::int32_t Limit) {
  if (Value < 0) Value = 0;
  if (std::int64_t{Value} + Other > Limit) Value = Limit - Other;
  return Value;
}
}  // namespace

TCustomAForm::TCustomAForm(TComponent* AOwner)
    : TWControl(AOwner),
      FBorder(0x80000000, AllEdges, 1),
      FColor(0xFFA6CAF0, 0xFFA6CAF0, 0xFF4090F0, 0xFF4090F0) {
  IncludeState(csCreating);
  if (auto* owner = AsWindow(AOwner); owner && owner != this && TakesAutomaticName(owner))
    SetName(NameUniqueBelow(*owner, u"Form"));
  SetLeft(0);
  SetTop(0);
  SetWidth(800);
  SetHeight(600);
  ExcludeState(csCreating);
}

TCustomAForm::~TCustomAForm() = default;

void TCustomAForm::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TWControl::AssignTo(Dest);
  auto* form = dynamic_cast<TCustomAForm*>(Dest);
  if (!form) return;
  form->SetAntialiased(FAntialiased);
  form->SetBorder(&FBorder);
  form->FBoundToScreen = FBoundToScreen;  // stored directly: copying never clamps
  form->SetColor(&FColor);
  form->SetImage(&FImage);
  form->SetCanMove(FCanMove);
  form->SetMargin(FMargin);
  form->SetShadow(FShadow);
}

void TCustomAForm::Show(bool Modal) {
  FModal = Modal;
  SetVisible(true);
  BringToFront();
  SetFocus();
  SelectFirst();
}

void TCustomAForm::Close() {
  FModal = false;
  SetVisible(false);
}

void TCustomAForm::SetLeft(std::int32_t Value) {
  if (FBoundToScreen && GetParent() && !IsRestoring()) Value = KeepOnParent(Value, GetWidth(), GetParent()->GetWidth());
  TWControl::SetLeft(Value);
}

void TCustomAForm::SetTop(std::int32_t Value) {
  if (FBoundToScreen && GetParent() && !IsRestoring()) Value = KeepOnParent(Value, GetHeight(), GetParent()->GetHeight());
  TWControl::SetTop(Value);
}

void TCustomAForm::SetWidth(std::int32_t Value) {
  if (FBoundToScreen && GetParent() && !IsRestoring()) Value = KeepOnParent(Value, GetLeft(), GetParent()->GetWidth());
  TWControl::SetWidth(Value);
}

void TCustomAForm::SetHeight(std::int32_t Value) {
  if (FBoundToScreen && GetParent() && !IsRestoring()) Value = KeepOnParent(Value, GetTop(), GetParent()->GetHeight());
  TWControl::SetHeight(Value);
}

void TCustomAForm::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (Button == mbLeft && FCanMove) {
    DragOffset = {X - static_cast<float>(GetLeft()), Y - static_cast<float>(GetTop())};
    FIsMoving = true;
  }
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAForm::MouseMove(TShiftState Shift, float X, float Y) {
  if (FIsMoving) {
    SetLeft(TruncToInt(double{X} - DragOffset.X));
    SetTop(TruncToInt(double{Y} - DragOffset.Y));
  }
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomAForm::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (Button == mbLeft && FIsMoving) FIsMoving = false;
  TWControl::MouseUp(Button, Shift, X, Y);
}

void TCustomAForm::Paint() {
  // The form's own look first; the children follow it, unclipped.
  PaintForm(*this);
  TWControl::Paint();
}

// ---------------------------------------------------------------------------------------

void THandleDrag::MouseDown(TAControl& Control, bool CanMoveHandle, TMouseButton Button,
                            float X, float Y) {
  if (!CanMoveHandle) return;
  auto* form = dynamic_cast<TCustomAForm*>(Control.GetHandle());
  if (!form || Button != mbLeft || !form->GetCanMove()) return;
  FOffset = {X - static_cast<float>(form->GetLeft()), Y - static_cast<float>(form->GetTop())};
  form->SetIsMoving(true);
}

void THandleDrag::MouseMove(TAControl& Control, bool CanMoveHandle, float X, float Y) {
  if (!CanMoveHandle) return;
  auto* form = dynamic_cast<TCustomAForm*>(Control.GetHandle());
  if (!form || !form->GetIsMoving()) return;
  form->SetLeft(TruncToInt(double{X} - FOffset.X));
  form->SetTop(TruncToInt(double{Y} - FOffset.Y));
}

void THandleDrag::MouseUp(TAControl& Control, bool CanMoveHandle, TMouseButton Button) {
  if (!CanMoveHandle) return;
  auto* form = dynamic_cast<TCustomAForm*>(Control.GetHandle());
  if (form && Button == mbLeft && form->GetIsMoving()) form->SetIsMoving(false);
}

}  // namespace nuvek
