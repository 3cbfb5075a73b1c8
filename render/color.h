#pragma once

#include <cstdint>

namespace nuvek {

// 32-bit ARGB: alpha in the top byte, blue in the low byte.
using TIntColor = std::uint32_t;

}  // namespace nuvek
