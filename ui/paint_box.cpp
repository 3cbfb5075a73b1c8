#include "ui/paint_box.h"

#include "ui/control_names.h"
#include "ui/manager.h"
#include "ui/wcontrol.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomAPaintBox, TAControl, nullptr)

NUVEK_DEFINE_CLASS(TAPaintBox, TCustomAPaintBox, [](auto& t) {
  t.Property("Antialiased", &TAPaintBox::FAntialiased, &TAPaintBox::SetAntialiased).StoredInPlace();
  t.Property("CanMoveHandle", &TAPaintBox::FCanMoveHandle, &TAPaintBox::SetCanMoveHandle).StoredInPlace();
})

THandleDrag TCustomAPaintBox::FDrag;

TCustomAPaintBox::TCustomAPaintBox(TComponent* AOwner) : TAControl(AOwner) {
  IncludeState(csCreating);
  if (AsWindow(AOwner) && TakesAutomaticName(AOwner)) SetName(UniqueControlName(AOwner, u"PaintBox"));
  SetBounds(0, 0, 120, 80);
  ExcludeState(csCreating);
}

void TCustomAPaintBox::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TAControl::AssignTo(Dest);
  if (auto* dest = dynamic_cast<TCustomAPaintBox*>(Dest)) {
    dest->SetAntialiased(FAntialiased);
    dest->SetCanMoveHandle(FCanMoveHandle);
  }
}

void TCustomAPaintBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FDrag.MouseDown(*this, FCanMoveHandle, Button, X, Y);
  TAControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAPaintBox::MouseMove(TShiftState Shift, float X, float Y) {
  FDrag.MouseMove(*this, FCanMoveHandle, X, Y);
  TAControl::MouseMove(Shift, X, Y);
}

void TCustomAPaintBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FDrag.MouseUp(*this, FCanMoveHandle, Button);
  TAControl::MouseUp(Button, Shift, X, Y);
}

void TCustomAPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

TAPaintBox* APaintBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TAPaintBox>(Parent, Name);
}

}  // namespace nuvek
