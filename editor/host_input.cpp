#include "editor/host_input.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace nuvek {

namespace {

// Qt keys whose Windows code is not their own Latin-1 value.
struct TKeyPair {
  int Qt;
  std::uint16_t Code;
};
constexpr TKeyPair kKeys[] = {
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},     {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},        {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},      {Qt::Key_Up, 38},         {Qt::Key_Right, 39},      {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},     {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},     {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},      {Qt::Key_NumLock, 144},   {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},    {Qt::Key_Equal, 187},     {Qt::Key_Plus, 187},      {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},     {Qt::Key_Minus, 189},     {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},  {Qt::Key_Slash, 191},     {Qt::Key_Question, 191},  {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},      {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// The characters of a key press the library takes as typed: printable text and the
// control characters of Ctrl+letter, Back, Tab, Return and Escape, but not DEL, which
// some platforms give the Delete key.
QString TypedText(const QKeyEvent& Event) {
  QString text = Event.text();
  text.remove(QChar(0x7F));
  return text;
}

}  // namespace

TShiftState TQtHostWindow::ShiftOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState shift;
  if (Modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (Modifiers & Qt::AltModifier) shift.Include(ssAlt);
  if (Modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (Modifiers & Qt::MetaModifier) shift.Include(ssCommand);
  if (Buttons & Qt::LeftButton) shift.Include(ssLeft);
  if (Buttons & Qt::RightButton) shift.Include(ssRight);
  if (Buttons & Qt::MiddleButton) shift.Include(ssMiddle);
  return shift;
}

std::uint16_t TQtHostWindow::KeyCodeOf(int QtKey, bool Keypad) {
  if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return std::uint16_t((Keypad ? 96 : 48) + (QtKey - Qt::Key_0));
  if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) return std::uint16_t(QtKey);  // 'A'..'Z'
  if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24) return std::uint16_t(112 + (QtKey - Qt::Key_F1));
  for (const TKeyPair& pair : kKeys)
    if (pair.Qt == QtKey) return pair.Code;
  return 0;
}

bool TQtHostWindow::ButtonOf(Qt::MouseButton QtButton, TMouseButton& Button) {
  switch (QtButton) {
    case Qt::LeftButton: Button = mbLeft; return true;
    case Qt::RightButton: Button = mbRight; return true;
    case Qt::MiddleButton: Button = mbMiddle; return true;
    default: return false;
  }
}

bool TQtHostWindow::DeliverMousePress(const QMouseEvent& Event, bool DoubleClick) {
  TMouseButton button;
  if (!FHandlers.OnMouseDown || !ButtonOf(Event.button(), button)) return false;
  TShiftState shift = ShiftOf(Event.modifiers(), Event.buttons() | Event.button());
  if (DoubleClick) shift.Include(ssDouble);
  const QPointF at = Event.position();
  FHandlers.OnMouseDown(this, button, shift, float(at.x()), float(at.y()));
  return true;
}

bool TQtHostWindow::DeliverMouseRelease(const QMouseEvent& Event) {
  TMouseButton button;
  if (!FHandlers.OnMouseUp || !ButtonOf(Event.button(), button)) return false;
  const QPointF at = Event.position();
  FHandlers.OnMouseUp(this, button, ShiftOf(Event.modifiers(), Event.buttons()), float(at.x()), float(at.y()));
  return true;
}

bool TQtHostWindow::DeliverMouseMove(const QMouseEvent& Event) {
  if (!FHandlers.OnMouseMove) return false;
  const QPointF at = Event.position();
  FHandlers.OnMouseMove(this, ShiftOf(Event.modifiers(), Event.buttons()), float(at.x()), float(at.y()));
  return true;
}

bool TQtHostWindow::DeliverWheel(const QWheelEvent& Event) {
  if (!FHandlers.OnMouseWheel) return false;
  const QPoint delta = Event.angleDelta();
  TShiftState shift = ShiftOf(Event.modifiers(), Event.buttons());
  int amount = delta.y();
  if (amount == 0 && delta.x() != 0) {
    amount = delta.x();
    shift.Include(ssHorizontal);
  }
  if (amount == 0) return false;
  bool handled = false;
  FHandlers.OnMouseWheel(this, shift, amount, handled);
  return true;
}

bool TQtHostWindow::SendKeyDown(std::uint16_t Key, char16_t Char, TShiftState Shift) {
  if (!FHandlers.OnKeyDown) return false;
  FHandlers.OnKeyDown(this, Key, Char, Shift);
  return true;
}

bool TQtHostWindow::DeliverKeyPress(const QKeyEvent& Event) {
  const TShiftState shift = ShiftOf(Event.modifiers());
  const std::uint16_t key = KeyCodeOf(Event.key(), Event.modifiers() & Qt::KeypadModifier);
  const QString text = TypedText(Event);
  const char16_t first = text.isEmpty() ? u'\0' : char16_t(text.at(0).unicode());
  if (key == 0 && first == 0) return false;
  if (!SendKeyDown(key, first, shift)) return false;
  for (qsizetype i = 1; i < text.size(); ++i) SendKeyDown(0, char16_t(text.at(i).unicode()), shift);
  return true;
}

bool TQtHostWindow::DeliverKeyRelease(const QKeyEvent& Event) {
  if (!FHandlers.OnKeyUp || Event.isAutoRepeat()) return false;
  std::uint16_t key = KeyCodeOf(Event.key(), Event.modifiers() & Qt::KeypadModifier);
  if (key == 0) return false;
  char16_t none = 0;
  FHandlers.OnKeyUp(this, key, none, ShiftOf(Event.modifiers()));
  return true;
}

bool TQtHostWindow::DeliverInputMethod(const QInputMethodEvent& Event) {
  const QString text = Event.commitString();
  bool delivered = false;
  for (const QChar ch : text) delivered = SendKeyDown(0, char16_t(ch.unicode()), TShiftState()) || delivered;
  return delivered;
}

}  // namespace nuvek
