#pragma once

// Texture sampling as the fixed-function units do it: address modes, 8-bit texel fetches
// and the bilinear blends with 8-bit weights that the pixel stage's row paths share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "platform/raster/draw_pipeline.h"
#include "platform/raster/format_info.h"
#include "platform/raster/plane_rows.h"
#include "platform/raster/shader_code.h"

namespace nuvek::raster {

struct SamplerBinding {
  SamplerDesc desc;  // an unbound slot samples with the default state
};

inline int WrapCoord(int i, int size, AddressMode mode, bool& border) {
  switch (mode) {
    case AddressMode::WRAP: {
      const int m = i % size;
      return m < 0 ? m + size : m;
    }
    case AddressMode::MIRROR: {
      const int period = 2 * size;
      int m = i % period;
      if (m < 0) m += period;
      return m < size ? m : period - 1 - m;
    }
    case AddressMode::BORDER:
      if (i < 0 || i >= size) border = true;
      return std::clamp(i, 0, size - 1);
    default: return std::clamp(i, 0, size - 1);
  }
}

// SafeFloor of four floats, lane by lane the same.
inline __m128i SafeFloor4(__m128 v) {
  const __m128i inRange = _mm_castps_si128(_mm_cmpgt_ps(v, _mm_set1_ps(-1.0e9f)));
  const __m128i high = _mm_castps_si128(_mm_cmpgt_ps(v, _mm_set1_ps(1.0e9f)));
  __m128i i = _mm_cvttps_epi32(v);
  i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), v)));  // minus one when truncated up
  i = _mm_or_si128(_mm_and_si128(inRange, i), _mm_andnot_si128(inRange, _mm_set1_epi32(-1000000000)));
  return _mm_or_si128(_mm_andnot_si128(high, i), _mm_and_si128(high, _mm_set1_epi32(1000000000)));
}

class Sampler final : public shader::SampleSource {
 public:
  const TextureBinding* textures = nullptr;
  const SamplerBinding* samplers = nullptr;

  shader::Float4 Sample(int texture, int sampler, float u, float v, const float* gradient) const override {
    return SampleTexture(textures[texture], samplers[sampler].desc, u, v, gradient);
  }

  static float Lod(const TextureBinding& t, const SamplerDesc& s, const float* gradient) {
    float lod = -100.0f;
    if (gradient) {
      const float w = static_cast<float>(t.levels[0].width), h = static_cast<float>(t.levels[0].height);
      const float ax = std::hypot(gradient[0] * w, gradient[1] * h);
      const float ay = std::hypot(gradient[2] * w, gradient[3] * h);
      const float rho = std::max(ax, ay);
      if (rho > 0 && std::isfinite(rho)) lod = std::log2(rho);
    }
    lod += s.MipLODBias;
    return std::clamp(lod, s.MinLOD, s.MaxLOD);
  }

  static void Texel(const TextureBinding& t, const TexLevel& level, int x, int y, const SamplerDesc& s,
                    float out[4]) {
    bool border = false;
    x = WrapCoord(x, level.width, s.AddressU, border);
    y = WrapCoord(y, level.height, s.AddressV, border);
    if (border) {
      std::memcpy(out, s.BorderColor, sizeof(float) * 4);
      return;
    }
    DecodeTexel(t.format, level.bits + std::size_t(y) * level.pitch + std::size_t(x) * t.bytes, out);
  }

  static shader::Float4 SampleLevel(const TextureBinding& t, int levelIndex, bool linear, const SamplerDesc& s,
                            float u, float v) {
    const TexLevel& level = t.levels[levelIndex];
    shader::Float4 r{};
    if (!linear) {
      Texel(t, level, SafeFloor(u * level.width), SafeFloor(v * level.height), s, r.v);
      return r;
    }
    // Bilinear with 8-bit weights, as the fixed-function units do.
    const int fx = SafeFloor(u * level.width * 256.0f - 128.0f), fy = SafeFloor(v * level.height * 256.0f - 128.0f);
    const int x0 = fx >> 8, y0 = fy >> 8;
    const float wx = static_cast<float>(fx & 255) / 256.0f, wy = static_cast<float>(fy & 255) / 256.0f;
    float a[4], b[4], c[4], d[4];
    Texel(t, level, x0, y0, s, a);
    Texel(t, level, x0 + 1, y0, s, b);
    Texel(t, level, x0, y0 + 1, s, c);
    Texel(t, level, x0 + 1, y0 + 1, s, d);
    for (int i = 0; i < 4; ++i) {
      const float top = a[i] + (b[i] - a[i]) * wx, bottom = c[i] + (d[i] - c[i]) * wx;
      r.v[i] = top + (bottom - top) * wy;
    }
    return r;
  }

  static shader::Float4 SampleTexture(const TextureBinding& t, const SamplerDesc& s, float u, float v,
                              const float* gradient) {
    if (!t.valid) return shader::Float4{};
    const bool linearFilter = s.Filter == SampleFilter::MIN_MAG_LINEAR_MIP_POINT || s.Filter == SampleFilter::MIN_MAG_MIP_LINEAR;
    const bool mipLinear = s.Filter == SampleFilter::MIN_MAG_POINT_MIP_LINEAR || s.Filter == SampleFilter::MIN_MAG_MIP_LINEAR;
    const float lod = Lod(t, s, gradient);
    const int last = t.levelCount - 1;
    if (lod <= 0.0f || last == 0) return SampleLevel(t, 0, linearFilter, s, u, v);
    if (!mipLinear) return SampleLevel(t, std::min(last, static_cast<int>(std::floor(lod + 0.5f))), linearFilter, s, u, v);
    const int l0 = std::min(last, static_cast<int>(std::floor(lod)));
    const int l1 = std::min(last, l0 + 1);
    const float f = l0 == l1 ? 0.0f : lod - static_cast<float>(l0);
    const shader::Float4 a = SampleLevel(t, l0, linearFilter, s, u, v);
    if (f == 0.0f) return a;
    const shader::Float4 b = SampleLevel(t, l1, linearFilter, s, u, v);
    shader::Float4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
    return r;
  }
};

// 8-bit texel as packed pixel (B8G8R8A8 word).
inline std::uint32_t FetchPacked(const TextureBinding& t, const TexLevel& level, int x, int y) {
  const std::uint8_t* p = level.bits + std::size_t(y) * level.pitch + std::size_t(x) * t.bytes;
  switch (t.format) {
    case Format::B8G8R8A8_UNORM: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case Format::B8G8R8X8_UNORM: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return v | 0xFF000000u;
    }
    default: {
      std::uint8_t c[4];
      DecodeUnorm8(t.format, p, c);
      return Pack(c[0], c[1], c[2], c[3]);
    }
  }
}

// A texel of a B8G8R8A8 level inside it.
inline std::uint32_t Texel(const TexLevel& level, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, level.bits + std::size_t(y) * level.pitch + std::size_t(x) * 4, 4);
  return v;
}

// Bilinear blend of texels (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1) with 8-bit
// fractions: per channel round(sum(texel * weight) / 65536). Two channels travel in the
// halves of one 64-bit word; a sum stays below 2^24, so the halves never meet.
inline std::uint32_t Bilinear(std::uint64_t t0, std::uint64_t t1, std::uint64_t t2, std::uint64_t t3,
                              std::uint32_t wx, std::uint32_t wy) {
  const std::uint64_t w0 = (256 - wx) * (256 - wy), w1 = wx * (256 - wy), w2 = (256 - wx) * wy, w3 = wx * wy;
  auto even = [](std::uint64_t t) { return (t & 0xFF) | (t & 0xFF0000) << 16; };  // channels 0 and 2
  auto odd = [](std::uint64_t t) { return (t >> 8 & 0xFF) | (t >> 24) << 32; };    // channels 1 and 3
  constexpr std::uint64_t kHalf = 0x0000800000008000ull;
  // After the shift each word holds its lower channel at bit 0 and its upper one at bit 32.
  const std::uint64_t e = (even(t0) * w0 + even(t1) * w1 + even(t2) * w2 + even(t3) * w3 + kHalf) >> 16;
  const std::uint64_t o = (odd(t0) * w0 + odd(t1) * w1 + odd(t2) * w2 + odd(t3) * w3 + kHalf) >> 16;
  return static_cast<std::uint32_t>((e & 0xFF) | (e >> 32 & 0xFF) << 16 | (o & 0xFF) << 8 | (o >> 32 & 0xFF) << 24);
}

inline std::uint32_t Bilinear(const std::uint32_t* texel, std::uint32_t wx, std::uint32_t wy) {
  return Bilinear(texel[0], texel[1], texel[2], texel[3], wx, wy);
}

// Bilinear with the texel pairs (x, y), (x + 1, y) in top and (x, y + 1), (x + 1, y + 1) in
// bottom and the row weights 256 - wy, wy as floats: the bits of Bilinear. Each row pair is
// weighed in 16-bit lanes (a sum stays below 2^16); the two row sums times their weights and
// their sum stay below 2^24, where floats hold integers exactly.
inline std::uint32_t BilinearPairs(std::uint64_t top, std::uint64_t bottom, std::uint32_t wx, __m128 rowWeight0,
                                   __m128 rowWeight1) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_set1_epi32(static_cast<int>(wx << 16 | (256 - wx)));
  // Channels of the left texel interleaved with those of the right one.
  auto weigh = [&](std::uint64_t pair) {
    const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(pair)), zero);
    return _mm_cvtepi32_ps(_mm_madd_epi16(_mm_unpacklo_epi16(c, _mm_unpackhi_epi64(c, c)), w));
  };
  const __m128 sum = _mm_add_ps(_mm_mul_ps(weigh(top), rowWeight0), _mm_mul_ps(weigh(bottom), rowWeight1));
  __m128i r = _mm_srli_epi32(_mm_add_epi32(_mm_cvttps_epi32(sum), _mm_set1_epi32(32768)), 16);
  r = _mm_packs_epi32(r, r);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
}

inline std::uint32_t PackFloat(const float v[4]) {
  return Pack(FloatToUnorm(v[0], 255), FloatToUnorm(v[1], 255), FloatToUnorm(v[2], 255), FloatToUnorm(v[3], 255));
}

}  // namespace nuvek::raster
