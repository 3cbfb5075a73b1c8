#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "ui/form.h"
#include "ui/manager.h"

namespace nuvek {

// A designer-style manager (no device) over a 1024 x 768 root holding one shown form at
// (100, 50); input goes in through the host handlers, as a game or the preview sends it.
class ControlFixture : public ::testing::Test {
 protected:
  ControlFixture() {
    Manager.GetRoot()->SetBounds(0, 0, 1024, 768);
    Form = new TAForm(Manager.GetRoot());
    Form->SetBounds(100, 50, 800, 600);
    Form->Show(false);
  }

  void Press(float X, float Y, TMouseButton Button = mbLeft, TShiftState Shift = {ssLeft}) {
    Manager.HostMouseDown(nullptr, Button, Shift, X, Y);
  }
  void Move(float X, float Y, TShiftState Shift = {ssLeft}) { Manager.HostMouseMove(nullptr, Shift, X, Y); }
  void Release(float X, float Y, TMouseButton Button = mbLeft) {
    Manager.HostMouseUp(nullptr, Button, TShiftState{}, X, Y);
  }
  void Click(float X, float Y) {
    Press(X, Y);
    Release(X, Y);
  }
  void KeyDown(std::uint16_t Key, char16_t Char = 0, TShiftState Shift = {}) {
    Manager.HostKeyDown(nullptr, Key, Char, Shift);
  }
  void KeyUp(std::uint16_t Key, char16_t Char = 0, TShiftState Shift = {}) {
    Manager.HostKeyUp(nullptr, Key, Char, Shift);
  }
  void Type(std::u16string_view Text) {
    for (char16_t c : Text) KeyDown(0, c);
  }
  void Wheel(int Delta) {
    bool handled = false;
    Manager.HostMouseWheel(nullptr, TShiftState{}, Delta, handled);
  }

  TAControlManager Manager{nullptr, nullptr, nullptr};
  TAForm* Form = nullptr;  // owned by the root
};

}  // namespace nuvek
