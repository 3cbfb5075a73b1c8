#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/string_list.h"
#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {

class TAControlManager;

// The list box's layout, shared by painting and the input handlers. Coordinates are
// absolute pixels; rectangles exclude their right and bottom edges. A line height of 0
// counts as 1 wherever it divides.
struct TListBoxGeometry {
  std::int32_t X0 = 0, Y0 = 0;   // top-left of the item area
  std::int32_t Y1 = 0;           // bottom of the item and scroll-bar areas
  std::int32_t VisibleHeight = 0;
  std::int32_t ItemWidth = 0;
  std::int32_t ScrollBarX = 0;   // left edge of the scroll bar
  std::int32_t Rows = 0;         // whole lines that fit
  std::int64_t Content = 0;      // number of items * line height
  std::int64_t MaxScroll = 0;    // Content - Rows * line height
  std::int32_t ThumbTravel = 0;
  std::int32_t ThumbOffset = 0;  // at the top of its travel while not scrolled
  TRect Up, Down, Thumb;

  bool InItemArea(float X, float Y) const { return TRect{X0, Y0, X0 + ItemWidth, Y1}.Contains(X, Y); }
};

// One-line items with one selection and a vertical scroll bar of three push boxes (up,
// down and a draggable thumb). The list scrolls by whole pixels: VirtualPos is 0 or
// negative, the content row at the top of the item area being -VirtualPos.
class TCustomAListBox : public TWControl {
  NUVEK_CLASS(TCustomAListBox)
 public:
  // 391 x 400 at (0, 0), a tab stop; with a windowed owner named "ListBox<n>", n the
  // smallest number the owner owns no component of.
  explicit TCustomAListBox(TComponent* AOwner);
  ~TCustomAListBox() override;

  void AssignTo(TPersistent* Dest) const override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  bool DoMouseWheelDown(TShiftState Shift, int WheelDelta) override;
  bool DoMouseWheelUp(TShiftState Shift, int WheelDelta) override;
  void Paint() override;
  // Room for the three buttons, the margin and the border at least.
  void SetWidth(std::int32_t Value) override;
  void SetHeight(std::int32_t Value) override;

  TListBoxGeometry Geometry() const;

  // Adds a text that is not blank (untrimmed; an existing item is not added twice).
  void AddItem(const std::u16string& AText);
  // Removes that item; ItemIndex is not adjusted.
  void DeleteItem(std::int32_t AItemIndex);
  int ItemCount() const { return FStrings.Count(); }

  std::int32_t GetItemIndex() const { return FIndex; }
  void SetItemIndex(std::int32_t Value);  // lowered to the last item, except while read
  std::int32_t GetLineHeight() const { return FLineHeight; }
  void SetLineHeight(std::int32_t Value);  // negative becomes 1
  std::int32_t GetVirtualPos() const { return FVirtualPos; }
  void SetVirtualPos(std::int32_t Value) { FVirtualPos = Value; }

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  TBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TBorder* Value) { AssignStyle(FBorder, Value); }
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
  TBtBox* GetDownButton() const { return &FDownButton; }
  void SetDownButton(const TBtBox* Value) { AssignStyle(FDownButton, Value); }
  TFocusRect GetFocusRect() const { return FFocusRect; }
  void SetFocusRect(TFocusRect Value) { FFocusRect = Value; }
  TFormatedFont* GetFont() const { return &FFont; }
  void SetFont(const TFormatedFont* Value) { AssignStyle(FFont, Value); }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
  TAStringList* GetLines() const { return &FStrings; }
  void SetLines(const TAStringList* Value) { AssignStyle(FStrings, Value); }
  std::uint16_t GetMargin() const { return FMargin; }
  void SetMargin(std::uint16_t Value);
  TBtBox* GetScrollButton() const { return &FScrollButton; }
  void SetScrollButton(const TBtBox* Value) { AssignStyle(FScrollButton, Value); }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TBtBox* GetUpButton() const { return &FUpButton; }
  void SetUpButton(const TBtBox* Value) { AssignStyle(FUpButton, Value); }

 private:
  // The published class's table reads these members in place.
  friend class TAListBox;
  std::int64_t LineStep() const { return FLineHeight > 0 ? FLineHeight : 1; }
  std::int64_t Inset() const;  // 2 * Border.Size + 2 * Margin
  void ScrollTo(std::int64_t Value) ;
  void ScrollSelectionToTop();
  void ScrollSelectionToBottom(const TListBoxGeometry& G);

  bool FAntialiased = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TBorder FBorder;
  mutable TFillColor FColor;
  mutable TBtBox FDownButton;
  TFocusRect FFocusRect = fDark;
  mutable TFormatedFont FFont;
  mutable TFormatedImage FImage;
  std::int32_t FIndex = -1;
  std::int32_t FLineHeight = 19;
  std::uint16_t FMargin = 1;
  mutable TBtBox FScrollButton;
  mutable TAStringList FStrings;
  bool FTransparent = false;
  mutable TBtBox FUpButton;
  std::int32_t FVirtualPos = 0;
};

class TAListBox : public TCustomAListBox {
  NUVEK_CLASS(TAListBox)
 public:
  explicit TAListBox(TComponent* AOwner) : TCustomAListBox(AOwner) {}
};

TAListBox* AListBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name);

}  // namespace nuvek
