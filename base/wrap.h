#pragma once

#include <cstdint>

namespace nuvek {

// Integer positions and sizes may be anything a 32-bit integer holds (they come from
// files), so their sums, differences and products wrap as 32-bit arithmetic instead of
// being undefined.
constexpr std::int32_t WrapAdd(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}
constexpr std::int32_t WrapSub(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) - static_cast<std::uint32_t>(B));
}
constexpr std::int32_t WrapMul(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) * static_cast<std::uint32_t>(B));
}

}  // namespace nuvek
