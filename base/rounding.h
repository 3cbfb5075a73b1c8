#pragma once

#include <cmath>

namespace nuvek {

// Rounds to nearest, halves to even (the default floating-point rounding mode): how real
// numbers from the host and the renderer's own arithmetic become integers.
inline int RoundToInt(double Value) { return static_cast<int>(std::lrint(Value)); }

}  // namespace nuvek
