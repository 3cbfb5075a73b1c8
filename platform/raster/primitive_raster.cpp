#include "platform/raster/primitive_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

namespace nuvek::raster {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  if ((a % b) != 0 && (a < 0)) --q;
  return q;
}
// Floor and ceiling of a / 256 for whole pixels of the 1/256 grid, as shifts (C++20 shifts negative values
// arithmetically, which is floor division).
std::int64_t FloorDiv256(std::int64_t a) { return a >> 8; }
std::int64_t CeilDiv256(std::int64_t a) { return -(-a >> 8); }

// A stored vertex holds only its draw's inputs, and the vertices after it may be being
// written by another thread: copies take only what is the vertex's own.
inline void CopyVertex(Vertex& to, const Vertex& from, int attrCount) {
  std::memcpy(&to, &from, sizeof(float) * std::size_t(4 + attrCount * 4));
}

// Vertex positions to the 1/256-pixel grid: round half away from zero, as llround does.
// Exact for floats within the guard band (and well beyond): the sum with 0.5 never rounds.
inline std::int64_t Snap(float v) {
  const double d = double(v) * 256.0;
  const auto i = static_cast<std::int64_t>(std::fabs(d) + 0.5);
  return d < 0 ? -i : i;
}

// Attribute planes of a triangle whose (snapped) corners are xs, ys.
// Inlined into each caller: a rectangle's set-up is short enough for a call to show.
__attribute__((always_inline)) inline void SetPlanes(PixelStage& st, const Vertex* const* v, const float* xs,
                                                     const float* ys, int attrCount, bool flatDepth) {
  const double x0 = xs[0], y0 = ys[0];
  const double e1x = xs[1] - x0, e1y = ys[1] - y0, e2x = xs[2] - x0, e2y = ys[2] - y0;
  const double det = e1x * e2y - e2x * e1y;
  const __m128d divisor = _mm_set1_pd(det);
  auto plane = [&](float a0, float a1, float a2) {
    Plane p;
    if (a0 == a1 && a0 == a2) {  // constant: both gradients are zero
      p.a0 = a0;
      return p;
    }
    const double d1 = double(a1) - a0, d2 = double(a2) - a0;
    // Both quotients in one division of two lanes: the bits of dividing each.
    const __m128d q = _mm_div_pd(_mm_set_pd(d2 * e1x - d1 * e2x, d1 * e2y - d2 * e1y), divisor);
    const double dx = _mm_cvtsd_f64(q), dy = _mm_cvtsd_f64(_mm_unpackhi_pd(q, q));
    p.dx = static_cast<float>(dx);
    p.dy = static_cast<float>(dy);
    p.a0 = (dx == 0 && dy == 0) ? a0 : static_cast<float>(a0 - dx * x0 - dy * y0);
    return p;
  };
  for (int i = 0; i < attrCount; ++i) {
    const float* a = v[0]->attr + 4 * i;
    const float* b = v[1]->attr + 4 * i;
    const float* c = v[2]->attr + 4 * i;
    // Most attributes are the same at all three corners (a colour, an unused input): those
    // four channels are found constant at once.
    const __m128 first = _mm_loadu_ps(a);
    const int constant = _mm_movemask_ps(
        _mm_and_ps(_mm_cmpeq_ps(first, _mm_loadu_ps(b)), _mm_cmpeq_ps(first, _mm_loadu_ps(c))));
    Plane* planes = st.planes[st.attrInput[i]];
    auto channel = [&](int k) { planes[k] = (constant >> k) & 1 ? Plane{a[k], 0, 0} : plane(a[k], b[k], c[k]); };
    if (constant == 15) {
      // Four planes {a[k], 0, 0} in three stores: a0 0 0 a1 | 0 0 a2 0 | 0 a3 0 0.
      const __m128i bits = _mm_castps_si128(first);
      const __m128i lane0 = _mm_setr_epi32(-1, 0, 0, 0), lane1 = _mm_setr_epi32(0, -1, 0, 0);
      const __m128i lane2 = _mm_setr_epi32(0, 0, -1, 0);
      auto* out = reinterpret_cast<__m128i*>(planes);
      static_assert(sizeof(Plane) * 4 == 3 * sizeof(__m128i));
      _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(bits, lane0), _mm_slli_si128(_mm_and_si128(bits, lane1), 8)));
      _mm_storeu_si128(out + 1, _mm_and_si128(bits, lane2));
      _mm_storeu_si128(out + 2, _mm_and_si128(_mm_srli_si128(bits, 8), lane1));
      continue;
    }
    if ((constant & 3) != 0) {
      for (int k = 0; k < 4; ++k) channel(k);
      continue;
    }
    // Both of the first two channels vary (texture coordinates): their planes together,
    // one channel per lane with plane()'s operations in its order.
    const __m128d av = _mm_cvtps_pd(first);
    const __m128d d1 = _mm_sub_pd(_mm_cvtps_pd(_mm_loadu_ps(b)), av);
    const __m128d d2 = _mm_sub_pd(_mm_cvtps_pd(_mm_loadu_ps(c)), av);
    const __m128d dxNum = _mm_sub_pd(_mm_mul_pd(d1, _mm_set1_pd(e2y)), _mm_mul_pd(d2, _mm_set1_pd(e1y)));
    const __m128d dyNum = _mm_sub_pd(_mm_mul_pd(d2, _mm_set1_pd(e1x)), _mm_mul_pd(d1, _mm_set1_pd(e2x)));
    // Rectangles of one size showing pieces of one size of a texture (glyphs) divide the
    // same numbers: the last quotients are kept with their bits, and the divisions, the
    // longest step of the set-up, are skipped when they repeat.
    __m128d dx, dy;
    PixelStage::Quotients& q = st.quotients;
    const __m128i same = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi32(_mm_castpd_si128(dxNum), _mm_load_si128(reinterpret_cast<const __m128i*>(q.dxNum))),
                      _mm_cmpeq_epi32(_mm_castpd_si128(dyNum), _mm_load_si128(reinterpret_cast<const __m128i*>(q.dyNum)))),
        _mm_cmpeq_epi32(_mm_castpd_si128(divisor), _mm_load_si128(reinterpret_cast<const __m128i*>(q.det))));
    if (q.known && _mm_movemask_epi8(same) == 0xFFFF) {
      dx = _mm_load_pd(q.dx);
      dy = _mm_load_pd(q.dy);
    } else {
      dx = _mm_div_pd(dxNum, divisor);
      dy = _mm_div_pd(dyNum, divisor);
      _mm_store_pd(q.dxNum, dxNum);
      _mm_store_pd(q.dyNum, dyNum);
      _mm_store_pd(q.det, divisor);
      _mm_store_pd(q.dx, dx);
      _mm_store_pd(q.dy, dy);
      q.known = true;
    }
    const __m128d moved =
        _mm_sub_pd(_mm_sub_pd(av, _mm_mul_pd(dx, _mm_set1_pd(x0))), _mm_mul_pd(dy, _mm_set1_pd(y0)));
    const __m128d flat = _mm_and_pd(_mm_cmpeq_pd(dx, _mm_setzero_pd()), _mm_cmpeq_pd(dy, _mm_setzero_pd()));
    const __m128d a0 = _mm_or_pd(_mm_and_pd(flat, av), _mm_andnot_pd(flat, moved));
    // Planes 0 and 1, a0 dx dy a0 | dx dy, in two stores.
    const __m128 a0f = _mm_cvtpd_ps(a0), dxf = _mm_cvtpd_ps(dx), dyf = _mm_cvtpd_ps(dy);
    const __m128 first2 = _mm_shuffle_ps(_mm_unpacklo_ps(a0f, dxf), _mm_shuffle_ps(dyf, a0f, _MM_SHUFFLE(1, 1, 0, 0)),
                                         _MM_SHUFFLE(2, 0, 1, 0));
    float* out = &planes[0].a0;
    static_assert(sizeof(Plane) == 3 * sizeof(float));
    _mm_storeu_ps(out, first2);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + 4), _mm_unpacklo_ps(dxf, dyf));
    if ((constant & 12) == 12) {  // the rest of texture coordinates: z and w
      planes[2] = Plane{a[2], 0, 0};
      planes[3] = Plane{a[3], 0, 0};
    } else {
      channel(2);
      channel(3);
    }
  }
  if (flatDepth) {
    st.z = Plane{v[0]->z, 0, 0};
    st.invW = Plane{v[0]->invW, 0, 0};
    return;
  }
  st.z = plane(v[0]->z, v[1]->z, v[2]->z);
  st.invW = plane(v[0]->invW, v[1]->invW, v[2]->invW);
}

void SetConstantPlanes(PixelStage& st, const Vertex& v, int attrCount) {
  for (int i = 0; i < attrCount; ++i)
    for (int c = 0; c < 4; ++c) st.planes[st.attrInput[i]][c] = Plane{v.attr[4 * i + c], 0, 0};
  st.z = Plane{v.z, 0, 0};
  st.invW = Plane{v.invW, 0, 0};
}

}  // namespace

void RasterTriangle(DrawState& ds, const Vertex* const* v, int attrCount) {
  std::int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    X[i] = Snap(v[i]->x);
    Y[i] = Snap(v[i]->y);
  }
  std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return;
  // Clockwise on screen (y down) has a positive area.
  const bool front = ds.frontCCW ? area < 0 : area > 0;
  if ((ds.cull == Cull::BACK && !front) || (ds.cull == Cull::FRONT && front)) return;
  std::int64_t A[3], B[3], C[3], bias[3];
  for (int k = 0; k < 3; ++k) {
    const int i = k, j = (k + 1) % 3;
    A[k] = Y[i] - Y[j];
    B[k] = X[j] - X[i];
    C[k] = X[i] * Y[j] - X[j] * Y[i];
    if (area < 0) {
      A[k] = -A[k];
      B[k] = -B[k];
      C[k] = -C[k];
    }
    const bool topLeft = A[k] > 0 || (A[k] == 0 && B[k] > 0);
    bias[k] = topLeft ? 0 : 1;
  }
  const std::int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  const std::int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  const int yStart = static_cast<int>(std::max<std::int64_t>(ds.clip.top, CeilDiv256(minY - 128)));
  const int yEnd = static_cast<int>(std::min<std::int64_t>(ds.clip.bottom, FloorDiv256(maxY - 128) + 1));
  const int xLo = static_cast<int>(std::max<std::int64_t>(ds.clip.left, CeilDiv256(minX - 128)));
  const int xHi = static_cast<int>(std::min<std::int64_t>(ds.clip.right, FloorDiv256(maxX - 128) + 1));
  if (yStart >= yEnd || xLo >= xHi) return;
  PixelStage& st = ds.stage;
  float xs[3], ys[3];
  for (int i = 0; i < 3; ++i) {
    xs[i] = static_cast<float>(X[i]) / 256.0f;
    ys[i] = static_cast<float>(Y[i]) / 256.0f;
  }
  SetPlanes(st, v, xs, ys, attrCount, ds.flatDepth);
  st.BeginPrimitive();
  // Each sloped edge bounds the row at floor((K - bias) / (256 |A|)), K growing by 256 B
  // per row: step that quotient exactly instead of dividing on every row.
  struct EdgeWalk {
    std::int64_t q, r, d, dq, dr;
    void Start(std::int64_t n, std::int64_t step, std::int64_t divisor) {
      d = divisor;
      q = FloorDiv(n, d);
      r = n - q * d;
      dq = FloorDiv(step, d);
      dr = step - dq * d;
    }
    void Next() {
      q += dq;
      r += dr;
      if (r >= d) {
        r -= d;
        ++q;
      }
    }
  } walk[3];
  const std::int64_t py0 = std::int64_t(yStart) * 256 + 128;
  for (int k = 0; k < 3; ++k)
    if (A[k] != 0) walk[k].Start(A[k] * 128 + B[k] * py0 + C[k] - bias[k], B[k] * 256, std::abs(A[k]) * 256);
  for (int y = yStart; y < yEnd; ++y) {
    const std::int64_t py = std::int64_t(y) * 256 + 128;
    std::int64_t lo = xLo, hi = xHi;
    for (int k = 0; k < 3; ++k) {
      if (A[k] > 0) {
        lo = std::max(lo, -walk[k].q);
        walk[k].Next();
      } else if (A[k] < 0) {
        hi = std::min(hi, walk[k].q + 1);
        walk[k].Next();
      } else if (A[k] * 128 + B[k] * py + C[k] < bias[k]) {
        hi = lo;
      }
    }
    if (lo < hi) st.Shade(y, static_cast<int>(lo), static_cast<int>(hi));
  }
}

void RasterRectangle(DrawState& ds, const Vertex* const* corners, int attrCount) {
  // Corners 0 and 2 are opposite; corner 1 shares x with one of them and y with the other,
  // and the fourth corner the rest, so two corners give every snapped coordinate.
  const std::int64_t X0 = Snap(corners[0]->x), Y0 = Snap(corners[0]->y);
  const std::int64_t X2 = Snap(corners[2]->x), Y2 = Snap(corners[2]->y);
  const std::int64_t left = std::min(X0, X2), right = std::max(X0, X2);
  const std::int64_t top = std::min(Y0, Y2), bottom = std::max(Y0, Y2);
  if (left == right || top == bottom) return;
  const int x0 = static_cast<int>(std::max<std::int64_t>(ds.clip.left, CeilDiv256(left - 128)));
  const int x1 = static_cast<int>(std::min<std::int64_t>(ds.clip.right, CeilDiv256(right - 128)));
  const int y0 = static_cast<int>(std::max<std::int64_t>(ds.clip.top, CeilDiv256(top - 128)));
  const int y1 = static_cast<int>(std::min<std::int64_t>(ds.clip.bottom, CeilDiv256(bottom - 128)));
  if (x0 >= x1 || y0 >= y1) return;
  const float fx0 = static_cast<float>(X0) / 256.0f, fy0 = static_cast<float>(Y0) / 256.0f;
  const float fx2 = static_cast<float>(X2) / 256.0f, fy2 = static_cast<float>(Y2) / 256.0f;
  const bool horizontalFirst = corners[1]->x == corners[2]->x;  // else corner 1 shares x with corner 0
  const float xs[3] = {fx0, horizontalFirst ? fx2 : fx0, fx2};
  const float ys[3] = {fy0, horizontalFirst ? fy0 : fy2, fy2};
  PixelStage& st = ds.stage;
  SetPlanes(st, corners, xs, ys, attrCount, ds.flatDepth);
  st.BeginPrimitive();
  st.ShadeRectangle(y0, y1, x0, x1);
}

// Sutherland-Hodgman against the guard band, then a fan. Attributes are linear in screen
// space (they are stored divided by w), so interpolating them along the cut is exact.
void ClipAndRaster(DrawState& ds, const Vertex* const* tri, int attrCount, float gx0, float gy0, float gx1,
                   float gy1) {
  bool inside = true;
  for (int i = 0; i < 3; ++i)
    inside = inside && tri[i]->x >= gx0 && tri[i]->x <= gx1 && tri[i]->y >= gy0 && tri[i]->y <= gy1;
  if (inside) {
    RasterTriangle(ds, tri, attrCount);
    return;
  }
  Vertex a[9], b[9];
  int n = 3;
  const int floats = 4 + attrCount * 4;
  for (int i = 0; i < 3; ++i) CopyVertex(a[i], *tri[i], attrCount);
  auto lerp = [&](const Vertex& p, const Vertex& q, float t) {
    Vertex r;
    const float* pf = &p.x;
    const float* qf = &q.x;
    float* rf = &r.x;
    for (int i = 0; i < 4; ++i) rf[i] = pf[i] + (qf[i] - pf[i]) * t;
    for (int i = 0; i < floats - 4; ++i) r.attr[i] = p.attr[i] + (q.attr[i] - p.attr[i]) * t;
    return r;
  };
  for (int plane = 0; plane < 4 && n > 0; ++plane) {
    auto dist = [&](const Vertex& p) {
      switch (plane) {
        case 0: return p.x - gx0;
        case 1: return gx1 - p.x;
        case 2: return p.y - gy0;
        default: return gy1 - p.y;
      }
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Vertex& p = a[i];
      const Vertex& q = a[(i + 1) % n];
      const float dp = dist(p), dq = dist(q);
      if (dp >= 0) b[m++] = p;
      if ((dp >= 0) != (dq >= 0)) b[m++] = lerp(p, q, dp / (dp - dq));
    }
    n = m;
    std::copy(b, b + n, a);
  }
  for (int i = 1; i + 1 < n; ++i) {
    const Vertex* fan[3] = {&a[0], &a[i], &a[i + 1]};
    RasterTriangle(ds, fan, attrCount);
  }
}

void RasterPoint(DrawState& ds, const Vertex& v, int attrCount) {
  const std::int64_t X = Snap(v.x), Y = Snap(v.y);
  const std::int64_t px = CeilDiv256(X) - 1, py = CeilDiv256(Y) - 1;
  if (px < ds.clip.left || px >= ds.clip.right || py < ds.clip.top || py >= ds.clip.bottom) return;
  SetConstantPlanes(ds.stage, v, attrCount);
  ds.stage.BeginPrimitive();
  ds.stage.Shade(static_cast<int>(py), static_cast<int>(px), static_cast<int>(px) + 1);
}

// Diamond-exit approximation: along the major axis every pixel whose centre lies in
// [start, end) in the direction of travel, so the last pixel is left for the next line.
void RasterLine(DrawState& ds, const Vertex& a, const Vertex& b, int attrCount, float gx0, float gy0, float gx1,
                float gy1) {
  // Cut the line to the guard band first (Liang-Barsky) so the arithmetic stays in range.
  double t0 = 0, t1 = 1;
  const double ddx = double(b.x) - a.x, ddy = double(b.y) - a.y;
  const double p[4] = {-ddx, ddx, -ddy, ddy};
  const double q[4] = {double(a.x) - gx0, gx1 - double(a.x), double(a.y) - gy0, gy1 - double(a.y)};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  if (t0 > t1) return;
  const int floats = attrCount * 4;
  auto cut = [&](double t) {
    Vertex v;
    const auto ft = static_cast<float>(t);
    v.x = static_cast<float>(a.x + ddx * t);
    v.y = static_cast<float>(a.y + ddy * t);
    v.z = a.z + (b.z - a.z) * ft;
    v.invW = a.invW + (b.invW - a.invW) * ft;
    for (int k = 0; k < floats; ++k) v.attr[k] = a.attr[k] + (b.attr[k] - a.attr[k]) * ft;
    return v;
  };
  Vertex v0, v1;
  if (t0 > 0)
    v0 = cut(t0);
  else
    CopyVertex(v0, a, attrCount);
  if (t1 < 1)
    v1 = cut(t1);
  else
    CopyVertex(v1, b, attrCount);
  const double x0 = std::llround(double(v0.x) * 256.0) / 256.0, y0 = std::llround(double(v0.y) * 256.0) / 256.0;
  const double x1 = std::llround(double(v1.x) * 256.0) / 256.0, y1 = std::llround(double(v1.y) * 256.0) / 256.0;
  const double dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double s0 = xMajor ? x0 : y0, s1 = xMajor ? x1 : y1;
  const double minor0 = xMajor ? y0 : x0, slope = xMajor ? dy / dx : dx / dy;
  const int dir = s1 > s0 ? 1 : -1;
  // Pixel indices i with centre c = i + 0.5: dir > 0: s0 <= c < s1; dir < 0: s1 < c <= s0.
  long long first, last;
  if (dir > 0) {
    first = static_cast<long long>(std::ceil(s0 - 0.5));
    last = static_cast<long long>(std::ceil(s1 - 0.5)) - 1;
  } else {
    first = static_cast<long long>(std::floor(s0 - 0.5));
    last = static_cast<long long>(std::floor(s1 - 0.5)) + 1;
  }
  const int lo = xMajor ? ds.clip.left : ds.clip.top, hi = xMajor ? ds.clip.right : ds.clip.bottom;
  if (dir > 0) {
    first = std::max<long long>(first, lo);
    last = std::min<long long>(last, hi - 1);
  } else {
    first = std::min<long long>(first, hi - 1);
    last = std::max<long long>(last, lo);
  }
  Vertex v;
  for (long long i = first; dir > 0 ? i <= last : i >= last; i += dir) {
    const double c = double(i) + 0.5;
    const double t = (c - s0) / (s1 - s0);
    const long long m = static_cast<long long>(std::floor(minor0 + (c - s0) * slope));
    const long long px = xMajor ? i : m, py = xMajor ? m : i;
    if (px < ds.clip.left || px >= ds.clip.right || py < ds.clip.top || py >= ds.clip.bottom) continue;
    const float ft = static_cast<float>(t);
    v.z = v0.z + (v1.z - v0.z) * ft;
    v.invW = v0.invW + (v1.invW - v0.invW) * ft;
    for (int k = 0; k < floats; ++k) v.attr[k] = v0.attr[k] + (v1.attr[k] - v0.attr[k]) * ft;
    SetConstantPlanes(ds.stage, v, attrCount);
    ds.stage.BeginPrimitive();
    ds.stage.Shade(static_cast<int>(py), static_cast<int>(px), static_cast<int>(px) + 1);
  }
}

}  // namespace nuvek::raster
