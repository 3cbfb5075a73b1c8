#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {

class TAControlManager;

// Positions count UTF-16 code units from 0 (before the first) to the text length.
// StartPos is the anchor, EndPos the moving end that carries the caret.
struct TSelection {
  std::int32_t StartPos = 0;
  std::int32_t EndPos = 0;
  std::int32_t Lo() const { return StartPos < EndPos ? StartPos : EndPos; }
  std::int32_t Hi() const { return StartPos < EndPos ? EndPos : StartPos; }
  bool operator==(const TSelection&) const = default;
};

// The caret blink shared by every edit box: a phase 0..3 that advances every 300 ms
// when read; the caret shows in phases 0 and 1.
class TCaretBlink {
 public:
  using TTickSource = std::function<std::uint32_t()>;

  // Reading the phase is what advances it (so it moves only while a box is painted).
  static int ReadPhase();
  static bool CaretVisible() { return ReadPhase() <= 1; }
  static void Reset();       // phase 0, the caret shows at once
  static void Restart();     // phase 0 and the step time is now
  // The millisecond tick (the host's tick count by default); tests substitute a clock.
  static void SetTickSource(TTickSource Source);
};

// A one-line text input with a selection and a blinking caret, edited with the keys
// the manager delivers to the focused control. Every edit goes through SetText and is
// reported by Change; setting Text from outside does neither and keeps the selection,
// which may then lie beyond the text: every operation treats such a position as the
// text length.
class TCustomAEditBox : public TWControl {
  NUVEK_CLASS(TCustomAEditBox)
 public:
  // 160 x 40 at (0, 0), a tab stop; with a windowed owner named "EditBox<n>", n the
  // smallest number the owner owns no component of.
  explicit TCustomAEditBox(TComponent* AOwner);
  ~TCustomAEditBox() override;

  void AssignTo(TPersistent* Dest) const override;  // not the selection, not OnChange
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void Paint() override;
  virtual void Change();  // fires OnChange

  // Cut to MaxLength when it is positive; no Change, the selection is kept.
  void SetText(const std::u16string& Value);
  const std::u16string& GetText() const { return FText; }
  std::int32_t GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(std::int32_t Value);

  void Clear();           // empty text, then Change; the selection is kept
  void ClearSelection();  // both positions 0
  void SelectAll();       // only when enabled
  std::int32_t GetSelStart() const;
  std::int32_t GetSelLength() const;
  std::u16string GetSelText() const;
  // The library has no clipboard: copying does nothing and pasting inserts nothing. A
  // host with a clipboard wraps these. Cut and paste ignore ReadOnly.
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  const TSelection& GetSelection() const { return FSelection; }
  void SetSelection(TSelection Value) { FSelection = Value; }
  // The horizontal scroll (0 or negative) that the last painting left; the pointer
  // mapping uses it.
  std::int32_t GetVirtualPosition() const { return FVirtualPosition; }
  void SetVirtualPosition(std::int32_t Value) { FVirtualPosition = Value; }
  // The text position under an absolute X, measured with the box's font. Null without
  // font metrics; the press then keeps the caret where it was.
  virtual std::optional<std::int32_t> PositionAtPointer(float X) const;

  void ChangeTextHorzAlign(const std::u16string& AValue);
  void ChangeTextVertAlign(const std::u16string& AValue);

  bool GetAntialiased() const { return FAntialiased; }
  void SetAntialiased(bool Value) { FAntialiased = Value; }
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  TBorder* GetBorder() const { return &FBorder; }
  void SetBorder(const TBorder* Value) { AssignStyle(FBorder, Value); }
  TFillColor* GetColor() const { return &FColor; }
  void SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
  TFocusRect GetFocusRect() const { return FFocusRect; }
  void SetFocusRect(TFocusRect Value) { FFocusRect = Value; }
  TFormatedFont* GetFont() const { return &FFont; }
  void SetFont(const TFormatedFont* Value) { AssignStyle(FFont, Value); }
  TFormatedImage* GetImage() const { return &FImage; }
  void SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
  std::uint16_t GetMargin() const { return FMargin; }
  void SetMargin(std::uint16_t Value) { FMargin = Value; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  TATextAlign GetTextHorzAlign() const { return FTextHorzAlign; }
  void SetTextHorzAlign(TATextAlign Value) { FTextHorzAlign = Value; }
  TATextAlign GetTextVertAlign() const { return FTextVertAlign; }
  void SetTextVertAlign(TATextAlign Value) { FTextVertAlign = Value; }

  TNotifyEvent OnChange;

 private:
  // The published class's table reads these members in place.
  friend class TAEditBox;
  std::int32_t Length() const { return static_cast<std::int32_t>(FText.size()); }
  // Pulls positions beyond the text (left by an outside change) back to its end.
  void LimitSelection();
  // Puts Insert in place of the selection, then commits the edit.
  void ReplaceSelection(const std::u16string& Insert, std::int32_t Caret);
  // Takes an edited text (SetText), reports the change and leaves the caret at Caret,
  // kept within the text.
  void CommitEdit(const std::u16string& Text, std::int32_t Caret);

  bool FAntialiased = true;
  bool FAutoSelect = true;
  // Style values are members: the getters hand out writable pointers, hence mutable.
  mutable TBorder FBorder;
  mutable TFillColor FColor;
  TFocusRect FFocusRect = fDark;
  mutable TFormatedFont FFont;
  mutable TFormatedImage FImage;
  std::uint16_t FMargin = 2;
  std::int32_t FMaxLength = 0;  // 0 or less: no limit
  bool FReadOnly = false;
  TSelection FSelection;
  std::u16string FText;
  std::int32_t FVirtualPosition = 0;
  TATextAlign FTextHorzAlign = taLeading;
  TATextAlign FTextVertAlign = taCenter;
};

class TAEditBox : public TCustomAEditBox {
  NUVEK_CLASS(TAEditBox)
 public:
  explicit TAEditBox(TComponent* AOwner) : TCustomAEditBox(AOwner) {}
};

TAEditBox* AEditBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name);

}  // namespace nuvek
