#include "ui/paint_controls.h"
#include "ui/image.h"

#include "ui/control_names.h"
#include "ui/manager.h"
#include "ui/paint_box.h"
#include "ui/wcontrol.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomAImage, TAControl, nullptr)

NUVEK_DEFINE_CLASS(TAImage, TCustomAImage, [](auto& t) {
  using C = TAImage;
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("CanMoveHandle", &C::FCanMoveHandle, &C::SetCanMoveHandle).StoredInPlace();
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("Image", &C::FImage, &C::SetImage);
})

THandleDrag TCustomAImage::FDrag;

TCustomAImage::TCustomAImage(TComponent* AOwner)
    : TAControl(AOwner),
      FBorder(0xB0FFFFFF, AllEdges, 0) {
  IncludeState(csCreating);
  if (AsWindow(AOwner) && TakesAutomaticName(AOwner))
    SetName(UniqueControlName(AOwner, u"Image"));
  SetBounds(0, 0, 128, 128);
  ExcludeState(csCreating);
}

TCustomAImage::~TCustomAImage() = default;

void TCustomAImage::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TAControl::AssignTo(Dest);
  auto* image = dynamic_cast<TCustomAImage*>(Dest);
  if (!image) return;
  image->SetAntialiased(FAntialiased);
  image->SetBorder(&FBorder);
  image->SetCanMoveHandle(FCanMoveHandle);
  image->SetColor(&FColor);
  image->SetImage(&FImage);
}

void TCustomAImage::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FDrag.MouseDown(*this, FCanMoveHandle, Button, X, Y);
  TAControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAImage::MouseMove(TShiftState Shift, float X, float Y) {
  FDrag.MouseMove(*this, FCanMoveHandle, X, Y);
  TAControl::MouseMove(Shift, X, Y);
}

void TCustomAImage::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FDrag.MouseUp(*this, FCanMoveHandle, Button);
  TAControl::MouseUp(Button, Shift, X, Y);
}

void TCustomAImage::Paint() { PaintImage(*this); }

TAImage* AImage(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TAImage>(Parent, Name);
}

}  // namespace nuvek
