#include "ui/paint_controls.h"
#include "ui/list_box.h"

#include <algorithm>
#include <cstdlib>

#include "ui/control_math.h"
#include "ui/control_names.h"
#include "ui/manager.h"
#include "ui/text.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomAListBox, TWControl, nullptr)

NUVEK_DEFINE_CLASS(TAListBox, TCustomAListBox, [](auto& t) {
  using C = TAListBox;
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("DownButton", &C::FDownButton, &C::SetDownButton);
  t.Property("FocusRect", &C::FFocusRect, &C::SetFocusRect).StoredInPlace();
  t.Property("Font", &C::FFont, &C::SetFont);
  t.Property("Image", &C::FImage, &C::SetImage);
  t.Property("ItemIndex", &C::FIndex, &C::SetItemIndex);
  t.Property("LineHeight", &C::FLineHeight, &C::SetLineHeight);
  t.Property("Lines", &C::FStrings, &C::SetLines);
  t.Property("Margin", &C::FMargin, &C::SetMargin);
  t.Property("ScrollButton", &C::FScrollButton, &C::SetScrollButton);
  t.Property("Transparent", &C::FTransparent, &C::SetTransparent).StoredInPlace();
  t.Property("UpButton", &C::FUpButton, &C::SetUpButton);
})

namespace {

// The size of the list box's three push boxes.
void SizeScrollBox(TBtBox& Box) {
  Box.SetHeight(19);
  Box.SetWidth(21);
}

bool BoxPressed(const TBtBox& Box) { return Box.GetControlState().Contains(csClicked); }

}  // namespace

TCustomAListBox::TCustomAListBox(TComponent* AOwner)
    : TWControl(AOwner),
      FBorder(0xB0FFFFFF, AllEdges, 1),
      FColor(0xFF4090F0, 0xFF4090F0, 0xFF6EAAF4, 0xFF6EAAF4) {
  SizeScrollBox(FDownButton);
  SizeScrollBox(FScrollButton);
  SizeScrollBox(FUpButton);
  IncludeState(csCreating);
  if (auto* owner = AsWindow(AOwner); owner && owner != this && TakesAutomaticName(owner))
    SetName(NameUniqueInOwner(*owner, u"ListBox"));
  SetLeft(0);
  SetTop(0);
  SetWidth(391);
  SetHeight(400);
  SetTabStop(true);
  ExcludeState(csCreating);
}

TCustomAListBox::~TCustomAListBox() = default;

void TCustomAListBox::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TWControl::AssignTo(Dest);
  auto* list = dynamic_cast<TCustomAListBox*>(Dest);
  if (!list) return;
  list->SetAntialiased(FAntialiased);
  list->SetBorder(&FBorder);
  list->SetColor(&FColor);
  list->SetDownButton(&FDownButton);
  list->SetFocusRect(FFocusRect);
  list->SetFont(&FFont);
  list->SetImage(&FImage);
  list->SetItemIndex(FIndex);
  list->SetLineHeight(FLineHeight);
  list->SetLines(&FStrings);
  list->SetMargin(FMargin);
  list->SetScrollButton(&FScrollButton);
  list->SetTransparent(FTransparent);
  list->SetUpButton(&FUpButton);
}

// ---------------------------------------------------------------------------------------
// Size, items and geometry

std::int64_t TCustomAListBox::Inset() const {
  return 2 * std::int64_t{FBorder.GetSize()} + 2 * std::int64_t{FMargin};
}

void TCustomAListBox::SetWidth(std::int32_t Value) {
  const std::int64_t widest =
      std::max({FUpButton.GetWidth(), FDownButton.GetWidth(), FScrollButton.GetWidth()});
  TWControl::SetWidth(IsRestoring() ? Value : ClampToInt(std::max<std::int64_t>(Value, widest + Inset())));
}

void TCustomAListBox::SetHeight(std::int32_t Value) {
  const std::int64_t buttons = std::int64_t{FUpButton.GetHeight()} + FDownButton.GetHeight() +
                               FScrollButton.GetHeight();
  TWControl::SetHeight(IsRestoring() ? Value : ClampToInt(std::max<std::int64_t>(Value, buttons + Inset())));
}

void TCustomAListBox::SetMargin(std::uint16_t Value) {
  FMargin = Value;
  if (IsRestoring()) return;
  SetHeight(GetHeight());
  SetWidth(GetWidth());
}

// A stored index is kept even beyond the items: they are read after it, and painting and
// keys cope with any index.
void TCustomAListBox::SetItemIndex(std::int32_t Value) {
  FIndex = !IsRestoring() && Value >= ItemCount() ? ItemCount() - 1 : Value;
}

void TCustomAListBox::SetLineHeight(std::int32_t Value) { FLineHeight = Value < 0 && !IsRestoring() ? 1 : Value; }

void TCustomAListBox::AddItem(const std::u16string& AText) {
  if (!IsBlank(AText)) FStrings.Add(AText);
}

void TCustomAListBox::DeleteItem(std::int32_t AItemIndex) {
  if (AItemIndex >= 0) FStrings.Remove(AItemIndex);
}

TListBoxGeometry TCustomAListBox::Geometry() const {
  const std::int64_t s = FBorder.GetSize();
  const std::int64_t m = FMargin;
  const std::int64_t lh = LineStep();
  const std::int64_t widest =
      std::max({FUpButton.GetWidth(), FDownButton.GetWidth(), FScrollButton.GetWidth()});
  TListBoxGeometry g;
  g.X0 = ClampToInt(GetClientLeft() + s + m);
  g.Y0 = ClampToInt(GetClientTop() + s + m);
  g.Y1 = ClampToInt(std::int64_t{GetClientTop()} + GetHeight() - s - m);
  g.VisibleHeight = ClampToInt(std::int64_t{g.Y1} - g.Y0);
  g.ItemWidth = ClampToInt(GetWidth() - 2 * s - 2 * m - widest);
  g.ScrollBarX = ClampToInt(std::int64_t{g.X0} + g.ItemWidth);
  g.Rows = ClampToInt(g.VisibleHeight / lh);
  g.Content = ItemCount() * lh;
  g.MaxScroll = g.Content - g.Rows * lh;
  g.ThumbTravel = ClampToInt(std::int64_t{g.VisibleHeight} - FUpButton.GetHeight() -
                             FDownButton.GetHeight() - FScrollButton.GetHeight());
  // Not scrollable (MaxScroll 0 or less): the thumb rests at the top of its travel.
  if (g.MaxScroll > 0)
    g.ThumbOffset = Nearest(std::abs(static_cast<double>(FVirtualPos)) / static_cast<double>(g.MaxScroll) *
                            g.ThumbTravel);
  const std::int64_t sbx = g.ScrollBarX;
  g.Up = {g.ScrollBarX, g.Y0, ClampToInt(sbx + FUpButton.GetWidth()),
          ClampToInt(std::int64_t{g.Y0} + FUpButton.GetHeight())};
  g.Down = {g.ScrollBarX, ClampToInt(std::int64_t{g.Y1} - FDownButton.GetHeight()),
            ClampToInt(sbx + FDownButton.GetWidth()), g.Y1};
  const std::int64_t thumb_top = std::int64_t{g.Y0} + FUpButton.GetHeight() + g.ThumbOffset;
  g.Thumb = {g.ScrollBarX, ClampToInt(thumb_top), ClampToInt(sbx + FScrollButton.GetWidth()),
             ClampToInt(thumb_top + FScrollButton.GetHeight())};
  return g;
}

void TCustomAListBox::ScrollTo(std::int64_t Value) { FVirtualPos = ClampToInt(Value); }

// ---------------------------------------------------------------------------------------
// Keys

void TCustomAListBox::ScrollSelectionToTop() {
  const std::int64_t top = std::int64_t{FIndex} * LineStep();
  if (top < std::abs(std::int64_t{FVirtualPos})) ScrollTo(-top);
}

void TCustomAListBox::ScrollSelectionToBottom(const TListBoxGeometry& G) {
  const std::int64_t lh = LineStep();
  if (G.Rows * lh - FVirtualPos < (std::int64_t{FIndex} + 1) * lh)
    ScrollTo(lh * (G.Rows - std::int64_t{FIndex} - 1));
}

void TCustomAListBox::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  const int count = ItemCount();
  if (count > 0) {
    const TListBoxGeometry g = Geometry();
    const bool can_go_up = FIndex > 0;
    const bool can_go_down = FIndex < count - 1;
    switch (Key) {
      case vk::Up:
        if (can_go_up) SetItemIndex(FIndex - 1), ScrollSelectionToTop();
        break;
      case vk::Prior:
        if (can_go_up) SetItemIndex(std::max(FIndex - g.Rows, 0)), ScrollSelectionToTop();
        break;
      case vk::Home:
        if (can_go_up) SetItemIndex(0), ScrollSelectionToTop();
        break;
      case vk::Down:
        if (can_go_down) SetItemIndex(FIndex + 1), ScrollSelectionToBottom(g);
        break;
      case vk::Next:
        if (can_go_down)
          SetItemIndex(ClampToInt(std::int64_t{FIndex} + g.Rows)), ScrollSelectionToBottom(g);
        break;
      case vk::End:
        if (can_go_down) SetItemIndex(count - 1), ScrollSelectionToBottom(g);
        break;
      default: break;
    }
  }
  TWControl::KeyDown(Key, KeyChar, Shift);
}

// ---------------------------------------------------------------------------------------
// Mouse and wheel

void TCustomAListBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  const TListBoxGeometry g = Geometry();
  if (g.InItemArea(X, Y))
    SetItemIndex(ClampToInt(TruncToInt(double{Y} - g.Y0 - FVirtualPos) / LineStep()));
  if (g.Up.Contains(X, Y)) FUpButton.SetControlStateFlag(csClicked, true);
  if (g.Down.Contains(X, Y)) FDownButton.SetControlStateFlag(csClicked, true);
  if (g.Thumb.Contains(X, Y)) FScrollButton.SetControlStateFlag(csClicked, true);
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAListBox::MouseMove(TShiftState Shift, float X, float Y) {
  TListBoxGeometry g = Geometry();
  FUpButton.SetControlStateFlag(csMouseHover, g.Up.Contains(X, Y));
  FDownButton.SetControlStateFlag(csMouseHover, g.Down.Contains(X, Y));
  if (BoxPressed(FScrollButton) && g.MaxScroll > 0) {
    // The pointer places the thumb's centre.
    const double centre = static_cast<double>(g.Y0) + FUpButton.GetHeight() + FScrollButton.GetHeight() / 2;
    std::int64_t vp;
    if (g.ThumbTravel > 0)
      vp = -std::int64_t{Nearest(static_cast<double>(g.MaxScroll) * (Y - centre) / g.ThumbTravel)};
    else
      vp = Y > centre ? -g.MaxScroll : 0;  // no travel: either end
    if (vp > 0) vp = 0;
    if (g.MaxScroll < -vp) vp = -g.MaxScroll;
    ScrollTo(vp);
    g = Geometry();
  }
  FScrollButton.SetControlStateFlag(csMouseHover, g.Thumb.Contains(X, Y));
  TWControl::MouseMove(Shift, X, Y);
}

void TCustomAListBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  const TListBoxGeometry g = Geometry();
  const std::int64_t lh = LineStep();
  if (BoxPressed(FUpButton)) {
    if (FVirtualPos < 0) ScrollTo(std::min<std::int64_t>(FVirtualPos + lh, 0));
    FUpButton.SetControlStateFlag(csClicked, false);
  }
  if (BoxPressed(FDownButton)) {
    if (g.Content + FVirtualPos - g.Rows * lh > 0) {
      std::int64_t vp = FVirtualPos - lh;
      if (g.MaxScroll < -vp) vp = -g.MaxScroll;
      ScrollTo(vp);
    }
    FDownButton.SetControlStateFlag(csClicked, false);
  }
  FScrollButton.SetControlStateFlag(csClicked, false);
  TWControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomAListBox::DoMouseWheelDown(TShiftState, int) {
  const TListBoxGeometry g = Geometry();
  if (g.Content + FVirtualPos >= g.VisibleHeight) ScrollTo(std::int64_t{FVirtualPos} - LineStep());
  return true;
}

bool TCustomAListBox::DoMouseWheelUp(TShiftState, int) {
  if (FVirtualPos < 0) ScrollTo(std::min<std::int64_t>(std::int64_t{FVirtualPos} + LineStep(), 0));
  return true;
}

void TCustomAListBox::Paint() { PaintListBox(*this); }

TAListBox* AListBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TAListBox>(Parent, Name);
}

}  // namespace nuvek
