#include "ui/paint_controls.h"
#include "ui/edit_box.h"

#include <algorithm>
#include <chrono>

#include "ui/control_names.h"
#include "ui/enum_text.h"
#include "ui/manager.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomAEditBox, TWControl, nullptr)

NUVEK_DEFINE_CLASS(TAEditBox, TCustomAEditBox, [](auto& t) {
  using C = TAEditBox;
  t.Property("Antialiased", &C::FAntialiased, &C::SetAntialiased).StoredInPlace();
  t.Property("AutoSelect", &C::FAutoSelect, &C::SetAutoSelect).StoredInPlace();
  t.Property("Border", &C::FBorder, &C::SetBorder);
  t.Property("Color", &C::FColor, &C::SetColor);
  t.Property("FocusRect", &C::FFocusRect, &C::SetFocusRect).StoredInPlace();
  t.Property("Font", &C::FFont, &C::SetFont);
  t.Property("Image", &C::FImage, &C::SetImage);
  t.Property("Margin", &C::FMargin, &C::SetMargin).StoredInPlace();
  t.Property("MaxLength", &C::FMaxLength, &C::SetMaxLength);
  t.Property("ReadOnly", &C::FReadOnly, &C::SetReadOnly).StoredInPlace();
  t.Property("Text", &C::FText, &C::SetText);
  t.Property("TextHorzAlign", &C::FTextHorzAlign, &C::SetTextHorzAlign).StoredInPlace();
  t.Property("TextVertAlign", &C::FTextVertAlign, &C::SetTextVertAlign).StoredInPlace();
})

// ---------------------------------------------------------------------------------------
// Caret blink

namespace {

std::uint32_t HostTickCount() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct TBlinkState {
  TCaretBlink::TTickSource Tick = HostTickCount;
  int Phase = 0;
  std::uint32_t StepTime = HostTickCount();
};

TBlinkState& Blink() {
  static TBlinkState state;
  return state;
}

}  // namespace

int TCaretBlink::ReadPhase() {
  TBlinkState& b = Blink();
  std::uint32_t now = b.Tick();
  if (now < b.StepTime) b.StepTime = now;  // the counter wrapped
  if (now - b.StepTime >= 300) {
    b.StepTime = now;
    if (++b.Phase >= 4) b.Phase = 0;
  }
  return b.Phase;
}

void TCaretBlink::Reset() { Blink().Phase = 0; }

void TCaretBlink::Restart() {
  Blink().Phase = 0;
  Blink().StepTime = Blink().Tick();
}

void TCaretBlink::SetTickSource(TTickSource Source) {
  Blink().Tick = Source ? std::move(Source) : TTickSource(HostTickCount);
  Blink().StepTime = Blink().Tick();
}

// ---------------------------------------------------------------------------------------
// Edit box

TCustomAEditBox::TCustomAEditBox(TComponent* AOwner)
    : TWControl(AOwner),
      FBorder(0xB0FFFFFF, AllEdges, 1),
      FColor(0xFF4090F0, 0xFF4090F0, 0xFF6EAAF4, 0xFF6EAAF4) {
  IncludeState(csCreating);
  if (auto* owner = AsWindow(AOwner); owner && owner != this && TakesAutomaticName(owner))
    SetName(NameUniqueInOwner(*owner, u"EditBox"));
  SetLeft(0);
  SetTop(0);
  SetWidth(160);
  SetHeight(40);
  SetTabStop(true);
  TCaretBlink::Restart();
  ExcludeState(csCreating);
}

TCustomAEditBox::~TCustomAEditBox() = default;

void TCustomAEditBox::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TWControl::AssignTo(Dest);
  auto* box = dynamic_cast<TCustomAEditBox*>(Dest);
  if (!box) return;
  box->SetAntialiased(FAntialiased);
  box->SetAutoSelect(FAutoSelect);
  box->SetBorder(&FBorder);
  box->SetColor(&FColor);
  box->SetFocusRect(FFocusRect);
  box->SetFont(&FFont);
  box->SetImage(&FImage);
  // Copied as well, so a copied box (the preview's) keeps its designed text inset.
  box->SetMargin(FMargin);
  box->SetMaxLength(FMaxLength);
  box->SetReadOnly(FReadOnly);
  box->SetText(FText);
  box->SetTextHorzAlign(FTextHorzAlign);
  box->SetTextVertAlign(FTextVertAlign);
}

void TCustomAEditBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomAEditBox::SetText(const std::u16string& Value) {
  // MaxLength limits typing; a stored text is kept whole, whichever comes first in the file.
  if (!IsRestoring() && FMaxLength > 0 && static_cast<std::size_t>(FMaxLength) < Value.size())
    FText = Value.substr(0, static_cast<std::size_t>(FMaxLength));
  else
    FText = Value;
}

void TCustomAEditBox::SetMaxLength(std::int32_t Value) {
  if (Value == FMaxLength) return;
  FMaxLength = Value;
  if (!IsRestoring() && Value > 0 && Value < Length()) SetText(FText.substr(0, static_cast<std::size_t>(Value)));
}

void TCustomAEditBox::Clear() {
  SetText(std::u16string());
  Change();
}

void TCustomAEditBox::ClearSelection() { FSelection = {0, 0}; }

void TCustomAEditBox::SelectAll() {
  if (GetEnabled()) FSelection = {0, Length()};
}

std::int32_t TCustomAEditBox::GetSelStart() const { return std::min(FSelection.Lo(), Length()); }

std::int32_t TCustomAEditBox::GetSelLength() const {
  return std::min(FSelection.Hi(), Length()) - GetSelStart();
}

std::u16string TCustomAEditBox::GetSelText() const {
  return FText.substr(static_cast<std::size_t>(std::max(GetSelStart(), 0)),
                      static_cast<std::size_t>(std::max(GetSelLength(), 0)));
}

void TCustomAEditBox::LimitSelection() {
  FSelection.StartPos = std::clamp(FSelection.StartPos, 0, Length());
  FSelection.EndPos = std::clamp(FSelection.EndPos, 0, Length());
}

void TCustomAEditBox::ReplaceSelection(const std::u16string& Insert, std::int32_t Caret) {
  LimitSelection();
  std::u16string text = FText;
  auto lo = static_cast<std::size_t>(FSelection.Lo());
  text.replace(lo, static_cast<std::size_t>(FSelection.Hi()) - lo, Insert);
  CommitEdit(text, Caret);
}

void TCustomAEditBox::CommitEdit(const std::u16string& Text, std::int32_t Caret) {
  SetText(Text);
  Change();
  Caret = std::min(Caret, Length());
  FSelection = {Caret, Caret};
}

void TCustomAEditBox::CopyToClipboard() {}

void TCustomAEditBox::CutToClipboard() {
  CopyToClipboard();
  LimitSelection();
  ReplaceSelection(std::u16string(), FSelection.Lo());
}

void TCustomAEditBox::PasteFromClipboard() {
  LimitSelection();
  ReplaceSelection(std::u16string(), FSelection.Lo());
}

void TCustomAEditBox::DoEnter() {
  TCaretBlink::Reset();
  if (FAutoSelect) SelectAll();
  TWControl::DoEnter();
}

void TCustomAEditBox::DoExit() {
  ClearSelection();
  TWControl::DoExit();
}

void TCustomAEditBox::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  LimitSelection();
  const std::int32_t length = Length();
  const std::int32_t lo = FSelection.Lo();
  const std::int32_t hi = FSelection.Hi();
  TSelection& sel = FSelection;
  if (Shift == TShiftState{ssShift}) {
    switch (Key) {
      case vk::Right:
        if (sel.EndPos < length) ++sel.EndPos;
        break;
      case vk::Left:
        if (sel.EndPos > 0) --sel.EndPos;
        break;
      case vk::Home: sel.EndPos = 0; break;
      case vk::End: sel.EndPos = length; break;
      default: break;
    }
  } else {
    switch (Key) {
      case vk::Left:
        if (lo != hi) sel = {lo, lo};
        else if (sel.EndPos > 0) sel = {sel.EndPos - 1, sel.EndPos - 1};
        break;
      case vk::Right:
        if (lo != hi) sel = {hi, hi};
        else if (sel.EndPos < length) sel = {sel.EndPos + 1, sel.EndPos + 1};
        break;
      case vk::Back:
      case vk::Delete:
        if (!FReadOnly) {
          std::u16string text = FText;
          std::int32_t caret = lo;
          if (lo != hi) {
            text.erase(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo));
          } else if (Key == vk::Back) {
            if (lo > 0) text.erase(static_cast<std::size_t>(lo - 1), 1);
            caret = std::max(lo - 1, 0);
          } else if (lo < length) {
            text.erase(static_cast<std::size_t>(lo), 1);
          }
          CommitEdit(text, caret);
        }
        break;
      case vk::Home: sel = {0, 0}; break;
      case vk::End: sel = {length, length}; break;
      default: break;
    }
  }
  TCaretBlink::Reset();
  TWControl::KeyDown(Key, KeyChar, Shift);
  KeyPress(KeyChar);
}

void TCustomAEditBox::KeyPress(char16_t& Key) {
  if (Key >= 32) {
    if (FReadOnly) return;
    LimitSelection();
    ReplaceSelection(std::u16string(1, Key), FSelection.Lo() + 1);
    return;
  }
  switch (Key) {
    case 3: CopyToClipboard(); break;
    case 22: PasteFromClipboard(); break;
    case 24: CutToClipboard(); break;
    default: break;
  }
}

void TCustomAEditBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  SetFocus();
  if (Shift.Contains(ssDouble)) {
    SelectAll();
  } else if (auto pos = PositionAtPointer(X)) {
    FSelection = {*pos, *pos};
  }
  TWControl::MouseDown(Button, Shift, X, Y);
}

void TCustomAEditBox::MouseMove(TShiftState Shift, float X, float Y) {
  if (Shift == TShiftState{ssLeft}) {
    if (auto pos = PositionAtPointer(X)) FSelection.EndPos = *pos;
  }
  TWControl::MouseMove(Shift, X, Y);
}

std::optional<std::int32_t> TCustomAEditBox::PositionAtPointer(float X) const {
  int position = 0;
  if (!EditBoxPositionAt(*this, X, position)) return std::nullopt;
  return position;
}

void TCustomAEditBox::Paint() { PaintEditBox(*this); }

void TCustomAEditBox::ChangeTextHorzAlign(const std::u16string& AValue) {
  ChangeEnumByName(FTextHorzAlign, AValue, taCenter);
}

void TCustomAEditBox::ChangeTextVertAlign(const std::u16string& AValue) {
  ChangeEnumByName(FTextVertAlign, AValue, taCenter);
}

TAEditBox* AEditBox(const TAControlManager& Manager, std::u16string_view Parent, std::u16string_view Name) {
  return Manager.AControlOf<TAEditBox>(Parent, Name);
}

}  // namespace nuvek
