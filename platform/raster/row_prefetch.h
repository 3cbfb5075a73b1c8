#pragma once

// Asking for a rows kernel's rows ahead of blending them, shared by the vector widths'
// files. Internal to the software layer.
//
// Rows lie apart in memory, so the hardware does not fetch the next ones ahead: each row is
// asked for kAhead rows before it is blended, the first kAhead rows all at once at the
// start. A short row (a glyph's, a button's) is asked for line by line, too few lines for
// the hardware to find the stream in time; a long one at both ends.

#include <cstddef>
#include <cstdint>

#include <xmmintrin.h>

namespace nuvek::raster::row_prefetch {

constexpr int kAhead = 16;
constexpr std::size_t kLine = 64, kShortRow = 1024;

// Plain x86-64 code, so every width's kernels can inline it.
__attribute__((always_inline)) inline void Prefetch(const void* row, std::size_t bytes) {
  const char* p = static_cast<const char*>(row);
  if (bytes <= kShortRow) {
    for (std::size_t at = 0; at < bytes; at += kLine) _mm_prefetch(p + at, _MM_HINT_T0);
  } else {
    _mm_prefetch(p, _MM_HINT_T0);
  }
  _mm_prefetch(p + bytes - 1, _MM_HINT_T0);
}

// Row r of a rows kernel: its sources and its target row.
template <class Texel>
__attribute__((always_inline)) inline void PrefetchRow(const Texel* const* src, std::uint32_t* const* dst, int r,
                                                        int count) {
  Prefetch(src[r], sizeof(Texel) * std::size_t(count));
  Prefetch(dst[r], 4 * std::size_t(count));
}

}  // namespace nuvek::raster::row_prefetch
