#include "platform/raster/pixel_kernels_avx512.h"

#include <immintrin.h>

// As in the AVX2 file, every function carries its target itself, so nothing of a shared
// header is compiled for AVX-512 by accident.
#define NUVEK_AVX512 __attribute__((target("avx512f,avx512bw")))

namespace nuvek::raster::avx512 {

namespace {

// The lanes of the last, partial group of a span of count pixels from i.
NUVEK_AVX512 inline __mmask16 Tail(int i, int count) {
  return static_cast<__mmask16>((1u << (count - i)) - 1u);
}

NUVEK_AVX512 inline __m512i Div255(__m512i t) { return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257)); }

NUVEK_AVX512 inline __m512i AlphaMask() { return _mm512_set1_epi32(static_cast<int>(0xFF000000u)); }

NUVEK_AVX512 inline __m512i BroadcastAlpha16(__m512i s16) {
  return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s16, 0xFF), 0xFF);
}

template <bool Premultiplied>
NUVEK_AVX512 inline __m512i Blend2(__m512i s16, __m512i d16) {
  const __m512i alpha = BroadcastAlpha16(s16);
  const __m512i inv = _mm512_sub_epi16(_mm512_set1_epi16(255), alpha);
  const __m512i dst = _mm512_mullo_epi16(d16, inv);
  if constexpr (Premultiplied) return Div255(_mm512_add_epi16(dst, _mm512_set1_epi16(128)));
  return Div255(_mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(s16, alpha), dst), _mm512_set1_epi16(128)));
}

template <bool Premultiplied>
NUVEK_AVX512 inline __m512i Blend16(__m512i s, __m512i d) {
  const __m512i zero = _mm512_setzero_si512();
  __m512i colour = _mm512_packus_epi16(Blend2<Premultiplied>(_mm512_unpacklo_epi8(s, zero), _mm512_unpacklo_epi8(d, zero)),
                                       Blend2<Premultiplied>(_mm512_unpackhi_epi8(s, zero), _mm512_unpackhi_epi8(d, zero)));
  if constexpr (Premultiplied) colour = _mm512_adds_epu8(colour, s);
  // Colour bytes from the blend, alpha bytes saturated: one bitwise select.
  return _mm512_ternarylogic_epi32(AlphaMask(), _mm512_adds_epu8(s, d), colour, 0xCA);
}

// Blends the lanes of `lanes` at dst + i; sources that add nothing leave the target
// untouched and opaque straight sources are stored as they are.
template <bool Premultiplied>
NUVEK_AVX512 inline void BlendGroup(const std::uint32_t* src, std::uint32_t* dst, int i, __mmask16 lanes) {
  const __m512i s = _mm512_maskz_loadu_epi32(lanes, src + i);
  const __m512i mask = AlphaMask();
  const __mmask16 contributes = Premultiplied ? _mm512_test_epi32_mask(s, s) : _mm512_test_epi32_mask(s, mask);
  if (contributes == 0) return;
  if (!Premultiplied && _mm512_cmpeq_epi32_mask(_mm512_and_si512(s, mask), mask) == lanes) {
    _mm512_mask_storeu_epi32(dst + i, lanes, s);
    return;
  }
  const __m512i d = _mm512_maskz_loadu_epi32(lanes, dst + i);
  _mm512_mask_storeu_epi32(dst + i, lanes, Blend16<Premultiplied>(s, d));
}

template <bool Premultiplied>
NUVEK_AVX512 int BlendLoop(const std::uint32_t* src, std::uint32_t* dst, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) BlendGroup<Premultiplied>(src, dst, i, 0xFFFF);
  if (i < count) BlendGroup<Premultiplied>(src, dst, i, Tail(i, count));
  return count;
}

// One source colour: its share s * a + 128 (128 premultiplied) is the same everywhere.
struct ConstantSource {
  __m512i s, inv, share;
};

template <bool Premultiplied>
NUVEK_AVX512 inline __m512i BlendConstant16(const ConstantSource& k, __m512i d) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i lo = Div255(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), k.inv), k.share));
  const __m512i hi = Div255(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), k.inv), k.share));
  __m512i colour = _mm512_packus_epi16(lo, hi);
  if constexpr (Premultiplied) colour = _mm512_adds_epu8(colour, k.s);
  return _mm512_ternarylogic_epi32(AlphaMask(), _mm512_adds_epu8(k.s, d), colour, 0xCA);
}

template <bool Premultiplied>
NUVEK_AVX512 int BlendConstantLoop(std::uint32_t src, std::uint32_t* dst, int count) {
  ConstantSource k;
  k.s = _mm512_set1_epi32(static_cast<int>(src));
  const __m512i alpha = _mm512_set1_epi16(static_cast<short>(src >> 24));
  k.inv = _mm512_sub_epi16(_mm512_set1_epi16(255), alpha);
  k.share = Premultiplied ? _mm512_set1_epi16(128)
                          : _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(k.s, _mm512_setzero_si512()), alpha),
                                             _mm512_set1_epi16(128));
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_si512(dst + i, BlendConstant16<Premultiplied>(k, _mm512_loadu_si512(dst + i)));
  if (i < count) {
    const __mmask16 lanes = Tail(i, count);
    _mm512_mask_storeu_epi32(dst + i, lanes, BlendConstant16<Premultiplied>(k, _mm512_maskz_loadu_epi32(lanes, dst + i)));
  }
  return count;
}

NUVEK_AVX512 inline __m512i Modulate16(__m512i p, __m512i c) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i round = _mm512_set1_epi16(128);
  const __m512i lo = Div255(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(p, zero), _mm512_unpacklo_epi8(c, zero)), round));
  const __m512i hi = Div255(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(p, zero), _mm512_unpackhi_epi8(c, zero)), round));
  return _mm512_packus_epi16(lo, hi);
}

}  // namespace

bool Supported() {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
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

NUVEK_AVX512 int Fill(std::uint32_t* dst, std::uint32_t value, int count) {
  const __m512i v = _mm512_set1_epi32(static_cast<int>(value));
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_si512(dst + i, v);
  if (i < count) _mm512_mask_storeu_epi32(dst + i, Tail(i, count), v);
  return count;
}

NUVEK_AVX512 int Modulate(std::uint32_t* pixels, std::uint32_t color, int count) {
  const __m512i c = _mm512_set1_epi32(static_cast<int>(color));
  int i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_si512(pixels + i, Modulate16(_mm512_loadu_si512(pixels + i), c));
  if (i < count) {
    const __mmask16 lanes = Tail(i, count);
    _mm512_mask_storeu_epi32(pixels + i, lanes, Modulate16(_mm512_maskz_loadu_epi32(lanes, pixels + i), c));
  }
  return count;
}

NUVEK_AVX512 int ModulateVarying(std::uint32_t* pixels, const std::uint32_t* colors, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16)
    _mm512_storeu_si512(pixels + i, Modulate16(_mm512_loadu_si512(pixels + i), _mm512_loadu_si512(colors + i)));
  if (i < count) {
    const __mmask16 lanes = Tail(i, count);
    _mm512_mask_storeu_epi32(pixels + i, lanes, Modulate16(_mm512_maskz_loadu_epi32(lanes, pixels + i),
                                                           _mm512_maskz_loadu_epi32(lanes, colors + i)));
  }
  return count;
}

}  // namespace nuvek::raster::avx512
