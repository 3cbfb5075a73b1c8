#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {

class TAControlManager;

// What the check box and the radio button share: a square box at the left, vertically
// centred, then a caption; Checked changes on a click (on the release the manager
// delivers, also outside the control) and on Space, unless ReadOnly. Both are at least
// 2 * Border.Size + 2 * Margin + Box.Size wide and high; SetMargin re-applies that
// minimum, changing Border or Box does not.
class TCustomACheckControl : public TWControl {
  NUVEK_CLASS(TCustomACheckControl)
 public:
  ~TCustomACheckControl() override;

  void Click() override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;
  void SetWidth(std::int32_t Value) override;
  void SetHeight(std::int32_t Value) override;

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  TBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TBorder* Value) { AssignStyle(FBorder, Value); }
  TCkBox* GetBox() const { return &FBox; }
  void SetBox(const TCkBox* Value) { AssignStyle(FBox, Value); }
  const std::u16string& GetCaption() const { return FCaption; }
  void SetCaption(const std::u16string& Value) { FCaption = Value; }
  bool GetChecked() const { return FChecked; }
  virtual void SetChecked(bool Value) { FChecked = Value; }
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
  TFocusRect GetFocusRect() const { return FFocusRect; }
  void SetFocusRect(TFocusRect Value) { FFocusRect = Value; }
  TFormatedFont* GetFont() const { return &FFont; }
  void SetFont(const TFormatedFont* Value) { AssignStyle(FFont, Value); }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
  std::uint16_t GetMargin() const { return FMargin; }
  void SetMargin(std::uint16_t Value);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }

  // The smallest width and height the box, border and margin allow.
  std::int32_t MinimumSize() const;

 protected:
  // 160 x 44 at (0, 0), a tab stop; with a windowed owner named Prefix<n>, n the
  // smallest number the owner owns no component of, and captioned with that name.
  TCustomACheckControl(TComponent* AOwner, std::u16string_view Prefix);
  // What a click or Space does when not read-only.
  virtual void Activate() = 0;
  // The shared properties, in their published order, through Dest's writers.
  void CopyInto(TCustomACheckControl& Dest) const;

 private:
  // The published classes' tables read these members in place.
  template <class C, class Table>
  friend void PublishCheckControl(Table& t);
  bool FAntialiased = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TBorder FBorder;
  mutable TCkBox FBox;
  std::u16string FCaption;
  bool FChecked = true;
  mutable TFillColor FColor;
  TFocusRect FFocusRect = fDark;
  mutable TFormatedFont FFont;
  mutable TFormatedImage FImage;
  std::uint16_t FMargin = 2;
  bool FReadOnly = false;
  bool FTransparent = true;
};

// Toggles on every click or Space; created checked.
class TCustomACheckBox : public TCustomACheckControl {
  NUVEK_CLASS(TCustomACheckBox)
 public:
  explicit TCustomACheckBox(TComponent* AOwner);
  void AssignTo(TPersistent* Dest) const override;

 protected:
  void Activate() override;
};

class TACheckBox : public TCustomACheckBox {
  NUVEK_CLASS(TACheckBox)
 public:
  explicit TACheckBox(TComponent* AOwner) : TCustomACheckBox(AOwner) {}
};

// The published properties of both kinds, in stream order.
template <class C, class Table>
void PublishCheckControl(Table& t) {
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("Box", &C::FBox, &C::SetBox);
  t.Property("Caption", &C::FCaption, &C::SetCaption).StoredInPlace();
  t.Property("Checked", &C::FChecked, &C::SetChecked).StoredInPlace();
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("FocusRect", &C::FFocusRect, &C::SetFocusRect).StoredInPlace();
  t.Property("Font", &C::FFont, &C::SetFont);
  t.Property("Image", &C::FImage, &C::SetImage);
  t.Property("Margin", &C::FMargin, &C::SetMargin);
  t.Property("ReadOnly", &C::FReadOnly, &C::SetReadOnly).StoredInPlace();
  t.Property("Transparent", &C::FTransparent, &C::SetTransparent).StoredInPlace();
}

TACheckBox* ACheckBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name);

}  // namespace nuvek
