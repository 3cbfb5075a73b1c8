#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/wrap.h"
#include "render/color.h"
#include "ui/component.h"
#include "ui/input_types.h"
#include "ui/style_enums.h"

namespace nuvek {

// Small value objects describing the look of controls. Each is owned by one control
// (or another style value), created in the owner's constructor and never replaced:
// owners' writers copy into the existing object with Assign and ignore null. Assign
// works only between objects of the same class ("Cannot assign a %s to a %s").
// Style values inside style values are plain members (one allocation per owner, not
// one per part); they are mutable because the getters hand out writable pointers from
// const owners, as the property table expects.

class TBorder : public TPersistent {
  NUVEK_CLASS(TBorder)
 public:
  TBorder() = default;
  TBorder(TIntColor AColor, TEdges AEdges, TConstraintSize ASize);
  void AssignTo(TPersistent* Dest) const override;

  TIntColor GetColor() const { return FColor; }
  void SetColor(TIntColor Value) { FColor = Value; }
  TEdges GetEdges() const { return FEdges; }
  void SetEdges(TEdges Value) { FEdges = Value; }
  TConstraintSize GetSize() const { return FSize; }  // 0: no border
  void SetSize(TConstraintSize Value) { FSize = Value; }

 private:
  TIntColor FColor = 0xFF000000;
  TEdges FEdges = AllEdges;
  TConstraintSize FSize = 1;
};

// A border with a colour per state. Not a TBorder: the two do not assign to each other.
class TActiveBorder : public TPersistent {
  NUVEK_CLASS(TActiveBorder)
 public:
  TActiveBorder() = default;
  void AssignTo(TPersistent* Dest) const override;

  TIntColor GetColor() const { return FColor; }
  void SetColor(TIntColor Value) { FColor = Value; }
  TIntColor GetColorHover() const { return FColorHover; }
  void SetColorHover(TIntColor Value) { FColorHover = Value; }
  TIntColor GetColorPressed() const { return FColorPressed; }
  void SetColorPressed(TIntColor Value) { FColorPressed = Value; }
  TEdges GetEdges() const { return FEdges; }
  void SetEdges(TEdges Value) { FEdges = Value; }
  TConstraintSize GetSize() const { return FSize; }
  void SetSize(TConstraintSize Value) { FSize = Value; }

 private:
  TIntColor FColor = 0xFF000000;
  TIntColor FColorHover = 0xFF000000;
  TIntColor FColorPressed = 0xFF000000;
  TEdges FEdges = AllEdges;
  TConstraintSize FSize = 1;
};

// The four corner colours of a gradient fill.
class TFillColor : public TPersistent {
  NUVEK_CLASS(TFillColor)
 public:
  TFillColor() = default;
  TFillColor(TIntColor ATopLeft, TIntColor ATopRight, TIntColor ABottomRight, TIntColor ABottomLeft);
  void AssignTo(TPersistent* Dest) const override;
  void SetFillColor(TIntColor ATopLeft, TIntColor ATopRight, TIntColor ABottomRight,
                    TIntColor ABottomLeft);

  TIntColor GetTopLeft() const { return fa; }
  void SetTopLeft(TIntColor Value) { fa = Value; }
  TIntColor GetTopRight() const { return fb; }
  void SetTopRight(TIntColor Value) { fb = Value; }
  TIntColor GetBottomRight() const { return fc; }
  void SetBottomRight(TIntColor Value) { fc = Value; }
  TIntColor GetBottomLeft() const { return fd; }
  void SetBottomLeft(TIntColor Value) { fd = Value; }

 private:
  TIntColor fa = 0xFFFFFFFF;
  TIntColor fb = 0xFFFFFFFF;
  TIntColor fc = 0xFFFFFFFF;
  TIntColor fd = 0xFFFFFFFF;
};

// The two colours of text: top and bottom of a vertical gradient.
class TTextColor : public TPersistent {
  NUVEK_CLASS(TTextColor)
 public:
  TTextColor() = default;
  TTextColor(TIntColor ATop, TIntColor ABottom) : fa(ATop), fb(ABottom) {}
  void AssignTo(TPersistent* Dest) const override;
  void SetColor(TIntColor ATop, TIntColor ABottom) {
    fa = ATop;
    fb = ABottom;
  }

  TIntColor GetTop() const { return fa; }
  void SetTop(TIntColor Value) { fa = Value; }
  TIntColor GetBottom() const { return fb; }
  void SetBottom(TIntColor Value) { fb = Value; }

 private:
  TIntColor fa = 0xFFFFFFFF;
  TIntColor fb = 0xFFEEEEEE;
};

// A font description. Controls look fonts up by Name and Size only; Style and
// ParagraphLine are kept, copied and streamed.
class TFormatedFont : public TPersistent {
  NUVEK_CLASS(TFormatedFont)
 public:
  TFormatedFont();
  ~TFormatedFont() override;
  void AssignTo(TPersistent* Dest) const override;
  // A new font with the same values; the caller owns it.
  std::unique_ptr<TFormatedFont> Clone() const;

  // Empty text clears the style; otherwise each style whose name occurs in AValue
  // (exact case) is toggled.
  void ChangeStyle(const std::u16string& AValue);
  // Names of the present styles joined by ",", for example "fsBold,fsItalic".
  std::u16string StyleToString() const;

  const std::u16string& GetName() const { return FName; }
  void SetName(const std::u16string& Value) { FName = Value; }
  std::uint16_t GetSize() const { return FSize; }
  void SetSize(std::uint16_t Value) { FSize = Value; }
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }
  bool GetParagraphLine() const { return FPLine; }
  void SetParagraphLine(bool Value) { FPLine = Value; }
  TTextColor* GetColor() const { return &FColor; }
  void SetColor(const TTextColor* Value);
  TTextColor* GetColorHover() const { return &FColorHover; }
  void SetColorHover(const TTextColor* Value);
  TTextColor* GetColorPressed() const { return &FColorPressed; }
  void SetColorPressed(const TTextColor* Value);
  TTextColor* GetSelectionColor() const { return &FSelectionColor; }
  void SetSelectionColor(const TTextColor* Value);

 private:
  mutable TTextColor FColor;
  mutable TTextColor FColorHover;
  mutable TTextColor FColorPressed;
  mutable TTextColor FSelectionColor;
  std::u16string FName = u"simsun";
  bool FPLine = true;
  std::uint16_t FSize = 14;
  TFontStyles FStyle;
};

// A rectangle of an atlas image, by image name. An empty name means no image.
class TFormatedImage : public TPersistent {
  NUVEK_CLASS(TFormatedImage)
 public:
  TFormatedImage() = default;
  void AssignTo(TPersistent* Dest) const override;

  // "name(left,top,right,bottom)"; empty when the name is blank.
  std::u16string Formatting() const;
  // Sets the reference from its text form; never fails (bad numbers become 0).
  void ParseFrom(const std::u16string& AValue);
  TRect Rect() const { return {FLeft, FTop, FRight, FBottom}; }

  const std::u16string& GetImage() const { return FImage; }
  void SetImage(const std::u16string& Value) { FImage = Value; }
  std::int32_t GetBottom() const { return FBottom; }
  void SetBottom(std::int32_t Value) { FBottom = Value; }
  std::int32_t GetLeft() const { return FLeft; }
  void SetLeft(std::int32_t Value) { FLeft = Value; }
  std::int32_t GetRight() const { return FRight; }
  void SetRight(std::int32_t Value) { FRight = Value; }
  std::int32_t GetTop() const { return FTop; }
  void SetTop(std::int32_t Value) { FTop = Value; }
  // Differences wrap instead of overflowing on extreme numbers read from a file.
  std::int32_t GetWidth() const { return WrapSub(FRight, FLeft); }
  std::int32_t GetHeight() const { return WrapSub(FBottom, FTop); }

 private:
  std::u16string FImage;
  std::int32_t FBottom = 0;
  std::int32_t FLeft = 0;
  std::int32_t FRight = 0;
  std::int32_t FTop = 0;
};

// The look of a small push box (scroll buttons, track-bar thumb). Drawn pressed when
// its state has csClicked, else hovered with csMouseHover, else normal.
class TBtBox : public TPersistent {
  NUVEK_CLASS(TBtBox)
 public:
  TBtBox();
  ~TBtBox() override;
  void AssignTo(TPersistent* Dest) const override;  // everything but ControlState

  TActiveBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TActiveBorder* Value);
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value);
  TFillColor* GetColorHover() const { return &FColorHover; }
  void SetColorHover(const TFillColor* Value);
  TFillColor* GetColorPressed() const { return &FColorPressed; }
  void SetColorPressed(const TFillColor* Value);
  TControlState GetControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  void SetControlStateFlag(TControlStateFlag Flag, bool On) {
    if (On) FControlState.Include(Flag);
    else FControlState.Exclude(Flag);
  }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value);
  TFormatedImage* GetImageHover() const { return &FImageHover; }
  void SetImageHover(const TFormatedImage* Value);
  TFormatedImage* GetImagePressed() const { return &FImagePressed; }
  void SetImagePressed(const TFormatedImage* Value);
  TConstraintSize GetHeight() const { return FHeight; }
  void SetHeight(TConstraintSize Value) { FHeight = Value; }
  TConstraintSize GetWidth() const { return FWidth; }
  void SetWidth(TConstraintSize Value) { FWidth = Value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }

 private:
  mutable TActiveBorder FBorder;
  mutable TFillColor FColor;
  mutable TFillColor FColorHover;
  mutable TFillColor FColorPressed;
  TControlState FControlState;
  bool FEnabled = true;
  mutable TFormatedImage FImage;
  mutable TFormatedImage FImageHover;
  mutable TFormatedImage FImagePressed;
  TConstraintSize FHeight = 12;
  TConstraintSize FWidth = 12;
  bool FVisible = true;
};

// The square of a check box or radio button.
class TCkBox : public TPersistent {
  NUVEK_CLASS(TCkBox)
 public:
  TCkBox();
  ~TCkBox() override;
  void AssignTo(TPersistent* Dest) const override;

  TBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TBorder* Value);
  TIntColor GetCheckedColor() const { return FCheckedColor; }
  void SetCheckedColor(TIntColor Value) { FCheckedColor = Value; }
  TFormatedImage* GetCheckedImage() const { return &FCheckedImage; }
  void SetCheckedImage(const TFormatedImage* Value);
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value);
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value);
  std::uint16_t GetSize() const { return FSize; }
  void SetSize(std::uint16_t Value) { FSize = Value; }

 private:
  mutable TBorder FBorder;
  TIntColor FCheckedColor = 0xB0FFFFFF;
  mutable TFormatedImage FCheckedImage;
  mutable TFillColor FColor;
  mutable TFormatedImage FImage;
  std::uint16_t FSize = 40;
};

// Copies Source into the owned Target with Assign; a null Source changes nothing.
// The writers of every style-value property use it.
inline void AssignStyle(TPersistent& Target, const TPersistent* Source) {
  if (Source) Target.Assign(Source);
}

}  // namespace nuvek
