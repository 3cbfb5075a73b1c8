#include "platform/raster/pixel_kernels_avx512.h"

#include <immintrin.h>

#include "platform/raster/row_prefetch.h"

#include "platform/raster/pixel_kernels_avx2.h"

// As in the AVX2 file, every function carries its target itself, so nothing of a shared
// header is compiled for AVX-512 by accident.
#define NUVEK_AVX512 __attribute__((target("avx512f,avx512bw")))
// The per-group and per-row steps are always inlined into the loops that call them, which
// keeps the constants in registers and the loop free of calls.
#define NUVEK_AVX512_INLINE __attribute__((target("avx512f,avx512bw"), always_inline)) inline

namespace nuvek::raster::avx512 {

namespace {

// The lanes of the last, partial group of a span of count pixels from i.
NUVEK_AVX512_INLINE __mmask16 Tail(int i, int count) {
  return static_cast<__mmask16>((1u << (count - i)) - 1u);
}

NUVEK_AVX512_INLINE __m512i AlphaMask() { return _mm512_set1_epi32(static_cast<int>(0xFF000000u)); }

// The arithmetic works on 16-bit lanes holding the even bytes (blue, red) and the odd bytes
// (green, alpha) of each pixel, split by a mask and a shift rather than unpacked and packed
// again: the same products and sums as the 128-bit kernels, with no shuffles but one.
struct Lanes {
  __m512i low = _mm512_set1_epi16(0x00FF), high = _mm512_set1_epi16(static_cast<short>(0xFF00));
  __m512i round = _mm512_set1_epi16(128), by257 = _mm512_set1_epi16(257);
  // Each pixel's alpha byte into both of its 16-bit lanes: for pixel k of a 128-bit lane
  // the bytes 4k + 3, zero, 4k + 3, zero.
  __m512i spread;
  NUVEK_AVX512_INLINE Lanes() {
    spread = _mm512_add_epi8(_mm512_set1_epi32(static_cast<int>(0x80038003u)),
                             _mm512_set4_epi32(0x000C000C, 0x00080008, 0x00040004, 0));
  }
};

// round(t / 255) of t = x + 128 in the even lanes' low bytes: (t * 257) >> 16.
// The odd lanes want it in their high bytes: (t + (t >> 8)) & 0xFF00, the same value.
NUVEK_AVX512_INLINE __m512i Join(const Lanes& k, __m512i even, __m512i odd) {
  const __m512i e = _mm512_mulhi_epu16(even, k.by257);
  const __m512i o = _mm512_add_epi16(odd, _mm512_srli_epi16(odd, 8));
  return _mm512_ternarylogic_epi32(o, k.high, e, 0xEA);  // (o & high) | e
}

template <bool Premultiplied>
NUVEK_AVX512_INLINE __m512i Blend16(const Lanes& k, __m512i s, __m512i d) {
  const __m512i alpha = _mm512_shuffle_epi8(s, k.spread);
  const __m512i inv = _mm512_xor_si512(alpha, k.low);
  __m512i even = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, k.low), inv), k.round);
  __m512i odd = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(d, 8), inv), k.round);
  if constexpr (!Premultiplied) {
    even = _mm512_add_epi16(even, _mm512_mullo_epi16(_mm512_and_si512(s, k.low), alpha));
    odd = _mm512_add_epi16(odd, _mm512_mullo_epi16(_mm512_srli_epi16(s, 8), alpha));
  }
  __m512i colour = Join(k, even, odd);
  if constexpr (Premultiplied) colour = _mm512_adds_epu8(colour, s);
  // Colour bytes from the blend, alpha bytes saturated: one bitwise select.
  return _mm512_ternarylogic_epi32(AlphaMask(), _mm512_adds_epu8(s, d), colour, 0xCA);
}

// Texels times one colour per channel, round(t * c / 255); the colour's even and odd
// bytes are split once.
struct Tint {
  __m512i even, odd;
  NUVEK_AVX512_INLINE Tint(const Lanes& k, __m512i c)
      : even(_mm512_and_si512(c, k.low)), odd(_mm512_srli_epi16(c, 8)) {}
};

NUVEK_AVX512_INLINE __m512i Modulate16(const Lanes& k, const Tint& c, __m512i p) {
  const __m512i even = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(p, k.low), c.even), k.round);
  const __m512i odd = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(p, 8), c.odd), k.round);
  return Join(k, even, odd);
}

// Blends the sources s of `lanes` into dst; sources that add nothing leave the target
// untouched and opaque straight sources are stored as they are.
template <bool Premultiplied>
NUVEK_AVX512_INLINE void BlendSource(const Lanes& k, __m512i s, std::uint32_t* dst, __mmask16 lanes) {
  const __m512i mask = AlphaMask();
  const __mmask16 contributes = Premultiplied ? _mm512_test_epi32_mask(s, s) : _mm512_test_epi32_mask(s, mask);
  if (contributes == 0) return;
  if (!Premultiplied && _mm512_cmpeq_epi32_mask(_mm512_and_si512(s, mask), mask) == lanes) {
    _mm512_mask_storeu_epi32(dst, lanes, s);
    return;
  }
  const __m512i d = _mm512_maskz_loadu_epi32(lanes, dst);
  _mm512_mask_storeu_epi32(dst, lanes, Blend16<Premultiplied>(k, s, d));
}

// The texels at src of `lanes` over dst, times the tint when there is one.
template <bool Premultiplied, bool Tinted = false>
NUVEK_AVX512_INLINE void BlendGroup(const Lanes& k, const std::uint32_t* src, std::uint32_t* dst, __mmask16 lanes,
                                    const Tint* tint = nullptr) {
  __m512i s = _mm512_maskz_loadu_epi32(lanes, src);
  if constexpr (Tinted) s = Modulate16(k, *tint, s);
  BlendSource<Premultiplied>(k, s, dst, lanes);
}

template <bool Premultiplied, bool Tinted = false>
NUVEK_AVX512_INLINE void BlendRow(const Lanes& k, const std::uint32_t* src, std::uint32_t* dst, int count,
                                  const Tint* tint = nullptr) {
  int i = 0;
  for (; i + 16 <= count; i += 16) BlendGroup<Premultiplied, Tinted>(k, src + i, dst + i, 0xFFFF, tint);
  if (i < count) BlendGroup<Premultiplied, Tinted>(k, src + i, dst + i, Tail(i, count), tint);
}

template <bool Premultiplied>
NUVEK_AVX512 int Blend(const std::uint32_t* src, std::uint32_t* dst, int count) {
  const Lanes k;
  BlendRow<Premultiplied>(k, src, dst, count);
  return count;
}

using row_prefetch::kAhead;
using row_prefetch::Prefetch;
using row_prefetch::PrefetchRow;

template <bool Premultiplied>
NUVEK_AVX512 int BlendRowsLoop(const std::uint32_t* const* src, std::uint32_t* const* dst, int count, int rows) {
  const Lanes k;
  for (int r = 0; r < rows && r < kAhead; ++r) PrefetchRow(src, dst, r, count);
  if (count == 16) {
    // Rows of one group (a glyph's): each blended and stored without asking whether its
    // source adds nothing or covers all, where the blend gives the same bits (the target,
    // the source), so the rows overlap instead of each waiting on its loads for the test.
    for (int r = 0; r < rows; ++r) {
      if (r + kAhead < rows) PrefetchRow(src, dst, r + kAhead, count);
      const __m512i s = _mm512_loadu_si512(src[r]);
      _mm512_storeu_si512(dst[r], Blend16<Premultiplied>(k, s, _mm512_loadu_si512(dst[r])));
    }
    return count;
  }
  for (int r = 0; r < rows; ++r) {
    if (r + kAhead < rows) PrefetchRow(src, dst, r + kAhead, count);
    BlendRow<Premultiplied>(k, src[r], dst[r], count);
  }
  return count;
}

template <bool Premultiplied>
NUVEK_AVX512 int BlendRowsModulatedLoop(const std::uint32_t* colors, const std::uint32_t* const* src,
                                        std::uint32_t* const* dst, int count, int rows) {
  const Lanes k;
  for (int r = 0; r < rows && r < kAhead; ++r) PrefetchRow(src, dst, r, count);
  for (int r = 0; r < rows; ++r) {
    if (r + kAhead < rows) PrefetchRow(src, dst, r + kAhead, count);
    const Tint tint(k, _mm512_set1_epi32(static_cast<int>(colors[r])));
    BlendRow<Premultiplied, true>(k, src[r], dst[r], count, &tint);
  }
  return count;
}

// Sources of one colour whose alpha is each pixel's coverage times the colour's:
// (c & 0xFFFFFF) | round(coverage * alpha / 255) << 24, from sixteen coverage bytes.
struct Coverage {
  __m512i rgb, alpha;
  NUVEK_AVX512_INLINE explicit Coverage(std::uint32_t c)
      : rgb(_mm512_set1_epi32(static_cast<int>(c & 0x00FFFFFFu))), alpha(_mm512_set1_epi32(static_cast<int>(c >> 24))) {}
};

NUVEK_AVX512_INLINE __m512i CoveredSource(const Lanes& k, const Coverage& c, __m128i bytes) {
  // In 16-bit lanes; the upper lane of each pixel stays 128 and rounds to zero. (The
  // zero-masked forms of the widening and the shift say the same without the compiler's
  // false warnings about undefined lanes.)
  const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_maskz_cvtepu8_epi32(0xFFFF, bytes), c.alpha), k.round);
  const __m512i alpha = _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
  return _mm512_or_si512(c.rgb, _mm512_maskz_slli_epi32(0xFFFF, alpha, 24));
}

template <bool Premultiplied>
NUVEK_AVX512 int BlendRowsCoverageLoop(const std::uint32_t* colors, const std::uint8_t* const* coverage,
                                       std::uint32_t* const* dst, int count, int rows) {
  const Lanes k;
  for (int r = 0; r < rows && r < kAhead; ++r) PrefetchRow(coverage, dst, r, count);
  for (int r = 0; r < rows; ++r) {
    if (r + kAhead < rows) PrefetchRow(coverage, dst, r + kAhead, count);
    const Coverage c(colors[r]);
    const std::uint8_t* from = coverage[r];
    std::uint32_t* to = dst[r];
    int i = 0;
    for (; i + 16 <= count; i += 16)
      BlendSource<Premultiplied>(k, CoveredSource(k, c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i))),
                                 to + i, 0xFFFF);
    if (i < count) {
      const __mmask16 lanes = Tail(i, count);
      const __m128i bytes = _mm512_maskz_extracti32x4_epi32(0xF, _mm512_maskz_loadu_epi8(lanes, from + i), 0);
      BlendSource<Premultiplied>(k, CoveredSource(k, c, bytes), to + i, lanes);
    }
  }
  return count;
}

// One source colour: its share s * a + 128 (128 premultiplied) is the same everywhere.
struct ConstantSource {
  __m512i s, inv, even, odd;
  NUVEK_AVX512_INLINE ConstantSource(const Lanes& k, std::uint32_t src, bool premultiplied) {
    s = _mm512_set1_epi32(static_cast<int>(src));
    const __m512i alpha = _mm512_set1_epi16(static_cast<short>(src >> 24));
    inv = _mm512_xor_si512(alpha, k.low);
    even = odd = k.round;
    if (!premultiplied) {
      even = _mm512_add_epi16(even, _mm512_mullo_epi16(_mm512_and_si512(s, k.low), alpha));
      odd = _mm512_add_epi16(odd, _mm512_mullo_epi16(_mm512_srli_epi16(s, 8), alpha));
    }
  }
};

template <bool Premultiplied>
NUVEK_AVX512_INLINE __m512i BlendConstant16(const Lanes& k, const ConstantSource& c, __m512i d) {
  const __m512i even = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, k.low), c.inv), c.even);
  const __m512i odd = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(d, 8), c.inv), c.odd);
  __m512i colour = Join(k, even, odd);
  if constexpr (Premultiplied) colour = _mm512_adds_epu8(colour, c.s);
  return _mm512_ternarylogic_epi32(AlphaMask(), _mm512_adds_epu8(c.s, d), colour, 0xCA);
}

template <bool Premultiplied>
NUVEK_AVX512_INLINE void BlendConstantRow(const Lanes& k, const ConstantSource& c, std::uint32_t* dst, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16)
    _mm512_storeu_si512(dst + i, BlendConstant16<Premultiplied>(k, c, _mm512_loadu_si512(dst + i)));
  if (i < count) {
    const __mmask16 lanes = Tail(i, count);
    _mm512_mask_storeu_epi32(dst + i, lanes, BlendConstant16<Premultiplied>(k, c, _mm512_maskz_loadu_epi32(lanes, dst + i)));
  }
}

template <bool Premultiplied>
NUVEK_AVX512 int BlendConstant(std::uint32_t src, std::uint32_t* dst, int count) {
  const Lanes k;
  BlendConstantRow<Premultiplied>(k, ConstantSource(k, src, Premultiplied), dst, count);
  return count;
}

NUVEK_AVX512_INLINE void FillRow(std::uint32_t* dst, __m512i v, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_si512(dst + i, v);
  if (i < count) _mm512_mask_storeu_epi32(dst + i, Tail(i, count), v);
}

// A straight source of no alpha leaves a row as it is and an opaque one covers it, as the
// blend equation gives.
template <bool Premultiplied>
NUVEK_AVX512 int BlendRowsConstantLoop(const std::uint32_t* colors, std::uint32_t* dst, std::ptrdiff_t pitch, int count,
                                       int rows) {
  const Lanes k;
  for (int r = 0; r < rows && r < kAhead; ++r) Prefetch(dst + r * pitch, 4 * std::size_t(count));
  for (int r = 0; r < rows; ++r, dst += pitch) {
    const std::uint32_t colour = colors[r];
    if (r + kAhead < rows) Prefetch(dst + kAhead * pitch, 4 * std::size_t(count));
    if (!Premultiplied && colour >> 24 == 0) continue;
    if (!Premultiplied && colour >> 24 == 255) {
      FillRow(dst, _mm512_set1_epi32(static_cast<int>(colour)), count);
      continue;
    }
    BlendConstantRow<Premultiplied>(k, ConstantSource(k, colour, Premultiplied), dst, count);
  }
  return count;
}

}  // namespace

bool Supported() {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  }();
  return supported;
}

namespace {

NUVEK_AVX512 int Fill(std::uint32_t* dst, std::uint32_t value, int count) {
  FillRow(dst, _mm512_set1_epi32(static_cast<int>(value)), count);
  return count;
}

NUVEK_AVX512 int Modulate(std::uint32_t* pixels, std::uint32_t color, int count) {
  const Lanes k;
  const Tint c(k, _mm512_set1_epi32(static_cast<int>(color)));
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_si512(pixels + i, Modulate16(k, c, _mm512_loadu_si512(pixels + i)));
  if (i < count) {
    const __mmask16 lanes = Tail(i, count);
    _mm512_mask_storeu_epi32(pixels + i, lanes, Modulate16(k, c, _mm512_maskz_loadu_epi32(lanes, pixels + i)));
  }
  return count;
}

NUVEK_AVX512 int ModulateVarying(std::uint32_t* pixels, const std::uint32_t* colors, int count) {
  const Lanes k;
  int i = 0;
  for (; i + 16 <= count; i += 16)
    _mm512_storeu_si512(pixels + i, Modulate16(k, Tint(k, _mm512_loadu_si512(colors + i)), _mm512_loadu_si512(pixels + i)));
  if (i < count) {
    const __mmask16 lanes = Tail(i, count);
    _mm512_mask_storeu_epi32(pixels + i, lanes, Modulate16(k, Tint(k, _mm512_maskz_loadu_epi32(lanes, colors + i)),
                                                           _mm512_maskz_loadu_epi32(lanes, pixels + i)));
  }
  return count;
}

}  // namespace

const WideKernels& Kernels() {
  static constexpr WideKernels kernels = NUVEK_WIDE_KERNELS(avx2::BilinearRows, avx2::TexelRows, avx2::TexelRowAddresses);
  return kernels;
}

}  // namespace nuvek::raster::avx512
