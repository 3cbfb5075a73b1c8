#pragma once

#include <cstdint>
#include <functional>

#include "ui/property_table.h"
#include "base/enum_set.h"

namespace nuvek {

class TObject;

// Input types shared with the host window.

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : std::uint8_t {
  ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssTouch, ssPen, ssCommand,
  ssHorizontal
};
using TShiftState = TEnumSet<TShiftStateFlag>;

enum TControlStateFlag : std::uint8_t {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
  csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide,
  csPanning, csRecreating, csAligning, csGlassPaint, csPrintClient, csMouseHover
};
using TControlState = TEnumSet<TControlStateFlag>;

// Key codes the library reacts to.
namespace vk {
inline constexpr std::uint16_t Back = 8, Tab = 9, Return = 13, Space = 32, Prior = 33,
                               Next = 34, End = 35, Home = 36, Left = 37, Up = 38,
                               Right = 39, Down = 40, Delete = 46;
}

struct TPointF {
  float X = 0;
  float Y = 0;
  bool operator==(const TPointF&) const = default;
};

// Single-precision rectangle by its edges; Right and Bottom are exclusive.
struct TRectF {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  float Width() const { return Right - Left; }
  float Height() const { return Bottom - Top; }
  bool Contains(TPointF P) const { return Left <= P.X && P.X < Right && Top <= P.Y && P.Y < Bottom; }
  bool operator==(const TRectF&) const = default;
};

// Integer rectangle by its edges (Right and Bottom exclusive).
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool Contains(float X, float Y) const { return Left <= X && X < Right && Top <= Y && Y < Bottom; }
  bool operator==(const TRect&) const = default;
};

// Event slots: a callable (which carries its own target) that may be empty; an empty
// slot is skipped.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       float X, float Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, float X, float Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, char16_t& KeyChar,
                                     TShiftState Shift)>;

}  // namespace nuvek
