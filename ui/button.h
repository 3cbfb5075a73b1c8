#pragma once

#include <memory>
#include <string>

#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {

class TAControlManager;

// A push button. Pressed (csClicked) from any mouse press, or Enter / Space going down,
// until the matching release; OnClick fires when a press is released over it or when
// Enter / Space is released while it has the focus. Hovered (csMouseHover) only
// through MouseEnter / MouseLeave, which the host calls.
class TCustomAButton : public TWControl {
  NUVEK_CLASS(TCustomAButton)
 public:
  // 167 x 44 at (0, 0), a tab stop; with a windowed owner named "Button<n>" (n unused
  // below the owner's top-level window) and captioned with that name.
  explicit TCustomAButton(TComponent* AOwner);
  ~TCustomAButton() override;

  void AssignTo(TPersistent* Dest) const override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void KeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Paint() override;

  bool IsPressed() const { return GetControlState().Contains(csClicked); }
  bool IsHovered() const { return GetControlState().Contains(csMouseHover); }

  void ChangeTextHorzAlign(const std::u16string& AValue);
  void ChangeTextVertAlign(const std::u16string& AValue);

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  TActiveBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TActiveBorder* Value) { AssignStyle(FBorder, Value); }
  const std::u16string& GetCaption() const { return FCaption; }
  void SetCaption(const std::u16string& Value) { FCaption = Value; }
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
  TFillColor* GetColorHover() const { return &FColorHover; }
  void SetColorHover(const TFillColor* Value) { AssignStyle(FColorHover, Value); }
  TFillColor* GetColorPressed() const { return &FColorPressed; }
  void SetColorPressed(const TFillColor* Value) { AssignStyle(FColorPressed, Value); }
  TFocusRect GetFocusRect() const { return FFocusRect; }
  void SetFocusRect(TFocusRect Value) { FFocusRect = Value; }
  TFormatedFont* GetFont() const { return &FFont; }
  void SetFont(const TFormatedFont* Value) { AssignStyle(FFont, Value); }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
  TFormatedImage* GetImageHover() const { return &FImageHover; }
  void SetImageHover(const TFormatedImage* Value) { AssignStyle(FImageHover, Value); }
  TFormatedImage* GetImagePressed() const { return &FImagePressed; }
  void SetImagePressed(const TFormatedImage* Value) { AssignStyle(FImagePressed, Value); }
  TFormatedImage* GetImageDisabled() const { return &FImageDisabled; }
  void SetImageDisabled(const TFormatedImage* Value) { AssignStyle(FImageDisabled, Value); }
  std::uint16_t GetMargin() const { return FMargin; }
  void SetMargin(std::uint16_t Value) { FMargin = Value; }
  bool GetShadow() const { return FShadow; }
  void SetShadow(bool Value) { FShadow = Value; }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TATextAlign GetTextVertAlign() const { return FTextVertAlign; }
  void SetTextVertAlign(TATextAlign Value) { FTextVertAlign = Value; }
  TATextAlign GetTextHorzAlign() const { return FTextHorzAlign; }
  void SetTextHorzAlign(TATextAlign Value) { FTextHorzAlign = Value; }

 private:
  // The published class's table reads these members in place.
  friend class TAButton;
  bool FAntialiased = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TActiveBorder FBorder;
  std::u16string FCaption;
  mutable TFillColor FColor;
  mutable TFillColor FColorHover;
  mutable TFillColor FColorPressed;
  TFocusRect FFocusRect = fDark;
  mutable TFormatedFont FFont;
  mutable TFormatedImage FImage;
  mutable TFormatedImage FImageHover;
  mutable TFormatedImage FImagePressed;
  mutable TFormatedImage FImageDisabled;
  std::uint16_t FMargin = 2;
  bool FShadow = true;
  bool FTransparent = false;
  TATextAlign FTextVertAlign = taCenter;
  TATextAlign FTextHorzAlign = taCenter;
};

class TAButton : public TCustomAButton {
  NUVEK_CLASS(TAButton)
 public:
  explicit TAButton(TComponent* AOwner) : TCustomAButton(AOwner) {}
};

TAButton* AButton(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name);

}  // namespace nuvek
