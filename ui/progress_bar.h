#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/style_values.h"

namespace nuvek {

class TAControlManager;

// A position between Min and Max drawn as the fraction Position / Max of the width,
// with an optional text. A plain control; a left-button drag can move its form.
class TCustomAProgressBar : public TAControl {
  NUVEK_CLASS(TCustomAProgressBar)
 public:
  // 729 x 56 at (0, 0); with a windowed owner named "ProgressBar<n>", n the smallest
  // number the owner owns no component of.
  explicit TCustomAProgressBar(TComponent* AOwner);
  ~TCustomAProgressBar() override;

  void AssignTo(TPersistent* Dest) const override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;

  // Position / Max in percent, rounded; 0 when Max is 0.
  std::int32_t GetPercentage() const;
  // Position / Max, 0 when Max is 0 (an empty bar).
  double Fraction() const;
  void ChangeDisplay(const std::u16string& AValue);

  // The three limits compare unsigned; Max never drops below Min, Min never rises above
  // Max, and Position is kept between them.
  std::uint32_t GetMax() const { return FMax; }
  void SetMax(std::uint32_t Value);
  std::uint32_t GetMin() const { return FMin; }
  void SetMin(std::uint32_t Value);
  std::uint32_t GetPosition() const { return FPosition; }
  void SetPosition(std::uint32_t Value);

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  TBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TBorder* Value) { AssignStyle(FBorder, Value); }
  bool GetCanMoveHandle() const { return FCanMoveHandle; }
  void SetCanMoveHandle(bool Value) { FCanMoveHandle = Value; }
  const std::u16string& GetCaption() const { return FCaption; }
  void SetCaption(const std::u16string& Value) { FCaption = Value; }
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
  TProgressDisplay GetDisplay() const { return FDisplay; }
  void SetDisplay(TProgressDisplay Value) { FDisplay = Value; }
  TFormatedFont* GetFont() const { return &FFont; }
  void SetFont(const TFormatedFont* Value) { AssignStyle(FFont, Value); }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
  TFormatedImage* GetImagePosition() const { return &FImagePosition; }
  void SetImagePosition(const TFormatedImage* Value) { AssignStyle(FImagePosition, Value); }
  std::uint16_t GetMargin() const { return FMargin; }
  void SetMargin(std::uint16_t Value) { FMargin = Value; }
  TFillColor* GetProgressColor() const { return &FProgressColor; }
  void SetProgressColor(const TFillColor* Value) { AssignStyle(FProgressColor, Value); }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }

 private:
  // The published class's table reads these members in place.
  friend class TAProgressBar;
  static THandleDrag FDrag;

  bool FAntialiased = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TBorder FBorder;
  bool FCanMoveHandle = true;
  std::u16string FCaption;
  mutable TFillColor FColor;
  TProgressDisplay FDisplay = pdPercentage;
  mutable TFormatedFont FFont;
  mutable TFormatedImage FImage;
  mutable TFormatedImage FImagePosition;
  std::uint16_t FMargin = 1;
  std::uint32_t FMax = 100;
  std::uint32_t FMin = 0;
  std::uint32_t FPosition = 0;
  mutable TFillColor FProgressColor;
  bool FTransparent = false;
};

class TAProgressBar : public TCustomAProgressBar {
  NUVEK_CLASS(TAProgressBar)
 public:
  explicit TAProgressBar(TComponent* AOwner) : TCustomAProgressBar(AOwner) {}
};

TAProgressBar* AProgressBar(const TAControlManager& Manager, std::u16string_view Parent,
                            std::u16string_view Name);

}  // namespace nuvek
