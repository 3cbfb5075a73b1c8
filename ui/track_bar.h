#pragma once

#include <cstdint>
#include <memory>

#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {

class TAControlManager;

// Where the thumb of a track bar sits, shared by painting and the mouse. All values
// absolute pixels; the thumb rectangle excludes its right and bottom edges.
struct TTrackBarGeometry {
  std::int32_t Travel = 0;   // T: the distance the thumb centre moves from Min to Max
  std::int32_t X0 = 0;       // the thumb centre at position 0
  std::int32_t Offset = 0;   // the thumb's top relative to the control's top
  std::int32_t CenterX = 0;  // the thumb centre at the current position
  TRect Thumb;

  bool OnThumb(float X, float Y) const { return Thumb.Contains(X, Y); }
};

// A thumb on a horizontal groove, moved by dragging, by the arrow, Home and End keys,
// or to one of five marks by a click on the groove. The position is drawn at the
// fraction Position / Max of the travel whatever Min is; with Max 0 the thumb stays at
// the left end.
class TCustomATrackBar : public TWControl {
  NUVEK_CLASS(TCustomATrackBar)
 public:
  // 120 x 16 at (0, 0), a tab stop; with a windowed owner named "TrackBar<n>", n the
  // smallest number the owner owns no component of.
  explicit TCustomATrackBar(TComponent* AOwner);
  ~TCustomATrackBar() override;

  void AssignTo(TPersistent* Dest) const override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;
  // At least 2 * Border.Size + 2 * Margin + the thumb's size each way.
  void SetWidth(std::int32_t Value) override;
  void SetHeight(std::int32_t Value) override;

  TTrackBarGeometry Geometry() const;
  std::int32_t GetPercentage() const;  // 0 when Max is 0

  std::int32_t GetMax() const { return FMax; }
  void SetMax(std::int32_t Value);
  std::int32_t GetMin() const { return FMin; }
  void SetMin(std::int32_t Value);  // never below 0
  std::int32_t GetPosition() const { return FPosition; }
  void SetPosition(std::int32_t Value);
  std::int32_t GetIncrement() const { return FIncrement; }
  void SetIncrement(std::int32_t Value);  // at most Max, at least 1

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  TBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TBorder* Value) { AssignStyle(FBorder, Value); }
  // The thumb; its ControlState carries the pressed and hovered state.
  TBtBox* GetButton() const { return &FButton; }
  void SetButton(const TBtBox* Value) { AssignStyle(FButton, Value); }
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
  TFocusRect GetFocusRect() const { return FFocusRect; }
  void SetFocusRect(TFocusRect Value) { FFocusRect = Value; }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
  std::uint16_t GetMargin() const { return FMargin; }
  void SetMargin(std::uint16_t Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }

 private:
  // The published class's table reads these members in place.
  friend class TATrackBar;
  std::int64_t Inset() const;  // 2 * Border.Size + 2 * Margin

  bool FAntialiased = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TBorder FBorder;
  mutable TBtBox FButton;
  mutable TFillColor FColor;
  TFocusRect FFocusRect = fDark;
  mutable TFormatedImage FImage;
  std::int32_t FIncrement = 10;
  std::uint16_t FMargin = 1;
  std::int32_t FMax = 100;
  std::int32_t FMin = 0;
  std::int32_t FPosition = 0;
  bool FTransparent = false;
};

class TATrackBar : public TCustomATrackBar {
  NUVEK_CLASS(TATrackBar)
 public:
  explicit TATrackBar(TComponent* AOwner) : TCustomATrackBar(AOwner) {}
};

TATrackBar* ATrackBar(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name);

}  // namespace nuvek
