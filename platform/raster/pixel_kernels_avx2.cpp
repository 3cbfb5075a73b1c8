#include "platform/raster/pixel_kernels_avx2.h"

#include <immintrin.h>

#include "platform/raster/row_prefetch.h"

// Every function here carries the AVX2 target itself (no -m flags for the file), so no
// inline code of a shared header is ever compiled for AVX2 by accident. The arithmetic is
// that of the 128-bit kernels lane for lane: unpacking and packing stay within each
// 128-bit half, which keeps the pixel order.
#define NUVEK_AVX2 __attribute__((target("avx2")))
// Loops over groups are always inlined into the rows loops that call them.
#define NUVEK_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace nuvek::raster::avx2 {

namespace {

NUVEK_AVX2 inline __m256i Div255(__m256i t) { return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)); }

NUVEK_AVX2 inline __m256i AlphaMask() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }

NUVEK_AVX2 inline __m256i BroadcastAlpha16(__m256i s16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
}

template <bool Premultiplied>
NUVEK_AVX2 inline __m256i Blend2(__m256i s16, __m256i d16) {
  const __m256i alpha = BroadcastAlpha16(s16);
  const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
  const __m256i dst = _mm256_mullo_epi16(d16, inv);
  if constexpr (Premultiplied) return Div255(_mm256_add_epi16(dst, _mm256_set1_epi16(128)));
  return Div255(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, alpha), dst), _mm256_set1_epi16(128)));
}

template <bool Premultiplied>
NUVEK_AVX2 inline __m256i Blend8(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i colour = _mm256_packus_epi16(Blend2<Premultiplied>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                       Blend2<Premultiplied>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
  if constexpr (Premultiplied) colour = _mm256_adds_epu8(colour, s);
  const __m256i mask = AlphaMask();
  return _mm256_or_si256(_mm256_andnot_si256(mask, colour), _mm256_and_si256(mask, _mm256_adds_epu8(s, d)));
}

NUVEK_AVX2_INLINE __m256i Modulate8(__m256i p, __m256i c) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i round = _mm256_set1_epi16(128);
  const __m256i lo = Div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(c, zero)), round));
  const __m256i hi = Div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(c, zero)), round));
  return _mm256_packus_epi16(lo, hi);
}

// Blends eight sources s into dst; sources that add nothing leave the target as it is
// (no alpha straight, nothing at all premultiplied, where the colour is added whatever the
// alpha) and opaque straight ones are stored as they are.
template <bool Premultiplied>
NUVEK_AVX2_INLINE void BlendSource(__m256i s, std::uint32_t* dst) {
  const __m256i mask = AlphaMask();
  const __m256i contributes = Premultiplied ? s : _mm256_and_si256(s, mask);
  if (_mm256_testz_si256(contributes, contributes)) return;
  __m256i* p = reinterpret_cast<__m256i*>(dst);
  if (!Premultiplied && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, mask), mask)) == -1) {
    _mm256_storeu_si256(p, s);
    return;
  }
  _mm256_storeu_si256(p, Blend8<Premultiplied>(s, _mm256_loadu_si256(p)));
}

// The texels at src over dst, times tint per channel when Tinted.
template <bool Premultiplied, bool Tinted = false>
NUVEK_AVX2_INLINE int BlendLoop(const std::uint32_t* src, std::uint32_t* dst, int count,
                                __m256i tint = _mm256_setzero_si256()) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if constexpr (Tinted) s = Modulate8(s, tint);
    BlendSource<Premultiplied>(s, dst + i);
  }
  return i;
}

template <bool Premultiplied>
NUVEK_AVX2_INLINE int BlendConstantLoop(std::uint32_t src, std::uint32_t* dst, int count) {
  const __m256i s = _mm256_set1_epi32(static_cast<int>(src));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i s16 = _mm256_unpacklo_epi8(s, zero);
  const __m256i alpha = _mm256_set1_epi16(static_cast<short>(src >> 24));
  const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
  const __m256i share = Premultiplied ? _mm256_set1_epi16(128)
                                      : _mm256_add_epi16(_mm256_mullo_epi16(s16, alpha), _mm256_set1_epi16(128));
  const __m256i mask = AlphaMask();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i* p = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(p);
    const __m256i lo = Div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv), share));
    const __m256i hi = Div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv), share));
    __m256i colour = _mm256_packus_epi16(lo, hi);
    if constexpr (Premultiplied) colour = _mm256_adds_epu8(colour, s);
    _mm256_storeu_si256(p, _mm256_or_si256(_mm256_andnot_si256(mask, colour), _mm256_and_si256(mask, _mm256_adds_epu8(s, d))));
  }
  return i;
}

NUVEK_AVX2_INLINE int FillLoop(std::uint32_t* dst, std::uint32_t value, int count) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), v);
  }
  for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
  return i;
}


}  // namespace

bool Supported() {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return supported;
}

namespace {

using row_prefetch::kAhead;
using row_prefetch::Prefetch;
using row_prefetch::PrefetchRow;

template <bool Premultiplied>
NUVEK_AVX2 int BlendRowsLoop(const std::uint32_t* const* src, std::uint32_t* const* dst, int count, int rows) {
  if (count < 8) return 0;  // all for the 128-bit code
  for (int r = 0; r < rows && r < kAhead; ++r) PrefetchRow(src, dst, r, count);
  for (int r = 0; r < rows; ++r) {
    if (r + kAhead < rows) PrefetchRow(src, dst, r + kAhead, count);
    BlendLoop<Premultiplied>(src[r], dst[r], count);
  }
  return count & ~7;
}

template <bool Premultiplied>
NUVEK_AVX2 int BlendRowsModulatedLoop(const std::uint32_t* colors, const std::uint32_t* const* src,
                                      std::uint32_t* const* dst, int count, int rows) {
  if (count < 8) return 0;
  for (int r = 0; r < rows && r < kAhead; ++r) PrefetchRow(src, dst, r, count);
  for (int r = 0; r < rows; ++r) {
    if (r + kAhead < rows) PrefetchRow(src, dst, r + kAhead, count);
    BlendLoop<Premultiplied, true>(src[r], dst[r], count, _mm256_set1_epi32(static_cast<int>(colors[r])));
  }
  return count & ~7;
}

// Sources of one colour whose alpha is each pixel's coverage times the colour's, eight
// coverage bytes at a time; in 16-bit lanes, where the upper lane of each pixel stays 128
// and rounds to zero.
template <bool Premultiplied>
NUVEK_AVX2 int BlendRowsCoverageLoop(const std::uint32_t* colors, const std::uint8_t* const* coverage,
                                     std::uint32_t* const* dst, int count, int rows) {
  if (count < 8) return 0;
  const __m256i round = _mm256_set1_epi16(128);
  for (int r = 0; r < rows && r < kAhead; ++r) PrefetchRow(coverage, dst, r, count);
  for (int r = 0; r < rows; ++r) {
    if (r + kAhead < rows) PrefetchRow(coverage, dst, r + kAhead, count);
    const __m256i rgb = _mm256_set1_epi32(static_cast<int>(colors[r] & 0x00FFFFFFu));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(colors[r] >> 24));
    for (int i = 0; i + 8 <= count; i += 8) {
      const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage[r] + i));
      const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi32(bytes), alpha), round);
      const __m256i a = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
      BlendSource<Premultiplied>(_mm256_or_si256(rgb, _mm256_slli_epi32(a, 24)), dst[r] + i);
    }
  }
  return count & ~7;
}

// A straight source of no alpha leaves a row as it is and an opaque one covers it, as the
// blend equation gives.
template <bool Premultiplied>
NUVEK_AVX2 int BlendRowsConstantLoop(const std::uint32_t* colors, std::uint32_t* dst, std::ptrdiff_t pitch, int count,
                                     int rows) {
  if (count < 8) return 0;
  for (int r = 0; r < rows && r < kAhead; ++r) Prefetch(dst + r * pitch, 4 * std::size_t(count));
  for (int r = 0; r < rows; ++r, dst += pitch) {
    const std::uint32_t colour = colors[r];
    if (r + kAhead < rows) Prefetch(dst + kAhead * pitch, 4 * std::size_t(count));
    if (!Premultiplied && colour >> 24 == 0) continue;
    if (!Premultiplied && colour >> 24 == 255) {
      FillLoop(dst, colour, count);
      continue;
    }
    BlendConstantLoop<Premultiplied>(colour, dst, count);
  }
  return count & ~7;
}

}  // namespace

namespace {

// The 3-argument forms the table holds.
template <bool Premultiplied>
NUVEK_AVX2 int Blend(const std::uint32_t* src, std::uint32_t* dst, int count) {
  return BlendLoop<Premultiplied>(src, dst, count);
}
template <bool Premultiplied>
NUVEK_AVX2 int BlendConstant(std::uint32_t src, std::uint32_t* dst, int count) {
  return BlendConstantLoop<Premultiplied>(src, dst, count);
}

NUVEK_AVX2 int Fill(std::uint32_t* dst, std::uint32_t value, int count) { return FillLoop(dst, value, count); }

NUVEK_AVX2 int Modulate(std::uint32_t* pixels, std::uint32_t color, int count) {
  const __m256i c = _mm256_set1_epi32(static_cast<int>(color));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i* p = reinterpret_cast<__m256i*>(pixels + i);
    _mm256_storeu_si256(p, Modulate8(_mm256_loadu_si256(p), c));
  }
  return i;
}

NUVEK_AVX2 int ModulateVarying(std::uint32_t* pixels, const std::uint32_t* colors, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i* p = reinterpret_cast<__m256i*>(pixels + i);
    _mm256_storeu_si256(p, Modulate8(_mm256_loadu_si256(p), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colors + i))));
  }
  return i;
}


// The texel pairs from columns a and b of a row, each texel's channels interleaved with its
// right neighbour's as 16-bit lanes: pair a in the low half, pair b in the high one.
NUVEK_AVX2 inline __m256i TexelPairs(const std::uint32_t* row, int a, int b, __m128i interleave) {
  const __m128i t = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + b)));
  return _mm256_cvtepu8_epi16(_mm_shuffle_epi8(t, interleave));
}

}  // namespace

// Eight pixels at a time while all their columns lie inside: each texel pair is weighed in
// 16-bit lanes (left and right channels interleaved), the two row sums times their weights
// in floats, which hold these integers (below 2^24) exactly.
NUVEK_AVX2 int BilinearRows(const std::uint32_t* top, const std::uint32_t* bottom, const int* columns, int inner,
                            std::uint32_t wy, std::uint32_t* out, int count) {
  const __m256 w0 = _mm256_set1_ps(static_cast<float>(256 - wy)), w1 = _mm256_set1_ps(static_cast<float>(wy));
  const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  const __m256i limit = _mm256_set1_epi32(inner), below = _mm256_set1_epi32(-1);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7), half = _mm256_set1_epi32(32768);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i fx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
    const __m256i ix = _mm256_srai_epi32(fx, 8);
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(ix, below), _mm256_cmpgt_epi32(limit, ix));
    if (_mm256_movemask_epi8(inside) != -1) break;
    const __m256i wx = _mm256_and_si256(fx, _mm256_set1_epi32(255));
    const __m256i weights = _mm256_or_si256(_mm256_slli_epi32(wx, 16), _mm256_sub_epi32(_mm256_set1_epi32(256), wx));
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), ix);
    __m256i r[4];
    for (int k = 0; k < 4; ++k) {  // pixel 2k in the low half, 2k + 1 in the high one
      const __m256i w = _mm256_permutevar8x32_epi32(
          weights, _mm256_setr_epi32(2 * k, 2 * k, 2 * k, 2 * k, 2 * k + 1, 2 * k + 1, 2 * k + 1, 2 * k + 1));
      const __m256 upper = _mm256_cvtepi32_ps(_mm256_madd_epi16(TexelPairs(top, at[2 * k], at[2 * k + 1], interleave), w));
      const __m256 lower = _mm256_cvtepi32_ps(_mm256_madd_epi16(TexelPairs(bottom, at[2 * k], at[2 * k + 1], interleave), w));
      const __m256 sum = _mm256_add_ps(_mm256_mul_ps(upper, w0), _mm256_mul_ps(lower, w1));
      r[k] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_cvttps_epi32(sum), half), 16);
    }
    // Packing keeps halves apart: pixels 0 2 4 6 end in the low half, 1 3 5 7 in the high.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(bytes, order));
  }
  return i;
}

namespace {

// TexelRow of plane_rows.h for eight rows a step, with its float operations lane by lane (no
// fused multiply-adds here).
struct TexelRowSteps {
  __m256 a0, dy, dxpx, h, half, low, high;
  __m256i zero, all, limit, ys;
  bool linear;
  NUVEK_AVX2_INLINE TexelRowSteps(const Plane& v, float px, int y0, int height, bool linearFilter)
      : a0(_mm256_set1_ps(v.a0)), dy(_mm256_set1_ps(v.dy)), dxpx(_mm256_set1_ps(v.dx * px)),
        h(_mm256_set1_ps(static_cast<float>(height))), half(_mm256_set1_ps(0.5f)), low(_mm256_set1_ps(-1.0e9f)),
        high(_mm256_set1_ps(1.0e9f)), zero(_mm256_setzero_si256()), all(_mm256_set1_epi32(-1)),
        limit(_mm256_set1_epi32(height)),
        ys(_mm256_add_epi32(_mm256_set1_epi32(y0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))),
        linear(linearFilter) {}
  // The next eight rows (-1 for those between texel rows' centres or outside the texture);
  // false at a value SafeFloor would clamp, which the scalar code takes.
  NUVEK_AVX2_INLINE bool Next(__m256i& rows) {
    const __m256 py = _mm256_add_ps(_mm256_cvtepi32_ps(ys), half);
    ys = _mm256_add_epi32(ys, _mm256_set1_epi32(8));
    __m256 t = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(a0, _mm256_mul_ps(dy, py)), dxpx), h);
    if (linear) t = _mm256_sub_ps(_mm256_mul_ps(t, _mm256_set1_ps(256.0f)), _mm256_set1_ps(128.0f));
    if (_mm256_movemask_ps(_mm256_and_ps(_mm256_cmp_ps(t, low, _CMP_GT_OQ), _mm256_cmp_ps(t, high, _CMP_LE_OQ))) != 0xFF)
      return false;
    const __m256i truncated = _mm256_cvttps_epi32(t);
    __m256i f = _mm256_add_epi32(truncated, _mm256_castps_si256(_mm256_cmp_ps(_mm256_cvtepi32_ps(truncated), t, _CMP_GT_OQ)));
    __m256i bad = zero;
    if (linear) {
      bad = _mm256_xor_si256(_mm256_cmpeq_epi32(_mm256_and_si256(f, _mm256_set1_epi32(255)), zero), all);
      f = _mm256_srai_epi32(f, 8);
    }
    bad = _mm256_or_si256(bad, _mm256_or_si256(_mm256_cmpgt_epi32(zero, f), _mm256_xor_si256(_mm256_cmpgt_epi32(limit, f), all)));
    rows = _mm256_or_si256(f, bad);
    return true;
  }
};

}  // namespace

// TexelRows of plane_rows.h eight rows at a time; stops at the first group with a value it
// clamps.
NUVEK_AVX2 int TexelRows(const Plane& v, float px, int y0, int count, int height, bool linear, int* rows) {
  TexelRowSteps steps(v, px, y0, height, linear);
  int i = 0;
  for (__m256i group; i + 8 <= count && steps.Next(group); i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows + i), group);
  return i;
}

NUVEK_AVX2 int TexelRowAddresses(const Plane& v, float px, int y0, int count, int height, bool linear,
                                 const std::uint8_t* texels, std::size_t texelPitch, std::uint8_t* target,
                                 std::size_t targetPitch, void* src, void* dst) {
  TexelRowSteps steps(v, px, y0, height, linear);
  const __m256i base = _mm256_set1_epi64x(reinterpret_cast<long long>(texels));
  const __m256i pitch = _mm256_set1_epi64x(static_cast<long long>(texelPitch));
  const long long first = reinterpret_cast<long long>(target), step = static_cast<long long>(targetPitch);
  __m256i low = _mm256_setr_epi64x(first, first + step, first + 2 * step, first + 3 * step);
  __m256i high = _mm256_add_epi64(low, _mm256_set1_epi64x(4 * step));
  const __m256i eight = _mm256_set1_epi64x(8 * step);
  auto* sources = static_cast<__m256i*>(src);
  auto* targets = static_cast<__m256i*>(dst);
  int i = 0;
  for (__m256i group; i + 8 <= count && steps.Next(group); i += 8) {
    if (_mm256_movemask_ps(_mm256_castsi256_ps(group)) != 0) break;  // a row outside: the caller's
    const __m256i lowRows = _mm256_cvtepu32_epi64(_mm256_castsi256_si128(group));
    const __m256i highRows = _mm256_cvtepu32_epi64(_mm256_extracti128_si256(group, 1));
    _mm256_storeu_si256(sources + i / 4, _mm256_add_epi64(base, _mm256_mul_epu32(lowRows, pitch)));
    _mm256_storeu_si256(sources + i / 4 + 1, _mm256_add_epi64(base, _mm256_mul_epu32(highRows, pitch)));
    _mm256_storeu_si256(targets + i / 4, low);
    _mm256_storeu_si256(targets + i / 4 + 1, high);
    low = _mm256_add_epi64(low, eight);
    high = _mm256_add_epi64(high, eight);
  }
  return i;
}

const WideKernels& Kernels() {
  static constexpr WideKernels kernels = NUVEK_WIDE_KERNELS(BilinearRows, TexelRows, TexelRowAddresses);
  return kernels;
}

}  // namespace nuvek::raster::avx2
