#pragma once

// Attribute planes and what the row paths read from them: packed colours and the texel
// rows that pixel rows sample. The vector forms do the float operations of the scalar ones
// in the same order, lane by lane, so they give the same bits.

#include <cstdint>

#include <emmintrin.h>

namespace nuvek::raster {

// Attribute plane: value at pixel position (px, py) = (a0 + dy * py) + dx * px.
struct Plane {
  float a0 = 0, dx = 0, dy = 0;
  float At(float px, float py) const { return (a0 + dy * py) + dx * px; }
};

// Texel coordinates kept in a safe integer range whatever the float says. Equal to
// std::floor in that range, without the library call.
inline int SafeFloor(float v) {
  if (!(v > -1.0e9f)) return -1000000000;
  if (v > 1.0e9f) return 1000000000;
  const int i = static_cast<int>(v);
  return static_cast<float>(i) > v ? i - 1 : i;
}

// The texel row of a texture of height rows that the pixel at (px, py) samples through the
// plane of v: the row holding it (point sampling) or the row whose centre it lies on
// (linear); -1 between two rows' centres or outside the texture.
inline int TexelRow(const Plane& v, float px, float py, int height, bool linear) {
  const float t = v.At(px, py) * static_cast<float>(height);
  int row;
  if (!linear) {
    row = SafeFloor(t);
  } else {
    const int f = SafeFloor(t * 256.0f - 128.0f);
    if ((f & 255) != 0) return -1;
    row = f >> 8;
  }
  return row < 0 || row >= height ? -1 : row;
}

// TexelRow for the pixels at px of rows y0 .. y0 + count - 1 (their centres at y + 0.5).
inline void TexelRows(const Plane& v, float px, int y0, int count, int height, bool linear, int* rows) {
  int i = 0;
  const __m128 a0 = _mm_set1_ps(v.a0), dy = _mm_set1_ps(v.dy), dxpx = _mm_set1_ps(v.dx * px);
  const __m128 h = _mm_set1_ps(static_cast<float>(height)), half = _mm_set1_ps(0.5f);
  const __m128 low = _mm_set1_ps(-1.0e9f), high = _mm_set1_ps(1.0e9f);
  __m128i ys = _mm_setr_epi32(y0, y0 + 1, y0 + 2, y0 + 3);
  for (; i + 4 <= count; i += 4, ys = _mm_add_epi32(ys, _mm_set1_epi32(4))) {
    const int y = y0 + i;
    const __m128 py = _mm_add_ps(_mm_cvtepi32_ps(ys), half);
    __m128 t = _mm_mul_ps(_mm_add_ps(_mm_add_ps(a0, _mm_mul_ps(dy, py)), dxpx), h);
    if (linear) t = _mm_sub_ps(_mm_mul_ps(t, _mm_set1_ps(256.0f)), _mm_set1_ps(128.0f));
    // Values SafeFloor clamps (and NaN) go the scalar way.
    if (_mm_movemask_ps(_mm_and_ps(_mm_cmpgt_ps(t, low), _mm_cmple_ps(t, high))) != 0xF) {
      for (int k = 0; k < 4; ++k) rows[i + k] = TexelRow(v, px, static_cast<float>(y + k) + 0.5f, height, linear);
      continue;
    }
    const __m128i truncated = _mm_cvttps_epi32(t);
    __m128i f = _mm_add_epi32(truncated, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), t)));
    __m128i bad = _mm_setzero_si128();
    if (linear) {
      bad = _mm_cmpeq_epi32(_mm_and_si128(f, _mm_set1_epi32(255)), _mm_setzero_si128());
      bad = _mm_xor_si128(bad, _mm_set1_epi32(-1));
      f = _mm_srai_epi32(f, 8);
    }
    bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmplt_epi32(f, _mm_setzero_si128()),
                                         _mm_xor_si128(_mm_cmplt_epi32(f, _mm_set1_epi32(height)), _mm_set1_epi32(-1))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + i), _mm_or_si128(f, bad));
  }
  for (; i < count; ++i) rows[i] = TexelRow(v, px, static_cast<float>(y0 + i) + 0.5f, height, linear);
}

// Float to 8-bit UNORM per channel as FloatToUnorm(v, 255) does, four channels at once.
inline __m128i Unorm8x4(__m128 v) {
  const __m128i scaled = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
  const __m128 positive = _mm_cmpgt_ps(v, _mm_setzero_ps());  // false for NaN
  const __m128 full = _mm_cmpge_ps(v, _mm_set1_ps(1.0f));
  const __m128i inside = _mm_and_si128(scaled, _mm_castps_si128(_mm_andnot_ps(full, positive)));
  return _mm_or_si128(inside, _mm_and_si128(_mm_set1_epi32(255), _mm_castps_si128(full)));
}

// The packed colour (blue in the low byte) of four planes r, g, b, a at (px, py).
inline std::uint32_t PackedColorAt(const Plane* rgba, float px, float py) {
  const __m128 a0 = _mm_setr_ps(rgba[2].a0, rgba[1].a0, rgba[0].a0, rgba[3].a0);
  const __m128 dy = _mm_setr_ps(rgba[2].dy, rgba[1].dy, rgba[0].dy, rgba[3].dy);
  const __m128 dx = _mm_setr_ps(rgba[2].dx, rgba[1].dx, rgba[0].dx, rgba[3].dx);
  const __m128 v = _mm_add_ps(_mm_add_ps(a0, _mm_mul_ps(dy, _mm_set1_ps(py))), _mm_mul_ps(dx, _mm_set1_ps(px)));
  const __m128i c = Unorm8x4(v);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(c, c), _mm_setzero_si128())));
}

// PackedColorAt at px of rows y0 .. y0 + count - 1 (their centres at y + 0.5), the planes
// gathered once for all of them.
inline void PackedColorsDown(const Plane* rgba, float px, int y0, int count, std::uint32_t* out) {
  int i = 0;
  if (count >= 4) {
    // Four rows a step: a vector per channel holding one row per lane, with the same
    // operations on each value.
    struct Channel {
      __m128 a0, dy, dxpx;
      __m128i At(__m128 py) const { return Unorm8x4(_mm_add_ps(_mm_add_ps(a0, _mm_mul_ps(dy, py)), dxpx)); }
    };
    auto channel = [&](const Plane& p) { return Channel{_mm_set1_ps(p.a0), _mm_set1_ps(p.dy), _mm_set1_ps(p.dx * px)}; };
    const Channel b = channel(rgba[2]), g = channel(rgba[1]), r = channel(rgba[0]), a = channel(rgba[3]);
    __m128i ys = _mm_setr_epi32(y0, y0 + 1, y0 + 2, y0 + 3);
    for (; i + 4 <= count; i += 4, ys = _mm_add_epi32(ys, _mm_set1_epi32(4))) {
      const __m128 py = _mm_add_ps(_mm_cvtepi32_ps(ys), _mm_set1_ps(0.5f));
      const __m128i low = _mm_or_si128(b.At(py), _mm_slli_epi32(g.At(py), 8));
      const __m128i high = _mm_or_si128(_mm_slli_epi32(r.At(py), 16), _mm_slli_epi32(a.At(py), 24));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(low, high));
    }
  }
  const __m128 a0 = _mm_setr_ps(rgba[2].a0, rgba[1].a0, rgba[0].a0, rgba[3].a0);
  const __m128 dy = _mm_setr_ps(rgba[2].dy, rgba[1].dy, rgba[0].dy, rgba[3].dy);
  const __m128 dxpx =
      _mm_mul_ps(_mm_setr_ps(rgba[2].dx, rgba[1].dx, rgba[0].dx, rgba[3].dx), _mm_set1_ps(px));
  for (; i < count; ++i) {
    const float py = static_cast<float>(y0 + i) + 0.5f;
    const __m128i c = Unorm8x4(_mm_add_ps(_mm_add_ps(a0, _mm_mul_ps(dy, _mm_set1_ps(py))), dxpx));
    out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(c, c), _mm_setzero_si128())));
  }
}

}  // namespace nuvek::raster
