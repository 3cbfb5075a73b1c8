#pragma once

// A Qt widget as the control library's host window: holds the six input handlers a
// control manager installs on its host, and turns Qt's mouse, wheel, key and text input
// into calls of them in the library's terms (mouse buttons, shift state, Windows key
// codes, UTF-16 characters). The widget forwards its events to the Deliver* functions.

#include <Qt>

#include <cstdint>

#include "ui/host_window.h"

class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace nuvek {

class TQtHostWindow : public THostWindow {
 public:
  THostInputHandlers GetInputHandlers() const override { return FHandlers; }
  void SetInputHandlers(const THostInputHandlers& Handlers) override { FHandlers = Handlers; }

  // Each is false when the event carries nothing the library knows (another mouse
  // button, an empty commit) or no handler is installed.
  bool DeliverMousePress(const QMouseEvent& Event, bool DoubleClick = false);
  bool DeliverMouseRelease(const QMouseEvent& Event);
  bool DeliverMouseMove(const QMouseEvent& Event);
  bool DeliverWheel(const QWheelEvent& Event);
  // A key press with its text: one key-down carrying the key code and the typed
  // character (a second character, such as the low half of a surrogate pair, follows in
  // a key-down of its own with key code 0).
  bool DeliverKeyPress(const QKeyEvent& Event);
  bool DeliverKeyRelease(const QKeyEvent& Event);
  // An input-method commit (CJK and other composed text): one key-down with key code 0
  // per UTF-16 unit. The composition itself is not shown.
  bool DeliverInputMethod(const QInputMethodEvent& Event);

  // The library's shift state for Qt's modifiers and held buttons.
  static TShiftState ShiftOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
  // The Windows virtual-key code of a Qt key; keypad digits when Keypad; 0 when none.
  static std::uint16_t KeyCodeOf(int QtKey, bool Keypad = false);
  // False for a button the library has no name for.
  static bool ButtonOf(Qt::MouseButton QtButton, TMouseButton& Button);

 private:
  bool SendKeyDown(std::uint16_t Key, char16_t Char, TShiftState Shift);

  THostInputHandlers FHandlers;
};

}  // namespace nuvek
