#pragma once

#include <cstdint>

#include "ui/component.h"
#include "ui/input_types.h"

namespace nuvek {

class TWControl;
class TCustomManager;

// Base of every control: bounds relative to the parent, visibility, enabled state,
// the parent link and mouse events. Mouse coordinates passed to the event operations
// are always absolute (the root's position included).
class TAControl : public TComponent {
  NUVEK_CLASS(TAControl)
 public:
  // With a TWControl owner the control is inserted into it and takes its manager.
  explicit TAControl(TComponent* AOwner);
  // Detaches the control from its parent and clears the manager's references to it,
  // so nothing points at a destroyed control.
  ~TAControl() override;

  void Assign(const TPersistent* Source) override;
  void AssignTo(TPersistent* Dest) const override;
  void ReadState(TReader& Reader) override;
  TAControl* AsControl() override { return this; }
  // AComponent as a windowed control, or null (a cheap dynamic_cast<TWControl*>).
  static TWControl* AsWindow(TComponent* AComponent);

  // Readers.
  virtual std::int32_t GetClientLeft() const;  // absolute position
  virtual TRectF GetClientRect() const;        // (0, 0, Width, Height)
  virtual std::int32_t GetClientTop() const;
  virtual bool GetEnabled() const;             // own flag; parents are not consulted
  // The top-level window: the ancestor whose parent is the manager's root (a child of
  // the root, and a control outside any tree, is its own handle). Null when that
  // control is not a windowed one.
  virtual TWControl* GetHandle() const;
  TAControl* GetHandleControl() const { return FHandle ? FHandle : const_cast<TAControl*>(this); }
  std::int32_t GetLeft() const { return FLeft; }
  std::int32_t GetTop() const { return FTop; }
  std::int32_t GetWidth() const { return FWidth; }
  std::int32_t GetHeight() const { return FHeight; }
  bool GetVisible() const { return FVisible; }
  TWControl* GetParent() const { return FParent; }
  // True while the stream reader sets the control's values: setters then keep them as
  // they stand, without the clamps and minimums that shape what a user types, drags or
  // creates, so a document comes back exactly as it was written.
  bool IsRestoring() const;
  // Also keeps the name numbers of the windows above up to date.
  void SetName(std::u16string NewName) override;
  TCustomManager* GetControlManager() const { return FControlManager; }
  TControlState GetControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  std::int32_t GetWheelAccumulator() const { return FWheelAccumulator; }
  void SetWheelAccumulator(std::int32_t Value) { FWheelAccumulator = Value; }

  // Writers (concrete controls override these to clamp).
  virtual void SetControlManager(TCustomManager* Manager);
  virtual void SetEnabled(bool Value);
  virtual void SetHeight(std::int32_t Value);
  virtual void SetLeft(std::int32_t Value);
  virtual void SetParent(TWControl* AParent);
  virtual void SetTop(std::int32_t Value);
  virtual void SetWidth(std::int32_t Value);
  void SetVisible(bool Value);

  virtual bool DoMouseWheelDown(TShiftState Shift, int WheelDelta);
  virtual bool DoMouseWheelUp(TShiftState Shift, int WheelDelta);
  // Own flag and that of every ancestor that has a parent (the root does not count).
  virtual bool IsVisible() const;
  // Stores the four values and calls Resize, unless all four are unchanged.
  virtual void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                         std::int32_t AHeight);

  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }

  // Streaming hooks.
  TComponent* GetParentComponent() const override;
  bool HasParent() const override;
  void SetParentComponent(TComponent* Value) override;

  // Event-style operations.
  virtual void Paint();  // a plain TAControl draws nothing
  virtual void Resize();
  virtual void SetZOrder(bool TopMost);
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
  virtual void MouseMove(TShiftState Shift, float X, float Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
  virtual bool MouseWheel(TShiftState Shift, int WheelDelta);
  virtual void MouseEnter();
  virtual void MouseLeave();

  // The position of the latest mouse down, move or up delivered to any control.
  static TPointF LastPointerPos;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnResize;

 protected:
  enum class TKind : std::uint8_t { Plain, Windowed };
  // Windowed controls join their owner from TWControl's constructor, once they are one.
  TAControl(TComponent* AOwner, TKind Kind);

  // Holds csReadingState on a control (a copy's source included) for its lifetime;
  // concrete AssignTo overrides wrap their copy in one.
  class TReadingScope {
   public:
    explicit TReadingScope(const TAControl& C) : FControl(C) { FControl.FControlState.Include(csReadingState); }
    ~TReadingScope() { FControl.FControlState.Exclude(csReadingState); }
    TReadingScope(const TReadingScope&) = delete;
    TReadingScope& operator=(const TReadingScope&) = delete;

   private:
    const TAControl& FControl;
  };

  void IncludeState(TControlStateFlag Flag) { FControlState.Include(Flag); }
  void ExcludeState(TControlStateFlag Flag) { FControlState.Exclude(Flag); }
  // Leaves the parent's lists and the manager's references; safe to call twice.
  void DetachFromTree();

 private:
  friend class TWControl;

  // Whether LastPointerPos lies on this control: a click counts only there.
  bool PointerInside() const;

  const TKind FKind;
  TCustomManager* FControlManager = nullptr;  // not owned
  mutable TControlState FControlState;  // transient; also marked on a copy's source
  std::int32_t FLeft = 0;
  std::int32_t FTop = 0;
  std::int32_t FWidth = 0;
  TAControl* FHandle = nullptr;  // not owned; null stands for the control itself
  std::int32_t FHeight = 0;
  bool FEnabled = true;
  bool FVisible = true;
  TWControl* FParent = nullptr;  // not owned
  std::int32_t FWheelAccumulator = 0;
};

// The automatic name of a new control with a windowed owner: Base followed by the
// smallest number from 1 such that no control of that name exists anywhere below the
// owner's top-level window ("Button1", "PaintBox2").
std::u16string UniqueControlName(const TComponent* AOwner, std::u16string_view Base);

}  // namespace nuvek
