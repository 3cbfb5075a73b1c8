#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace nuvek {

// Conversions of the controls' geometry from real numbers to whole pixels. Values out
// of the 32-bit range (a pointer far outside the window, a NaN) saturate instead of
// being undefined.

inline std::int32_t SaturateToInt(double Value) {
  if (std::isnan(Value)) return 0;
  if (Value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (Value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(Value);
}

inline std::int32_t ClampToInt(std::int64_t Value) {
  if (Value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (Value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(Value);
}

// Toward zero.
inline std::int32_t TruncToInt(double Value) { return SaturateToInt(std::trunc(Value)); }

// To the nearest integer, halves to the even neighbour.
inline std::int32_t Nearest(double Value) {
  double r = std::round(Value);
  if (std::fabs(Value - std::trunc(Value)) == 0.5) r = 2.0 * std::round(Value / 2.0);
  return SaturateToInt(r);
}

}  // namespace nuvek
