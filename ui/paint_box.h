#pragma once

#include "ui/control.h"
#include "ui/form.h"

namespace nuvek {

// A plain control that draws nothing itself: painting is handed to OnPaint, which
// draws at (ClientLeft, ClientTop) on the manager's canvas.
class TCustomAPaintBox : public TAControl {
  NUVEK_CLASS(TCustomAPaintBox)
 public:
  // 120 x 80 at (0, 0); with a windowed owner named "PaintBox<n>".
  explicit TCustomAPaintBox(TComponent* AOwner);

  void AssignTo(TPersistent* Dest) const override;  // OnPaint is not copied
  void Paint() override;
  // With CanMoveHandle a left-button drag moves the paint box's form.
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  bool GetCanMoveHandle() const { return FCanMoveHandle; }
  void SetCanMoveHandle(bool Value) { FCanMoveHandle = Value; }

  TNotifyEvent OnPaint;

 private:
  // The published class's table reads these members in place.
  friend class TAPaintBox;
  static THandleDrag FDrag;

  bool FAntialiased = true;
  bool FCanMoveHandle = false;
};

class TAPaintBox : public TCustomAPaintBox {
  NUVEK_CLASS(TAPaintBox)
 public:
  explicit TAPaintBox(TComponent* AOwner) : TCustomAPaintBox(AOwner) {}
};

class TAControlManager;
// The paint box named Name inside the form named Parent (see TAControlManager::AControlOf).
TAPaintBox* APaintBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name);

}  // namespace nuvek
