#include "editor/host_input.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <string>
#include <vector>

namespace nuvek {
namespace {

// A host window that records what its installed handlers receive.
struct RecordingHost : TQtHostWindow {
  RecordingHost() {
    THostInputHandlers h;
    h.OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, float X, float Y) {
      Log.push_back("down " + std::to_string(B) + " " + Shift(S) + " " + std::to_string(int(X)) + "," + std::to_string(int(Y)));
    };
    h.OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, float, float) {
      Log.push_back("up " + std::to_string(B) + " " + Shift(S));
    };
    h.OnMouseMove = [this](TObject*, TShiftState S, float, float) { Log.push_back("move " + Shift(S)); };
    h.OnMouseWheel = [this](TObject*, TShiftState S, int D, bool&) { Log.push_back("wheel " + std::to_string(D) + " " + Shift(S)); };
    h.OnKeyDown = [this](TObject*, std::uint16_t& K, char16_t& C, TShiftState S) {
      Log.push_back("key " + std::to_string(K) + " " + std::to_string(int(C)) + " " + Shift(S));
    };
    h.OnKeyUp = [this](TObject*, std::uint16_t& K, char16_t&, TShiftState) { Log.push_back("keyup " + std::to_string(K)); };
    SetInputHandlers(h);
  }
  static std::string Shift(TShiftState S) {
    std::string text;
    const char* names[] = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle", "Double"};
    for (int i = 0; i <= ssDouble; ++i)
      if (S.Contains(TShiftStateFlag(i))) text += std::string(text.empty() ? "" : "+") + names[i];
    return text.empty() ? "-" : text;
  }
  std::vector<std::string> Log;
};

TEST(HostInput, KeyCodesAreWindowsVirtualKeys) {
  const std::pair<int, int> cases[] = {
      {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27},
      {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36},
      {Qt::Key_Left, 37},     {Qt::Key_Up, 38},     {Qt::Key_Right, 39},  {Qt::Key_Down, 40},  {Qt::Key_Delete, 46},
      {Qt::Key_0, 48},        {Qt::Key_9, 57},      {Qt::Key_A, 65},      {Qt::Key_Z, 90},     {Qt::Key_F1, 112},
      {Qt::Key_F12, 123},     {Qt::Key_Comma, 188}, {Qt::Key_Shift, 16},  {Qt::Key_unknown, 0}, {Qt::Key_VolumeUp, 0},
  };
  for (auto [qt, code] : cases) EXPECT_EQ(TQtHostWindow::KeyCodeOf(qt), code) << std::hex << qt;
  EXPECT_EQ(TQtHostWindow::KeyCodeOf(Qt::Key_7, true), 103);  // keypad 7
}

TEST(HostInput, MouseButtonsAndModifiersBecomeTheShiftState) {
  RecordingHost host;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10.4, 20.6), QPointF(), Qt::LeftButton, Qt::LeftButton,
                    Qt::ShiftModifier);
  EXPECT_TRUE(host.DeliverMousePress(press));
  EXPECT_TRUE(host.DeliverMousePress(press, true));
  QMouseEvent move(QEvent::MouseMove, QPointF(11, 21), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(host.DeliverMouseMove(move));
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(11, 21), QPointF(), Qt::RightButton, Qt::NoButton,
                      Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(host.DeliverMouseRelease(release));
  QMouseEvent back(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(), Qt::BackButton, Qt::BackButton, Qt::NoModifier);
  EXPECT_FALSE(host.DeliverMousePress(back));  // no such button in the library
  EXPECT_EQ(host.Log, (std::vector<std::string>{"down 0 Shift+Left 10,20", "down 0 Shift+Left+Double 10,20",
                                                "move Left", "up 1 Alt+Ctrl"}));
}

TEST(HostInput, WheelKeysAndComposedText) {
  RecordingHost host;
  QWheelEvent wheel(QPointF(5, 5), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  EXPECT_TRUE(host.DeliverWheel(wheel));
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
  EXPECT_TRUE(host.DeliverKeyPress(letter));
  // DEL as the Delete key's text is no character.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
  EXPECT_TRUE(host.DeliverKeyPress(del));
  // A character outside the basic plane arrives as its two halves.
  QKeyEvent emoji(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_TRUE(host.DeliverKeyPress(emoji));
  QKeyEvent nothing(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier);
  EXPECT_FALSE(host.DeliverKeyPress(nothing));
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_TRUE(host.DeliverKeyRelease(up));
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
  EXPECT_FALSE(host.DeliverKeyRelease(repeat));
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("中"));
  EXPECT_TRUE(host.DeliverInputMethod(commit));
  QInputMethodEvent composing(QString::fromUtf8("zh"), {});
  EXPECT_FALSE(host.DeliverInputMethod(composing));  // nothing committed yet
  EXPECT_EQ(host.Log, (std::vector<std::string>{"wheel -120 -", "key 65 65 Shift", "key 46 0 -", "key 0 55357 -",
                                                "key 0 56832 -", "keyup 65", "key 0 20013 -"}));
}

TEST(HostInput, WithoutHandlersNothingIsDelivered) {
  TQtHostWindow host;
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_FALSE(host.DeliverKeyPress(letter));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(), Qt::LeftButton, Qt::LeftButton, {});
  EXPECT_FALSE(host.DeliverMousePress(press));
}

}  // namespace
}  // namespace nuvek
