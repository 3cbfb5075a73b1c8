#include "ui/paint_controls.h"
#include "ui/label.h"

#include "ui/control_names.h"
#include "ui/enum_text.h"
#include "ui/manager.h"
#include "ui/paint_box.h"
#include "ui/wcontrol.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomALabel, TAControl, nullptr)

// Everything the label publishes but the alignment (which the memo leaves out). A friend
// of the label's base, whose members the table reads in place.
template <class C, class Table>
void PublishLabelBody(Table& t) {
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("CanMoveHandle", &C::FCanMoveHandle, &C::SetCanMoveHandle).StoredInPlace();
  t.Property("Caption", &C::FCaption, &C::SetCaption).StoredInPlace();
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("FocusControl", &C::FFocusControl, &C::SetFocusControl).StoredInPlace();
  t.Property("Font", &C::FFont, &C::SetFont);
  t.Property("Image", &C::FImage, &C::SetImage);
  t.Property("Margin", &C::FMargin, &C::SetMargin).StoredInPlace();
  t.Property("Transparent", &C::FTransparent, &C::SetTransparent).StoredInPlace();
  t.Property("WordWrap", &C::FWordWrap, &C::SetWordWrap).StoredInPlace();
}

NUVEK_DEFINE_CLASS(TALabel, TCustomALabel, [](auto& t) {
  PublishLabelBody<TALabel>(t);
  t.Property("TextHorzAlign", &TALabel::FTextHorzAlign, &TALabel::SetTextHorzAlign).StoredInPlace();
  t.Property("TextVertAlign", &TALabel::FTextVertAlign, &TALabel::SetTextVertAlign).StoredInPlace();
})

NUVEK_DEFINE_CLASS(TAMemo, TCustomALabel, [](auto& t) { PublishLabelBody<TAMemo>(t); })

THandleDrag TCustomALabel::FDrag;

TCustomALabel::TCustomALabel(TComponent* AOwner)
    : TAControl(AOwner),
      FBorder(0xB0FFFFFF, AllEdges, 0),
      FColor(0xFFA6CAF0, 0xFFA6CAF0, 0xFF4090F0, 0xFF4090F0) {
  IncludeState(csCreating);
  if (AsWindow(AOwner) && TakesAutomaticName(AOwner)) {
    SetName(UniqueControlName(AOwner, u"Label"));
    FCaption = GetName();
  }
  SetLeft(0);
  SetTop(0);
  SetWidth(128);
  SetHeight(40);
  ExcludeState(csCreating);
}

TCustomALabel::~TCustomALabel() = default;

void TCustomALabel::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TAControl::AssignTo(Dest);
  auto* label = dynamic_cast<TCustomALabel*>(Dest);
  if (!label) return;
  label->SetAntialiased(FAntialiased);
  label->SetBorder(&FBorder);
  label->SetCanMoveHandle(FCanMoveHandle);
  label->SetCaption(FCaption);
  label->SetColor(&FColor);
  label->SetFocusControl(FFocusControl);
  label->SetFont(&FFont);
  label->SetImage(&FImage);
  label->SetMargin(FMargin);
  label->SetTransparent(FTransparent);
  label->SetWordWrap(FWordWrap);
  label->SetTextHorzAlign(FTextHorzAlign);
  label->SetTextVertAlign(FTextVertAlign);
}

void TCustomALabel::Click() {
  // An empty name would match any unnamed control.
  if (auto* handle = GetHandle(); handle && !FFocusControl.empty()) {
    if (auto* target = dynamic_cast<TWControl*>(handle->FindChildControl(FFocusControl, true)))
      target->SetFocus();
  }
  TAControl::Click();
}

void TCustomALabel::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FDrag.MouseDown(*this, FCanMoveHandle, Button, X, Y);
  TAControl::MouseDown(Button, Shift, X, Y);
}

void TCustomALabel::MouseMove(TShiftState Shift, float X, float Y) {
  FDrag.MouseMove(*this, FCanMoveHandle, X, Y);
  TAControl::MouseMove(Shift, X, Y);
}

void TCustomALabel::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FDrag.MouseUp(*this, FCanMoveHandle, Button);
  TAControl::MouseUp(Button, Shift, X, Y);
}

void TCustomALabel::Paint() { PaintLabel(*this); }

void TCustomALabel::ChangeTextHorzAlign(const std::u16string& AValue) {
  ChangeEnumByName(FTextHorzAlign, AValue, taCenter);
}

void TCustomALabel::ChangeTextVertAlign(const std::u16string& AValue) {
  ChangeEnumByName(FTextVertAlign, AValue, taCenter);
}

TALabel* ALabel(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TALabel>(Parent, Name);
}

}  // namespace nuvek
