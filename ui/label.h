#pragma once

#include <memory>
#include <string>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/style_values.h"

namespace nuvek {

class TAControlManager;

// One caption in a FreeType font over an optional background and border. A plain
// control: a click hands the focus to the windowed control named by FocusControl, and
// a left-button drag can move the label's form. The caption is always one line.
class TCustomALabel : public TAControl {
  NUVEK_CLASS(TCustomALabel)
 public:
  // 128 x 40 at (0, 0); with a windowed owner named "Label<n>" (n unused by any control
  // below the owner's top-level window) and captioned with that name.
  explicit TCustomALabel(TComponent* AOwner);
  ~TCustomALabel() override;

  // The plain copy, then the label properties through Dest's writers. Labels and
  // memos copy into each other.
  void AssignTo(TPersistent* Dest) const override;
  void Click() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void Paint() override;

  void ChangeTextHorzAlign(const std::u16string& AValue);
  void ChangeTextVertAlign(const std::u16string& AValue);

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
  const std::u16string& GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(const std::u16string& Value) { FFocusControl = Value; }
  TFormatedFont* GetFont() const { return &FFont; }
  void SetFont(const TFormatedFont* Value) { AssignStyle(FFont, Value); }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
  std::uint16_t GetMargin() const { return FMargin; }
  void SetMargin(std::uint16_t Value) { FMargin = Value; }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { FWordWrap = Value; }
  TATextAlign GetTextHorzAlign() const { return FTextHorzAlign; }
  void SetTextHorzAlign(TATextAlign Value) { FTextHorzAlign = Value; }
  TATextAlign GetTextVertAlign() const { return FTextVertAlign; }
  void SetTextVertAlign(TATextAlign Value) { FTextVertAlign = Value; }

 private:
  // The published classes' tables read these members in place.
  friend class TALabel;
  template <class C, class Table>
  friend void PublishLabelBody(Table& t);
  static THandleDrag FDrag;

  bool FAntialiased = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TBorder FBorder;
  bool FCanMoveHandle = true;
  std::u16string FCaption;
  mutable TFillColor FColor;
  std::u16string FFocusControl;
  mutable TFormatedFont FFont;
  mutable TFormatedImage FImage;
  std::uint16_t FMargin = 2;
  bool FTransparent = true;
  bool FWordWrap = false;
  TATextAlign FTextHorzAlign = taLeading;
  TATextAlign FTextVertAlign = taCenter;
};

class TALabel : public TCustomALabel {
  NUVEK_CLASS(TALabel)
 public:
  explicit TALabel(TComponent* AOwner) : TCustomALabel(AOwner) {}
};

// A label that does not publish its alignment (it keeps what the constructor or a copy
// set).
class TAMemo : public TCustomALabel {
  NUVEK_CLASS(TAMemo)
 public:
  explicit TAMemo(TComponent* AOwner) : TCustomALabel(AOwner) {}
};

// The label named Name inside the form named Parent, or null.
TALabel* ALabel(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name);

}  // namespace nuvek
