#pragma once

#include <memory>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/style_values.h"

namespace nuvek {

class TAControlManager;

// A rectangle of an atlas image stretched over the control, with an optional border.
// A plain control; a left-button drag can move its form.
class TCustomAImage : public TAControl {
  NUVEK_CLASS(TCustomAImage)
 public:
  // 128 x 128 at (0, 0); with a windowed owner named "Image<n>" (n unused below the
  // owner's top-level window).
  explicit TCustomAImage(TComponent* AOwner);
  ~TCustomAImage() override;

  void AssignTo(TPersistent* Dest) const override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  TBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TBorder* Value) { AssignStyle(FBorder, Value); }
  bool GetCanMoveHandle() const { return FCanMoveHandle; }
  void SetCanMoveHandle(bool Value) { FCanMoveHandle = Value; }
  // Kept, copied and streamed; never painted.
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }

 private:
  // The published class's table reads these members in place.
  friend class TAImage;
  static THandleDrag FDrag;

  bool FAntialiased = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TBorder FBorder;
  bool FCanMoveHandle = true;
  mutable TFillColor FColor;
  mutable TFormatedImage FImage;
};

class TAImage : public TCustomAImage {
  NUVEK_CLASS(TAImage)
 public:
  explicit TAImage(TComponent* AOwner) : TCustomAImage(AOwner) {}
};

TAImage* AImage(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name);

}  // namespace nuvek
