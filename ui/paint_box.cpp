#include "ui/paint_box.h"

#include "ui/manager.h"
#include "ui/wcontrol.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomAPaintBox, TAControl, nullptr)

NUVEK_DEFINE_CLASS(TAPaintBox, TCustomAPaintBox, [](auto& t) {
  t.Property("Antialiased", &TAPaintBox::GetAntialiased, &TAPaintBox::SetAntialiased);
  t.Property("CanMoveHandle", &TAPaintBox::GetCanMoveHandle, &TAPaintBox::SetCanMoveHandle);
})

TCustomAPaintBox::TCustomAPaintBox(TComponent* AOwner) : TAControl(AOwner) {
  IncludeState(csCreating);
  if (dynamic_cast<TWControl*>(AOwner)) SetName(UniqueControlName(AOwner, u"PaintBox"));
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

void TCustomAPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

TAPaintBox* APaintBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TAPaintBox>(Parent, Name);
}

}  // namespace nuvek
