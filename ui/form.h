#pragma once

#include <memory>

#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {

// A top-level window: a direct child of the manager's root that can be dragged with the
// left button and shown modal (the manager then ignores clicks outside it).
class TCustomAForm : public TWControl {
  NUVEK_CLASS(TCustomAForm)
 public:
  // 800 x 600 at (0, 0); with a windowed owner named "Form<n>", n the smallest number
  // not used by any control below the owner.
  explicit TCustomAForm(TComponent* AOwner);
  ~TCustomAForm() override;

  // The windowed copy (children included), then the eight form properties. The modal
  // and moving states are not copied.
  void AssignTo(TPersistent* Dest) const override;

  void Show(bool Modal);
  // Hides the form; the manager's focused control is left as it is.
  void Close();
  bool IsModal() const override { return FModal; }

  // With BoundToScreen and a parent, the bounds are kept inside the parent's rectangle
  // (lower bound first, so a form wider than its parent gets a negative Left).
  void SetLeft(std::int32_t Value) override;
  void SetTop(std::int32_t Value) override;
  void SetWidth(std::int32_t Value) override;
  void SetHeight(std::int32_t Value) override;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  TBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TBorder* Value) { AssignStyle(FBorder, Value); }
  bool GetBoundToScreen() const { return FBoundToScreen; }
  void SetBoundToScreen(bool Value) { FBoundToScreen = Value; }
  bool GetCanMove() const { return FCanMove; }
  void SetCanMove(bool Value) { FCanMove = Value; }
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
  bool GetIsMoving() const { return FIsMoving; }
  // For controls that drag their form (see THandleDrag).
  void SetIsMoving(bool Value) { FIsMoving = Value; }
  std::uint16_t GetMargin() const { return FMargin; }
  void SetMargin(std::uint16_t Value) { FMargin = Value; }
  bool GetShadow() const { return FShadow; }
  void SetShadow(bool Value) { FShadow = Value; }

 private:
  // The published class's table reads these members in place.
  friend class TAForm;
  bool FAntialiased = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TBorder FBorder;
  bool FBoundToScreen = false;
  bool FCanMove = true;
  mutable TFillColor FColor;
  mutable TFormatedImage FImage;
  bool FIsMoving = false;
  std::uint16_t FMargin = 3;
  bool FModal = false;
  bool FShadow = true;
};

class TAForm : public TCustomAForm {
  NUVEK_CLASS(TAForm)
 public:
  explicit TAForm(TComponent* AOwner) : TCustomAForm(AOwner) {}
};

// Dragging the top-level form through a plain child (label, image, progress bar, paint
// box) that allows it. Each control class keeps one of these as its own drag offset;
// one drag happens at a time, so a single value per class is enough.
class THandleDrag {
 public:
  // Each call acts only when CanMoveHandle is set and the control's handle is a form.
  void MouseDown(TAControl& Control, bool CanMoveHandle, TMouseButton Button, float X, float Y);
  void MouseMove(TAControl& Control, bool CanMoveHandle, float X, float Y);
  void MouseUp(TAControl& Control, bool CanMoveHandle, TMouseButton Button);

 private:
  TPointF FOffset;
};

}  // namespace nuvek
