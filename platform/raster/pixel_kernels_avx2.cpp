#include "platform/raster/pixel_kernels_avx2.h"

#include <immintrin.h>

// Every function here carries the AVX2 target itself (no -m flags for the file), so no
// inline code of a shared header is ever compiled for AVX2 by accident. The arithmetic is
// that of the 128-bit kernels lane for lane: unpacking and packing stay within each
// 128-bit half, which keeps the pixel order.
#define NUVEK_AVX2 __attribute__((target("avx2")))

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

template <bool Premultiplied>
NUVEK_AVX2 int BlendLoop(const std::uint32_t* src, std::uint32_t* dst, int count) {
  const __m256i mask = AlphaMask();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    // A source that adds nothing leaves the target as it is: no alpha straight, nothing at
    // all premultiplied (where the colour is added whatever the alpha).
    const __m256i contributes = Premultiplied ? s : _mm256_and_si256(s, mask);
    if (_mm256_testz_si256(contributes, contributes)) continue;
    if (!Premultiplied && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, mask), mask)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);  // opaque: colour = source, alpha = 255
      continue;
    }
    __m256i* p = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(p, Blend8<Premultiplied>(s, _mm256_loadu_si256(p)));
  }
  return i;
}

template <bool Premultiplied>
NUVEK_AVX2 int BlendConstantLoop(std::uint32_t src, std::uint32_t* dst, int count) {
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

NUVEK_AVX2 inline __m256i Modulate8(__m256i p, __m256i c) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i round = _mm256_set1_epi16(128);
  const __m256i lo = Div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(c, zero)), round));
  const __m256i hi = Div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(c, zero)), round));
  return _mm256_packus_epi16(lo, hi);
}

}  // namespace

bool Supported() {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return supported;
}

int BlendNormal(const std::uint32_t* src, std::uint32_t* dst, int count) { return BlendLoop<false>(src, dst, count); }
int BlendPremultiplied(const std::uint32_t* src, std::uint32_t* dst, int count) {
  return BlendLoop<true>(src, dst, count);
}
int BlendConstantNormal(std::uint32_t src, std::uint32_t* dst, int count) {
  return BlendConstantLoop<false>(src, dst, count);
}
int BlendConstantPremultiplied(std::uint32_t src, std::uint32_t* dst, int count) {
  return BlendConstantLoop<true>(src, dst, count);
}

NUVEK_AVX2 int Fill(std::uint32_t* dst, std::uint32_t value, int count) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), v);
  }
  for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
  return i;
}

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

}  // namespace nuvek::raster::avx2
