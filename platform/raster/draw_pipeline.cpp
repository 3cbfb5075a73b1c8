#include "platform/raster/draw_pipeline.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "platform/raster/format_info.h"
#include "platform/raster/pixel_kernels.h"
#include "platform/raster/plane_rows.h"
#include "platform/raster/shader_code.h"
#include "platform/raster/worker_pool.h"

namespace nuvek::raster {

namespace {

using shader::Float4;
using shader::Recognised;

constexpr float kGuardBand = 4096.0f;

std::atomic<bool> gRectangleRows{true};  // pixels around the target that triangles are clipped to
std::atomic<bool> gFixedRowSampling{true};

// Vertex flags of the vertex stage.
constexpr std::uint8_t kVertexValid = 1;        // finite, W > 0: its primitives are drawn
constexpr std::uint8_t kVertexPerspective = 2;  // W != 1
constexpr std::uint8_t kVertexInGuardBand = 4;

// How the set-up draws a primitive.
enum PrimKind : std::uint8_t {
  kPrimSkip,       // nothing to draw
  kPrimConsumed,   // drawn with the primitive before it
  kPrimPoint,
  kPrimLine,
  kPrimTriangle,
  kPrimRectangle,  // with the next triangle, as one rectangle
};

// Work is cut into pieces of these sizes so a big draw spreads over the threads.
constexpr std::size_t kVertexChunk = 2048;
constexpr std::size_t kPrimChunk = 1024;

// v / 255 for every 8-bit value, as the UNORM decoders compute it.
const struct Unorm8Table {
  float v[256];
  Unorm8Table() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
  }
  float operator[](int i) const { return v[i]; }
} kUnorm8;

// ---------------------------------------------------------------------------------------
// Resolved state of one draw

struct SamplerBinding {
  SamplerDesc desc;  // an unbound slot samples with the default state
};

struct Target {
  std::uint8_t* bits = nullptr;
  int width = 0, height = 0;
  std::uint32_t pitch = 0;
  Format format = Format::UNKNOWN;
  std::uint32_t bytes = 0;
  bool unorm8 = false;
};

struct ClipRect {
  int left, top, right, bottom;  // right and bottom exclusive
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  if ((a % b) != 0 && (a < 0)) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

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

// ---------------------------------------------------------------------------------------
// Sampling

class Sampler final : public shader::SampleSource {
 public:
  const TextureBinding* textures = nullptr;
  const SamplerBinding* samplers = nullptr;

  Float4 Sample(int texture, int sampler, float u, float v, const float* gradient) const override {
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

  static Float4 SampleLevel(const TextureBinding& t, int levelIndex, bool linear, const SamplerDesc& s,
                            float u, float v) {
    const TexLevel& level = t.levels[levelIndex];
    Float4 r{};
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

  static Float4 SampleTexture(const TextureBinding& t, const SamplerDesc& s, float u, float v,
                              const float* gradient) {
    if (!t.valid) return Float4{};
    const bool linearFilter = s.Filter == SampleFilter::MIN_MAG_LINEAR_MIP_POINT || s.Filter == SampleFilter::MIN_MAG_MIP_LINEAR;
    const bool mipLinear = s.Filter == SampleFilter::MIN_MAG_POINT_MIP_LINEAR || s.Filter == SampleFilter::MIN_MAG_MIP_LINEAR;
    const float lod = Lod(t, s, gradient);
    const int last = t.levelCount - 1;
    if (lod <= 0.0f || last == 0) return SampleLevel(t, 0, linearFilter, s, u, v);
    if (!mipLinear) return SampleLevel(t, std::min(last, static_cast<int>(std::floor(lod + 0.5f))), linearFilter, s, u, v);
    const int l0 = std::min(last, static_cast<int>(std::floor(lod)));
    const int l1 = std::min(last, l0 + 1);
    const float f = l0 == l1 ? 0.0f : lod - static_cast<float>(l0);
    const Float4 a = SampleLevel(t, l0, linearFilter, s, u, v);
    if (f == 0.0f) return a;
    const Float4 b = SampleLevel(t, l1, linearFilter, s, u, v);
    Float4 r;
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

// ---------------------------------------------------------------------------------------
// Per-draw pixel stage

struct PixelStage {
  const shader::Program* ps = nullptr;
  bool fast = false;  // the recognised program runs through the specialised code
  Target target;
  BlendSetup blend;
  std::uint32_t alphaRef = 0;  // the alpha test: sources with less 8-bit alpha are discarded
  const TextureBinding* textures = nullptr;  // kMaxResourceSlots of each, in the draw's record
  const SamplerBinding* samplers = nullptr;
  Sampler sampler;
  shader::ExecutionContext exec;
  int inputCount = 0;
  int positionInput = -1;  // PS input fed by SV_Position
  std::uint32_t* span = nullptr;  // scratch of the target's width
  std::uint32_t* spanColors = nullptr;

  // Current primitive
  Plane planes[shader::kMaxInputs][4];
  Plane z, invW;
  bool perspective = false;
  float gradients[shader::kMaxInputs * 4] = {};
  // Specialised texture fetch for the current primitive: level 0 of an 8-bit texture.
  bool fastFetch = false;
  bool fetchLinear = false;
  // How Shade handles the rows of the current primitive, decided once per primitive.
  enum class RowPath {
    General,
    SolidRows,   // recognised colour program, colour constant along each row
    WhiteImage,  // texel * colour with one texel per pixel along rows: white rows blend the texels
  };
  RowPath rowPath = RowPath::General;
  bool colorConstant = false;  // the colour is the same everywhere: constColor
  std::uint32_t constColor = 0;
  // OneToOneColumn of the last span when u does not change down the rows.
  mutable int texelSpanX0 = 0, texelSpanX1 = -1, texelSpanTx0 = -1;

  void BeginPrimitive() {
    for (int i = 0; i < inputCount; ++i) {
      gradients[4 * i + 0] = planes[i][0].dx;
      gradients[4 * i + 1] = planes[i][1].dx;
      gradients[4 * i + 2] = planes[i][0].dy;
      gradients[4 * i + 3] = planes[i][1].dy;
    }
    fastFetch = false;
    rowPath = RowPath::General;
    texelSpanX1 = -1;
    if (!fast) return;
    BeginFastFetch();
    if (target.format != Format::B8G8R8A8_UNORM || ps->colorInput < 0 || !ColorIsRowConstant()) return;
    const Plane* c = planes[ps->colorInput];
    colorConstant = c[0].dy == 0 && c[1].dy == 0 && c[2].dy == 0 && c[3].dy == 0;
    if (colorConstant) constColor = ColorAt(0.5f, 0.5f);
    if (ps->recognised == Recognised::Color) {
      rowPath = RowPath::SolidRows;
    } else if (fastFetch && ps->recognised == Recognised::TextureModulate && OneTexelPerPixel() &&
               (!colorConstant || constColor == 0xFFFFFFFFu)) {
      rowPath = RowPath::WhiteImage;
    }
  }

  void BeginFastFetch() {
    if (ps->texCoordInput < 0) return;
    const TextureBinding& t = textures[0];
    const SamplerDesc& s = samplers[0].desc;
    if (!t.valid || !t.unorm8) return;
    if (t.levelCount > 1 && Sampler::Lod(t, s, gradients + 4 * ps->texCoordInput) > 0.0f) return;
    fastFetch = true;
    fetchLinear = s.Filter == SampleFilter::MIN_MAG_LINEAR_MIP_POINT || s.Filter == SampleFilter::MIN_MAG_MIP_LINEAR;
  }

  // Texture coordinates step one texel per pixel along rows of a B8G8R8A8 texture.
  bool OneTexelPerPixel() const {
    const Plane* uv = planes[ps->texCoordInput];
    const TextureBinding& t = textures[0];
    return t.format == Format::B8G8R8A8_UNORM && uv[1].dx == 0.0f &&
           uv[0].dx * static_cast<float>(t.levels[0].width) == 1.0f;
  }

  std::uint32_t RowColor(int x0, int y) const {
    return colorConstant ? constColor : ColorAt(static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f);
  }

  void Inputs(float px, float py, Float4* in) const {
    const float w = perspective ? 1.0f / invW.At(px, py) : 1.0f;
    for (int i = 0; i < inputCount; ++i)
      for (int c = 0; c < 4; ++c) in[i].v[c] = perspective ? planes[i][c].At(px, py) * w : planes[i][c].At(px, py);
    if (positionInput >= 0) in[positionInput] = Float4{{px, py, z.At(px, py), 1.0f}};
  }

  std::uint32_t ColorAt(float px, float py) const {
    return PackedColorAt(planes[ps->colorInput], px, py);
  }

  bool ColorIsRowConstant() const {
    const Plane* p = planes[ps->colorInput];
    return p[0].dx == 0 && p[1].dx == 0 && p[2].dx == 0 && p[3].dx == 0;
  }

  // An image drawn at its own size samples consecutive texel centres of one texel row: the
  // row is a plain copy. False when the row is anything else.
  bool CopyRowOneToOne(int y, int x0, int x1, std::uint32_t* out) const {
    const std::uint32_t* row = OneToOneRow(y, x0, x1);
    if (!row) return false;
    std::memcpy(out, row, std::size_t(x1 - x0) * 4);
    return true;
  }

  // The texels of such a row in the texture's own memory, or null.
  const std::uint32_t* OneToOneRow(int y, int x0, int x1) const {
    return OneTexelPerPixel() ? OneToOneTexels(y, x0, x1) : nullptr;
  }

  // OneToOneRow once OneTexelPerPixel holds: v does not change along the row, so both ends
  // share the texel row.
  const std::uint32_t* OneToOneTexels(int y, int x0, int x1) const {
    // With u constant down the rows, the columns of a span repeat on every row of it.
    if (planes[ps->texCoordInput][0].dy != 0.0f || x0 != texelSpanX0 || x1 != texelSpanX1) {
      texelSpanX0 = x0;
      texelSpanX1 = x1;
      texelSpanTx0 = OneToOneColumn(y, x0, x1);
    }
    return TexelsFrom(y, x0, texelSpanTx0);
  }

  // The texels from column tx0 of the texel row that row y samples at x0, or null when tx0
  // is negative or the row samples between texel rows or outside the texture.
  const std::uint32_t* TexelsFrom(int y, int x0, int tx0) const {
    if (tx0 < 0) return nullptr;
    const TexLevel& level = textures[0].levels[0];
    const int ty = TexelRow(planes[ps->texCoordInput][1], static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f,
                            level.height, fetchLinear);
    return ty < 0 ? nullptr : reinterpret_cast<const std::uint32_t*>(level.bits + std::size_t(ty) * level.pitch) + tx0;
  }

  // The first of the consecutive texel centres of one texel row that x0..x1 of row y
  // sample, or -1 when the span samples anything else.
  int OneToOneColumn(int y, int x0, int x1) const {
    const Plane* uv = planes[ps->texCoordInput];
    const TexLevel& level = textures[0].levels[0];
    const float py = static_cast<float>(y) + 0.5f;
    const float w = static_cast<float>(level.width);
    const float u0 = uv[0].At(static_cast<float>(x0) + 0.5f, py) * w;
    const float u1 = uv[0].At(static_cast<float>(x1 - 1) + 0.5f, py) * w;
    int tx0, tx1;
    bool centred = true;
    if (!fetchLinear) {
      tx0 = SafeFloor(u0);
      tx1 = SafeFloor(u1);
    } else {
      const int fx0 = SafeFloor(u0 * 256.0f - 128.0f), fx1 = SafeFloor(u1 * 256.0f - 128.0f);
      centred = ((fx0 | fx1) & 255) == 0;  // else between texel centres
      tx0 = fx0 >> 8;
      tx1 = fx1 >> 8;
    }
    return centred && tx1 == tx0 + (x1 - x0) - 1 && tx0 >= 0 && tx1 < level.width ? tx0 : -1;
  }

  // Bilinear texels of a B8G8R8A8 texture along a row whose v does not change along it: the
  // two texel rows and their weight are found once, and only columns outside the texture
  // are wrapped. The same bits as the texel-by-texel loop below.
  void BilinearRowsFixed(int y, int x0, int x1, std::uint32_t* out) const {
    const Plane* uv = planes[ps->texCoordInput];
    const TexLevel& level = textures[0].levels[0];
    const SamplerDesc& s = samplers[0].desc;
    const float py = static_cast<float>(y) + 0.5f;
    const float uRow = uv[0].a0 + uv[0].dy * py, vRow = uv[1].a0 + uv[1].dy * py;
    const float w = static_cast<float>(level.width), h = static_cast<float>(level.height);
    // uv[1].dx is zero, so every pixel gets this fy.
    const int fy = SafeFloor((vRow + uv[1].dx * (static_cast<float>(x0) + 0.5f)) * h * 256.0f - 128.0f);
    const std::uint32_t wy = fy & 255;
    bool borderY[2] = {false, false};
    const int ty[2] = {WrapCoord(fy >> 8, level.height, s.AddressV, borderY[0]),
                       WrapCoord((fy >> 8) + 1, level.height, s.AddressV, borderY[1])};
    const std::uint32_t edge = PackFloat(s.BorderColor);
    const auto* top = reinterpret_cast<const std::uint32_t*>(level.bits + std::size_t(ty[0]) * level.pitch);
    const auto* bottom = reinterpret_cast<const std::uint32_t*>(level.bits + std::size_t(ty[1]) * level.pitch);
    const auto inner = static_cast<unsigned>(level.width) - 1;
    const bool rowsInside = !borderY[0] && !borderY[1];
    const __m128 rowWeight0 = _mm_set1_ps(static_cast<float>(256 - wy)), rowWeight1 = _mm_set1_ps(static_cast<float>(wy));
    // With u fixed along the row as well (a slice stretched across), every pixel gets the
    // texel of the first.
    const int end = uv[0].dx == 0.0f ? std::min(x1, x0 + 1) : x1;
    // The columns four pixels at a time, with the float steps of the texel-by-texel loop,
    // into the colour scratch, which FastSource fills only after the fetch.
    const int n = end - x0;
    int* columns = reinterpret_cast<int*>(spanColors);
    const __m128 uRow4 = _mm_set1_ps(uRow), du4 = _mm_set1_ps(uv[0].dx), w4 = _mm_set1_ps(w);
    for (int i = 0; i < n; i += 4) {
      const int x = x0 + i;
      const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), _mm_set1_ps(0.5f));
      const __m128 u = _mm_mul_ps(_mm_mul_ps(_mm_add_ps(uRow4, _mm_mul_ps(du4, px)), w4), _mm_set1_ps(256.0f));
      alignas(16) int four[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(four), SafeFloor4(_mm_sub_ps(u, _mm_set1_ps(128.0f))));
      std::memcpy(columns + i, four, sizeof(int) * std::size_t(std::min(4, n - i)));
    }
    auto pixel = [&](int fx) {
      const std::uint32_t wx = fx & 255;
      const int ix = fx >> 8;
      if (rowsInside && static_cast<unsigned>(ix) < inner) {
        std::uint64_t upper, lower;
        std::memcpy(&upper, top + ix, 8);
        std::memcpy(&lower, bottom + ix, 8);
        return BilinearPairs(upper, lower, wx, rowWeight0, rowWeight1);
      }
      bool borderX[2] = {false, false};
      const int tx[2] = {WrapCoord(ix, level.width, s.AddressU, borderX[0]),
                         WrapCoord(ix + 1, level.width, s.AddressU, borderX[1])};
      std::uint32_t t[4];
      for (int k = 0; k < 4; ++k) {
        std::uint32_t texel = edge;
        if (!borderX[k & 1] && !borderY[k >> 1]) std::memcpy(&texel, (k >> 1 ? bottom : top) + tx[k & 1], 4);
        t[k] = texel;
      }
      return BilinearPairs(t[0] | std::uint64_t(t[1]) << 32, t[2] | std::uint64_t(t[3]) << 32, wx, rowWeight0,
                           rowWeight1);
    };
    // Wide vectors take the groups inside the texture; the rest, and what they leave, go
    // a pixel at a time.
    for (int i = 0; i < n;) {
      if (rowsInside) i += BilinearRows(top, bottom, columns + i, static_cast<int>(inner), wy, out + i, n - i);
      for (const int stop = std::min(n, i + 8); i < stop; ++i) out[i] = pixel(columns[i]);
    }
    std::fill(out + (end - x0), out + (x1 - x0), out[0]);
  }

  // Texels of texture 0 along a row, as packed 8-bit pixels.
  void FetchRow(int y, int x0, int x1, std::uint32_t* out) const {
    const Plane* uv = planes[ps->texCoordInput];
    const TextureBinding& t = textures[0];
    const TexLevel& level = t.levels[0];
    const SamplerDesc& s = samplers[0].desc;
    const float py = static_cast<float>(y) + 0.5f;
    const float uRow = uv[0].a0 + uv[0].dy * py, vRow = uv[1].a0 + uv[1].dy * py;
    const float w = static_cast<float>(level.width), h = static_cast<float>(level.height);
    if (CopyRowOneToOne(y, x0, x1, out)) return;
    // Texels that lie inside a B8G8R8A8 texture are read straight from its memory: every
    // address mode leaves such coordinates as they are.
    const bool direct = t.format == Format::B8G8R8A8_UNORM;
    const auto width = static_cast<unsigned>(level.width), height = static_cast<unsigned>(level.height);
    bool border = false;
    if (!fetchLinear) {
      for (int x = x0; x < x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const int fx = SafeFloor((uRow + uv[0].dx * px) * w), fy = SafeFloor((vRow + uv[1].dx * px) * h);
        if (direct && static_cast<unsigned>(fx) < width && static_cast<unsigned>(fy) < height) {
          out[x - x0] = Texel(level, fx, fy);
          continue;
        }
        border = false;
        const int tx = WrapCoord(fx, level.width, s.AddressU, border);
        const int ty = WrapCoord(fy, level.height, s.AddressV, border);
        out[x - x0] = border ? PackFloat(s.BorderColor) : FetchPacked(t, level, tx, ty);
      }
      return;
    }
    if (direct && uv[1].dx == 0.0f && gFixedRowSampling.load(std::memory_order_relaxed)) {
      BilinearRowsFixed(y, x0, x1, out);
      return;
    }
    for (int x = x0; x < x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const int fx = SafeFloor((uRow + uv[0].dx * px) * w * 256.0f - 128.0f);
      const int fy = SafeFloor((vRow + uv[1].dx * px) * h * 256.0f - 128.0f);
      const std::uint32_t wx = fx & 255, wy = fy & 255;
      const int ix = fx >> 8, iy = fy >> 8;
      std::uint32_t texel[4];
      if (direct && static_cast<unsigned>(ix) < width - 1 && static_cast<unsigned>(iy) < height - 1) {
        const std::uint8_t* p = level.bits + std::size_t(iy) * level.pitch + std::size_t(ix) * 4;
        std::memcpy(&texel[0], p, 4);
        if ((wx | wy) == 0) {
          out[x - x0] = texel[0];
          continue;
        }
        std::memcpy(&texel[1], p + 4, 4);
        std::memcpy(&texel[2], p + level.pitch, 4);
        std::memcpy(&texel[3], p + level.pitch + 4, 4);
        out[x - x0] = Bilinear(texel, wx, wy);
        continue;
      }
      if (s.AddressU != AddressMode::BORDER && s.AddressV != AddressMode::BORDER && wx == 0 &&
          wy == 0) {
        out[x - x0] = FetchPacked(t, level, WrapCoord(ix, level.width, s.AddressU, border),
                                  WrapCoord(iy, level.height, s.AddressV, border));
        continue;
      }
      // The two columns and two rows of the four texels, each wrapped once.
      bool borderX[2] = {false, false}, borderY[2] = {false, false};
      const int tx[2] = {WrapCoord(ix, level.width, s.AddressU, borderX[0]),
                         WrapCoord(ix + 1, level.width, s.AddressU, borderX[1])};
      const int ty[2] = {WrapCoord(iy, level.height, s.AddressV, borderY[0]),
                         WrapCoord(iy + 1, level.height, s.AddressV, borderY[1])};
      for (int k = 0; k < 4; ++k)
        texel[k] = borderX[k & 1] || borderY[k >> 1] ? PackFloat(s.BorderColor)
                                                       : FetchPacked(t, level, tx[k & 1], ty[k >> 1]);
      out[x - x0] = Bilinear(texel, wx, wy);
    }
  }

  // Source colours of the recognised programs for x0..x1 of row y into span.
  void FastSource(int y, int x0, int x1) {
    const int n = x1 - x0;
    const float py = static_cast<float>(y) + 0.5f;
    const Recognised kind = ps->recognised;
    if (kind == Recognised::Color) {
      for (int x = x0; x < x1; ++x) span[x - x0] = ColorAt(static_cast<float>(x) + 0.5f, py);
      return;
    }
    // Texel row: specialised fetch, or the general sampler rounded to 8 bits.
    if (fastFetch) {
      FetchRow(y, x0, x1, span);
    } else {
      const Plane* uv = planes[ps->texCoordInput];
      for (int x = x0; x < x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const Float4 t = Sampler::SampleTexture(textures[0], samplers[0].desc, uv[0].At(px, py), uv[1].At(px, py),
                                                gradients + 4 * ps->texCoordInput);
        span[x - x0] = PackFloat(t.v);
      }
    }
    if (kind == Recognised::TexturePalette) {
      for (int i = 0; i < n; ++i) {
        const float r = static_cast<float>(ChannelR(span[i])) / 255.0f;
        const Float4 p = Sampler::SampleTexture(textures[1], samplers[1].desc, r * 0.99609375f + 0.001953125f, 0.5f, nullptr);
        span[i] = PackFloat(p.v);
      }
      return;
    }
    const bool constant = ColorIsRowConstant();
    const std::uint32_t rowColor = constant ? ColorAt(static_cast<float>(x0) + 0.5f, py) : 0;
    if (kind == Recognised::TextureModulate) {
      if (constant) {
        ModulateSpan(span, rowColor, n);
      } else {
        for (int x = x0; x < x1; ++x) spanColors[x - x0] = ColorAt(static_cast<float>(x) + 0.5f, py);
        ModulateSpanVarying(span, spanColors, n);
      }
      return;
    }
    for (int i = 0; i < n; ++i) {
      const std::uint32_t c = constant ? rowColor : ColorAt(static_cast<float>(x0 + i) + 0.5f, py);
      const std::uint32_t t = span[i];
      switch (kind) {
        case Recognised::TextureLuminance:
          span[i] = Pack(Mul255(ChannelR(t), ChannelR(c)), Mul255(ChannelR(t), ChannelG(c)),
                         Mul255(ChannelR(t), ChannelB(c)), ChannelA(c));
          break;
        case Recognised::TextureLumAlpha:
          span[i] = Pack(Mul255(ChannelR(t), ChannelR(c)), Mul255(ChannelR(t), ChannelG(c)),
                         Mul255(ChannelR(t), ChannelB(c)), Mul255(ChannelG(t), ChannelA(c)));
          break;
        case Recognised::TextureAlpha: span[i] = (c & 0x00FFFFFFu) | Mul255(ChannelA(t), ChannelA(c)) << 24; break;
        default: break;
      }
    }
  }

  void GeneralSource(int y, int x0, int x1) {
    Float4 in[shader::kMaxInputs], out[1];
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = x0; x < x1; ++x) {
      Inputs(static_cast<float>(x) + 0.5f, py, in);
      out[0] = Float4{};
      shader::Execute(*ps, in, out, exec);
      span[x - x0] = PackFloat(out[0].v);
    }
  }

  // Blends a span of sources into dst, leaving the pixels that fail the alpha test as they are.
  void BlendTested(const std::uint32_t* src, std::uint32_t* dst, int n) const {
    if (alphaRef == 0) {
      BlendSpan(blend, src, dst, n);
      return;
    }
    for (int i = 0; i < n;) {
      while (i < n && ChannelA(src[i]) < alphaRef) ++i;
      int j = i;
      while (j < n && ChannelA(src[j]) >= alphaRef) ++j;
      if (j > i) BlendSpan(blend, src + i, dst + i, j - i);
      i = j;
    }
  }

  // Rows y0..y1 of x0..x1. The rows of a solid colour or of a white image at its own size
  // are gathered and blended together, the rest go row by row; every row gets the bits
  // Shade gives it.
  void ShadeRectangle(int y0, int y1, int x0, int x1) {
    if (x1 <= x0) return;
    if (target.format == Format::B8G8R8A8_UNORM && alphaRef == 0 && gRectangleRows.load(std::memory_order_relaxed)) {
      if (rowPath == RowPath::SolidRows && target.pitch % 4 == 0) {
        SolidRectangle(y0, y1, x0, x1);
        return;
      }
      if (rowPath == RowPath::WhiteImage) {
        WhiteImageRectangle(y0, y1, x0, x1);
        return;
      }
    }
    for (int y = y0; y < y1; ++y) Shade(y, x0, x1);
  }

  static constexpr int kRowBatch = 64;

  std::uint32_t* TargetRow(int y, int x0) const {
    return reinterpret_cast<std::uint32_t*>(target.bits + std::size_t(y) * target.pitch) + x0;
  }

  void SolidRectangle(int y0, int y1, int x0, int x1) {
    const std::ptrdiff_t pitch = target.pitch / 4;
    std::uint32_t colors[kRowBatch];
    for (int y = y0; y < y1; y += kRowBatch) {
      const int rows = std::min(kRowBatch, y1 - y);
      for (int r = 0; r < rows; ++r) colors[r] = RowColor(x0, y + r);
      BlendRowsConstant(blend, colors, TargetRow(y, x0), pitch, x1 - x0, rows);
    }
  }

  void WhiteImageRectangle(int y0, int y1, int x0, int x1) {
    const bool columnsRepeat = planes[ps->texCoordInput][0].dy == 0.0f;
    const int tx0 = columnsRepeat ? OneToOneColumn(y0, x0, x1) : -1;
    const std::uint32_t* src[kRowBatch];
    std::uint32_t* dst[kRowBatch];
    int rows = 0;
    // All white over the same columns: the texel rows of a batch of rows at once.
    if (colorConstant && tx0 >= 0) {
      const TexLevel& level = textures[0].levels[0];
      int texelRows[kRowBatch];
      for (int y = y0; y < y1; y += kRowBatch) {
        const int count = std::min(kRowBatch, y1 - y);
        TexelRows(planes[ps->texCoordInput][1], static_cast<float>(x0) + 0.5f, y, count, level.height, fetchLinear,
                  texelRows);
        rows = 0;
        for (int r = 0; r < count; ++r) {
          if (texelRows[r] < 0) {
            Shade(y + r, x0, x1);
            continue;
          }
          src[rows] = reinterpret_cast<const std::uint32_t*>(level.bits + std::size_t(texelRows[r]) * level.pitch) + tx0;
          dst[rows++] = TargetRow(y + r, x0);
        }
        BlendRows(blend, src, dst, x1 - x0, rows);
      }
      return;
    }
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* texels = nullptr;
      if (colorConstant || RowColor(x0, y) == 0xFFFFFFFFu)
        texels = TexelsFrom(y, x0, columnsRepeat ? tx0 : OneToOneColumn(y, x0, x1));
      if (!texels) {
        Shade(y, x0, x1);
        continue;
      }
      src[rows] = texels;
      dst[rows] = TargetRow(y, x0);
      if (++rows == kRowBatch) {
        BlendRows(blend, src, dst, x1 - x0, rows);
        rows = 0;
      }
    }
    if (rows > 0) BlendRows(blend, src, dst, x1 - x0, rows);
  }

  void Shade(int y, int x0, int x1) {
    if (x1 <= x0) return;
    std::uint8_t* row = target.bits + std::size_t(y) * target.pitch;
    if (!target.unorm8) {
      ShadeFloatTarget(y, x0, x1, row);
      return;
    }
    if (target.format == Format::B8G8R8A8_UNORM) {
      auto* dst = reinterpret_cast<std::uint32_t*>(row) + x0;
      if (rowPath == RowPath::SolidRows) {
        const std::uint32_t color = RowColor(x0, y);
        if (ChannelA(color) >= alphaRef) BlendSpanConstant(blend, color, dst, x1 - x0);
        return;
      }
      // An image at its own size in white: blend straight from the texture.
      if (rowPath == RowPath::WhiteImage && alphaRef == 0 && RowColor(x0, y) == 0xFFFFFFFFu) {
        if (const std::uint32_t* texels = OneToOneTexels(y, x0, x1)) {
          BlendSpan(blend, texels, dst, x1 - x0);
          return;
        }
      }
      if (fast)
        FastSource(y, x0, x1);
      else
        GeneralSource(y, x0, x1);
      BlendTested(span, dst, x1 - x0);
      return;
    }
    // Other 8-bit targets: blend through packed copies of the row.
    if (fast)
      FastSource(y, x0, x1);
    else
      GeneralSource(y, x0, x1);
    for (int x = x0; x < x1; ++x) {
      if (ChannelA(span[x - x0]) < alphaRef) continue;
      std::uint8_t* p = row + std::size_t(x) * target.bytes;
      std::uint8_t c[4];
      DecodeUnorm8(target.format, p, c);
      std::uint32_t d = Pack(c[0], c[1], c[2], c[3]);
      BlendSpan(blend, span + (x - x0), &d, 1);
      const std::uint8_t o[4] = {static_cast<std::uint8_t>(ChannelR(d)), static_cast<std::uint8_t>(ChannelG(d)),
                                 static_cast<std::uint8_t>(ChannelB(d)), static_cast<std::uint8_t>(ChannelA(d))};
      EncodeUnorm8(target.format, o, p);
    }
  }

  // Wider and float targets: the program in floats, blending in floats.
  void ShadeFloatTarget(int y, int x0, int x1, std::uint8_t* row) {
    Float4 in[shader::kMaxInputs], out[1];
    const float py = static_cast<float>(y) + 0.5f;
    const BlendDesc& d = blend.desc;
    const bool isFloat = (target.format == Format::R16_FLOAT ||
                         target.format == Format::R16G16_FLOAT || target.format == Format::R16G16B16A16_FLOAT ||
                         target.format == Format::R32_FLOAT || target.format == Format::R32G32_FLOAT ||
                         target.format == Format::R32G32B32A32_FLOAT);
    for (int x = x0; x < x1; ++x) {
      Inputs(static_cast<float>(x) + 0.5f, py, in);
      out[0] = Float4{};
      shader::Execute(*ps, in, out, exec);
      float s[4], t[4], r[4];
      if (FloatToUnorm(out[0].v[3], 255) < alphaRef) continue;
      for (int c = 0; c < 4; ++c) s[c] = isFloat ? out[0].v[c] : std::clamp(out[0].v[c], 0.0f, 1.0f);
      std::uint8_t* p = row + std::size_t(x) * target.bytes;
      DecodeTexel(target.format, p, t);
      if (!d.BlendEnable) {
        std::memcpy(r, s, sizeof r);
      } else {
        auto factor = [&](Blend f, int c) {
          switch (f) {
            case Blend::ZERO: return 0.0f;
            case Blend::ONE: return 1.0f;
            case Blend::SRC_COLOR: return s[c];
            case Blend::INV_SRC_COLOR: return 1.0f - s[c];
            case Blend::SRC_ALPHA: return s[3];
            case Blend::INV_SRC_ALPHA: return 1.0f - s[3];
            case Blend::DEST_ALPHA: return t[3];
            case Blend::INV_DEST_ALPHA: return 1.0f - t[3];
            case Blend::DEST_COLOR: return t[c];
            case Blend::INV_DEST_COLOR: return 1.0f - t[c];
          }
          return 0.0f;
        };
        for (int c = 0; c < 4; ++c) {
          const bool alpha = c == 3;
          const float a = s[c] * factor(alpha ? d.SrcBlendAlpha : d.SrcBlend, c);
          const float b = t[c] * factor(alpha ? d.DestBlendAlpha : d.DestBlend, c);
          switch (alpha ? d.BlendOpAlpha : d.BlendOp) {
            case BlendOperation::SUBTRACT: r[c] = a - b; break;
            case BlendOperation::REV_SUBTRACT: r[c] = b - a; break;
            case BlendOperation::MIN: r[c] = std::min(s[c], t[c]); break;
            case BlendOperation::MAX: r[c] = std::max(s[c], t[c]); break;
            default: r[c] = a + b; break;
          }
        }
      }
      for (int c = 0; c < 4; ++c)
        if (!(d.RenderTargetWriteMask & (1 << c))) r[c] = t[c];
      EncodeTexel(target.format, r, p);
    }
  }
};

// ---------------------------------------------------------------------------------------
// Primitives

}  // namespace

// Everything the pipeline reads from the context, resolved once per draw.
struct DrawState {
  PixelStage stage;
  ClipRect clip;
  Cull cull = Cull::BACK;
  bool frontCCW = false;
};

// Where one vertex element is read from: the bytes of the draw's first shaded vertex, and
// the last shaded vertex (counted from it) whose bytes lie inside the buffer.
struct ElementFetch {
  const std::uint8_t* base = nullptr;  // immediate draws read the buffer itself
  std::size_t copyOffset = 0;          // queued draws read their copy in the pipeline
  bool copied = false;
  std::uint64_t stride = 0;
  std::int64_t last = -1;
  Format format = Format::UNKNOWN;
  std::uint32_t reg = 0;
};

// The vertex stage of one draw, resolved when the draw is made and run later.
struct VertexJob {
  const shader::Program* vs = nullptr;
  ElementFetch fetch[shader::kMaxInputs * 2];
  int fetchCount = 0;
  const std::uint8_t* constants[shader::kMaxConstantSlots] = {};
  std::size_t constantSizes[shader::kMaxConstantSlots] = {};
  int link[shader::kMaxInputs] = {};
  int positionOutput = 0, positionRegister = 0;
  bool passThrough = false;
  bool screenSpace = false;    // positions in pixels, centres at integers: no viewport transform
  bool range = true;           // vertex k is index firstIndex + k, else FIndices[k]
  std::uint64_t firstIndex = 0;
  std::size_t shaded = 0;      // vertices to shade
  Viewport vp{};
};

// One draw between its recording and its rasterization. What the later stages read is
// kept alive by the pipeline's references (DrawPipeline::Keep).
struct DrawRecord {
  DrawState ds;
  VertexJob vj;
  TextureBinding textures[shader::kMaxResourceSlots];
  SamplerBinding samplers[shader::kMaxResourceSlots];
  std::size_t firstSlot = 0, primitives = 0, firstPrim = 0;
  std::size_t firstVertex = 0, floatBase = 0, stride = 0;  // its vertices in the pipeline's store
  int perPrimitive = 0, attrCount = 0;
  int slotCount = 0;  // slots above this hold no binding
  float gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
};

// What the set-up found for one primitive: how to draw it and which bands it may touch.
struct PrimInfo {
  std::uint8_t kind;  // PrimKind
  std::uint8_t bandLo, bandHi;
};

namespace {

// Vertex positions to the 1/256-pixel grid: round half away from zero, as llround does.
// Exact for floats within the guard band (and well beyond): the sum with 0.5 never rounds.
inline std::int64_t Snap(float v) {
  const double d = double(v) * 256.0;
  const auto i = static_cast<std::int64_t>(std::fabs(d) + 0.5);
  return d < 0 ? -i : i;
}

// Attribute planes of a triangle whose (snapped) corners are xs, ys.
void SetPlanes(PixelStage& st, const Vertex* const* v, const float* xs, const float* ys, int attrCount) {
  const double x0 = xs[0], y0 = ys[0];
  const double e1x = xs[1] - x0, e1y = ys[1] - y0, e2x = xs[2] - x0, e2y = ys[2] - y0;
  const double det = e1x * e2y - e2x * e1y;
  auto plane = [&](float a0, float a1, float a2) {
    Plane p;
    if (a0 == a1 && a0 == a2) {  // constant: both gradients are zero
      p.a0 = a0;
      return p;
    }
    const double d1 = double(a1) - a0, d2 = double(a2) - a0;
    const double dx = (d1 * e2y - d2 * e1y) / det, dy = (d2 * e1x - d1 * e2x) / det;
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
    for (int k = 0; k < 4; ++k) st.planes[i][k] = (constant >> k) & 1 ? Plane{a[k], 0, 0} : plane(a[k], b[k], c[k]);
  }
  st.z = plane(v[0]->z, v[1]->z, v[2]->z);
  st.invW = plane(v[0]->invW, v[1]->invW, v[2]->invW);
}

void SetConstantPlanes(PixelStage& st, const Vertex& v, int attrCount) {
  for (int i = 0; i < attrCount; ++i)
    for (int c = 0; c < 4; ++c) st.planes[i][c] = Plane{v.attr[4 * i + c], 0, 0};
  st.z = Plane{v.z, 0, 0};
  st.invW = Plane{v.invW, 0, 0};
}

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
  const int yStart = static_cast<int>(std::max<std::int64_t>(ds.clip.top, CeilDiv(minY - 128, 256)));
  const int yEnd = static_cast<int>(std::min<std::int64_t>(ds.clip.bottom, FloorDiv(maxY - 128, 256) + 1));
  const int xLo = static_cast<int>(std::max<std::int64_t>(ds.clip.left, CeilDiv(minX - 128, 256)));
  const int xHi = static_cast<int>(std::min<std::int64_t>(ds.clip.right, FloorDiv(maxX - 128, 256) + 1));
  if (yStart >= yEnd || xLo >= xHi) return;
  PixelStage& st = ds.stage;
  float xs[3], ys[3];
  for (int i = 0; i < 3; ++i) {
    xs[i] = static_cast<float>(X[i]) / 256.0f;
    ys[i] = static_cast<float>(Y[i]) / 256.0f;
  }
  SetPlanes(st, v, xs, ys, attrCount);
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

// Two triangles (v0, v1, v2) and (v2, v3, v0) that make an axis-aligned rectangle with
// planar attributes cover exactly the pixel centres in [left, right) x [top, bottom) under
// the top-left rule, so they are drawn as one rectangle: half the spans, no diagonal.
bool IsPlanarRectangle(const Vertex* const* a, const Vertex* const* b, int attrCount) {
  const Vertex& v0 = *a[0];
  const Vertex& v1 = *a[1];
  const Vertex& v2 = *a[2];
  const Vertex& v3 = *b[1];
  auto same = [&](const Vertex& p, const Vertex& q) {
    if (&p == &q) return true;  // the same index
    if (p.x != q.x || p.y != q.y || p.z != q.z || p.invW != q.invW) return false;
    for (int i = 0; i < attrCount * 4; ++i)
      if (p.attr[i] != q.attr[i]) return false;
    return true;
  };
  if (!same(*b[0], v2) || !same(*b[2], v0)) return false;
  const bool horizontalFirst = v0.y == v1.y && v1.x == v2.x && v2.y == v3.y && v3.x == v0.x;
  const bool verticalFirst = v0.x == v1.x && v1.y == v2.y && v2.x == v3.x && v3.y == v0.y;
  if (!horizontalFirst && !verticalFirst) return false;
  if (v0.z != v1.z || v0.z != v2.z || v0.z != v3.z) return false;
  for (int i = 0; i < attrCount * 4; i += 4) {
    const __m128 sum02 = _mm_add_ps(_mm_loadu_ps(v0.attr + i), _mm_loadu_ps(v2.attr + i));
    const __m128 sum13 = _mm_add_ps(_mm_loadu_ps(v1.attr + i), _mm_loadu_ps(v3.attr + i));
    if (_mm_movemask_ps(_mm_cmpneq_ps(sum02, sum13)) != 0) return false;
  }
  return true;
}

// corners: the first triangle's three vertices, then the fourth corner.
void RasterRectangle(DrawState& ds, const Vertex* const* corners, int attrCount) {
  std::int64_t X[4], Y[4];
  for (int i = 0; i < 4; ++i) {
    X[i] = Snap(corners[i]->x);
    Y[i] = Snap(corners[i]->y);
  }
  const std::int64_t left = std::min({X[0], X[1], X[2], X[3]}), right = std::max({X[0], X[1], X[2], X[3]});
  const std::int64_t top = std::min({Y[0], Y[1], Y[2], Y[3]}), bottom = std::max({Y[0], Y[1], Y[2], Y[3]});
  if (left == right || top == bottom) return;
  const int x0 = static_cast<int>(std::max<std::int64_t>(ds.clip.left, CeilDiv(left - 128, 256)));
  const int x1 = static_cast<int>(std::min<std::int64_t>(ds.clip.right, CeilDiv(right - 128, 256)));
  const int y0 = static_cast<int>(std::max<std::int64_t>(ds.clip.top, CeilDiv(top - 128, 256)));
  const int y1 = static_cast<int>(std::min<std::int64_t>(ds.clip.bottom, CeilDiv(bottom - 128, 256)));
  if (x0 >= x1 || y0 >= y1) return;
  float xs[3], ys[3];
  for (int i = 0; i < 3; ++i) {
    xs[i] = static_cast<float>(X[i]) / 256.0f;
    ys[i] = static_cast<float>(Y[i]) / 256.0f;
  }
  PixelStage& st = ds.stage;
  SetPlanes(st, corners, xs, ys, attrCount);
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
  for (int i = 0; i < 3; ++i) a[i] = *tri[i];
  const int floats = 4 + attrCount * 4;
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
  const std::int64_t px = CeilDiv(X, 256) - 1, py = CeilDiv(Y, 256) - 1;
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
    Vertex v = a;
    const auto ft = static_cast<float>(t);
    v.x = static_cast<float>(a.x + ddx * t);
    v.y = static_cast<float>(a.y + ddy * t);
    v.z = a.z + (b.z - a.z) * ft;
    v.invW = a.invW + (b.invW - a.invW) * ft;
    for (int k = 0; k < floats; ++k) v.attr[k] = a.attr[k] + (b.attr[k] - a.attr[k]) * ft;
    return v;
  };
  const Vertex v0 = t0 > 0 ? cut(t0) : a;
  const Vertex v1 = t1 < 1 ? cut(t1) : b;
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

}  // namespace

// ---------------------------------------------------------------------------------------

// Stores a value into a record only where it differs: a frame that repeats the last one's
// draws then leaves the records' memory shared with the threads that read it.
template <class T>
void StoreIfChanged(T& field, const T& value) {
  if (std::memcmp(static_cast<const void*>(&field), static_cast<const void*>(&value), sizeof(T)) != 0) field = value;
}

bool DrawPipeline::Record(const DrawCall& call, DrawRecord& rec) {
  const std::uint32_t count = call.count, first = call.first;
  const int baseVertex = call.baseVertex;
  if (count == 0 || !call.vs || !call.ps || !call.target.bits) return false;
  const int perPrimitive = call.perPrimitive;
  if (perPrimitive < 1 || perPrimitive > 3) return false;
  const shader::Program& vs = *call.vs;
  const shader::Program& ps = *call.ps;
  VertexJob vj{};

  // Linkage: every pixel-shader input comes from the vertex output of the same semantic.
  int positionInput = -1;
  for (std::size_t i = 0; i < ps.inputs.size(); ++i) {
    vj.link[i] = -1;
    if (ps.inputs[i].semantic == shader::Semantic::SvPosition) {
      positionInput = static_cast<int>(i);
      continue;
    }
    for (std::size_t o = 0; o < vs.outputs.size(); ++o)
      if (vs.outputs[o].semantic == ps.inputs[i].semantic && vs.outputs[o].index == ps.inputs[i].index)
        vj.link[i] = static_cast<int>(o);
    if (vj.link[i] < 0) return false;
  }
  vj.positionOutput = 0;
  for (std::size_t o = 0; o < vs.outputs.size(); ++o)
    if (vs.outputs[o].semantic == shader::Semantic::SvPosition) vj.positionOutput = static_cast<int>(o);

  // Indices.
  FIndices.resize(count);
  if (call.indexed) {
    if (!call.indexData) return false;
    const std::uint32_t size = call.indexSize;
    const std::uint64_t start = std::uint64_t(call.indexOffset) + std::uint64_t(first) * size;
    if (size == 2 && start + std::uint64_t(count) * 2 <= call.indexBytes) {
      const std::uint8_t* p = call.indexData + start;
      for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t index;
        std::memcpy(&index, p + 2 * i, 2);
        FIndices[i] = static_cast<std::uint32_t>(static_cast<std::int64_t>(index) + baseVertex);
      }
    } else {
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = std::uint64_t(call.indexOffset) + (std::uint64_t(first) + i) * size;
        std::uint32_t index = 0;
        if (at + size <= call.indexBytes) std::memcpy(&index, call.indexData + at, size);
        FIndices[i] = static_cast<std::uint32_t>(static_cast<std::int64_t>(index) + baseVertex);
      }
    }
  } else {
    for (std::uint32_t i = 0; i < count; ++i) FIndices[i] = first + i;
  }
  std::uint32_t minIndex = FIndices[0], maxIndex = FIndices[0];
  for (const std::uint32_t index : FIndices) {
    minIndex = std::min(minIndex, index);
    maxIndex = std::max(maxIndex, index);
  }
  const bool range = std::uint64_t(maxIndex) - minIndex < std::uint64_t(count) * 2 + 64;
  // A draw whose indices are scattered over a buffer is not worth copying: it runs at once.
  const bool queued = FPool && range;
  if (FPool && !range && FRecordCount > 0) {
    // This record is the one after the queue: once the queue has run it is the first.
    const std::size_t at = FRecordCount;
    Finish();
    std::swap(FRecords[0], FRecords[at]);
  }
  const std::size_t vertexBase = FScreenCount;
  const std::size_t shaded = range ? std::size_t(maxIndex - minIndex) + 1 : count;
  vj.range = range;
  vj.firstIndex = range ? minIndex : 0;
  vj.shaded = shaded;

  // Where each element's data starts for the first shaded vertex and the last vertex
  // whose data lies inside the buffer. Queued draws copy the bytes they read, since the
  // buffers may be mapped again before the queue runs.
  vj.fetchCount = 0;
  std::size_t copyStart[kVertexSlots] = {};
  bool slotCopied[kVertexSlots] = {};
  std::uint64_t slotBytes[kVertexSlots] = {};  // per slot: the end of its furthest element
  const int elementCount = std::min<int>(call.elementCount, int(std::size(call.elements)));
  for (int i = 0; i < elementCount; ++i) {
    const DrawCall::Element& e = call.elements[i];
    if (e.slot < kVertexSlots)
      slotBytes[e.slot] = std::max<std::uint64_t>(slotBytes[e.slot], std::uint64_t(e.offset) + FormatBytes(e.format));
  }
  for (int i = 0; i < elementCount; ++i) {
    const DrawCall::Element& e = call.elements[i];
    if (vj.fetchCount == int(std::size(vj.fetch))) break;
    ElementFetch& f = vj.fetch[vj.fetchCount++];
    f = ElementFetch{};
    f.format = e.format;
    f.reg = e.reg;
    if (e.slot >= kVertexSlots) continue;
    const DrawCall::Slot& vb = call.slots[e.slot];
    const std::uint64_t width = vb.data ? vb.bytes : 0;
    const std::uint64_t stride = vb.stride;
    const std::uint64_t start = vb.offset + e.offset, end = start + FormatBytes(e.format);
    if (!vb.data || end > width) continue;
    const std::uint64_t lastIndex = stride ? (width - end) / stride : UINT64_MAX;
    if (lastIndex < vj.firstIndex) continue;  // no shaded vertex has its data inside
    f.last = std::int64_t(std::min<std::uint64_t>(lastIndex - vj.firstIndex, INT64_MAX));
    f.stride = stride;
    const std::uint64_t firstByte = start + vj.firstIndex * stride;
    if (!queued) {
      f.base = vb.data + firstByte;
      continue;
    }
    // One copy per slot from the slot's first shaded vertex to the end of the last one's
    // furthest element (bounded by the buffer), so every element keeps its offset in it.
    const std::uint64_t slotFirst = vb.offset + vj.firstIndex * stride;
    if (!slotCopied[e.slot]) {
      const std::uint64_t slotEnd =
          std::min<std::uint64_t>(width, slotFirst + std::uint64_t(shaded - 1) * stride + slotBytes[e.slot]);
      const std::size_t bytes = slotEnd > slotFirst ? std::size_t(slotEnd - slotFirst) : 0;
      if (FVertexCopy.size() < FCopyBytes + bytes) FVertexCopy.resize(FCopyBytes + bytes);
      std::memcpy(FVertexCopy.data() + FCopyBytes, vb.data + slotFirst, bytes);
      copyStart[e.slot] = FCopyBytes;
      FCopyBytes += bytes;
      slotCopied[e.slot] = true;
    }
    f.copied = true;
    f.copyOffset = copyStart[e.slot] + std::size_t(firstByte - slotFirst);
  }
  for (int s = 0; s < shader::kMaxConstantSlots; ++s) {
    const DrawCall::Constants& cb = call.vsConstants[s];
    vj.constants[s] = cb.data;
    vj.constantSizes[s] = cb.data ? cb.size : 0;
    if (cb.data && cb.owner && queued) Keep(cb.owner);
  }
  vj.vs = &vs;
  if (queued && call.vsOwner) Keep(call.vsOwner);
  vj.passThrough = call.fastPaths && vs.recognised == Recognised::PassThroughVertex;
  vj.screenSpace = call.screenSpace;
  vj.positionRegister = 0;
  for (std::size_t r = 0; r < vs.inputs.size(); ++r)
    if (vs.inputs[r].semantic == shader::Semantic::Position) vj.positionRegister = static_cast<int>(r);
  const int attrCount = static_cast<int>(ps.inputs.size());
  const Viewport& vp = call.viewport;
  vj.vp = vp;
  const float gx0 = -kGuardBand, gy0 = -kGuardBand;
  const float gx1 = static_cast<float>(call.target.width) + kGuardBand;
  const float gy1 = static_cast<float>(call.target.height) + kGuardBand;
  // Vertices are stored with only the attributes this draw has, so a queued frame stays
  // small in the caches; a whole Vertex of slack at the end keeps full copies in bounds.
  // The vectors only grow (value-initializing costs more than the vertex stage).
  const std::size_t stride = 4 + std::size_t(attrCount) * 4, floatBase = FScreenFloats;
  FScreenCount = vertexBase + shaded;
  FScreenFloats = floatBase + shaded * stride;
  if (FFlags.size() < FScreenCount) FFlags.resize(FScreenCount);
  if (FScreen.size() < FScreenFloats + sizeof(Vertex) / sizeof(float))
    FScreen.resize(FScreenFloats + sizeof(Vertex) / sizeof(float));
  rec.firstVertex = vertexBase;
  rec.floatBase = floatBase;
  rec.stride = stride;
  rec.attrCount = attrCount;
  rec.firstSlot = FSlotCount;
  FSlotCount += count;
  if (FSlots.size() < FSlotCount) FSlots.resize(FSlotCount);
  for (std::uint32_t i = 0; i < count; ++i)
    FSlots[rec.firstSlot + i] = static_cast<std::uint32_t>(vertexBase + (range ? FIndices[i] - minIndex : i));
  rec.primitives = count / perPrimitive;
  rec.firstPrim = FPrimCount;
  FPrimCount += rec.primitives;
  if (FPrims.size() < FPrimCount) FPrims.resize(FPrimCount);

  // Pixel stage state, built aside and stored where it changed.
  DrawState ds{};
  PixelStage& st = ds.stage;
  if (queued) {
    if (call.target.owner) Keep(call.target.owner);
    if (call.psOwner) Keep(call.psOwner);
  }
  st.ps = &ps;
  st.fast = call.fastPaths && ps.recognised != Recognised::None;
  st.inputCount = static_cast<int>(ps.inputs.size());
  st.positionInput = positionInput;
  st.target = {call.target.bits,  call.target.width,          call.target.height,
               call.target.pitch, call.target.format, FormatBytes(call.target.format),
               IsUnorm8Format(call.target.format)};
  st.alphaRef = call.alphaRef;
  // Draws mostly repeat the last blend state; its set-up is decoded again only when the
  // description differs (compared by value, so a new state at a freed one's address is seen).
  const BlendDesc* blend = call.blend;
  const bool blendSame = FBlendKnown && (blend ? !FBlendDefault && std::memcmp(blend, &FBlendDesc, sizeof *blend) == 0
                                               : FBlendDefault);
  if (!blendSame) {
    FBlend = MakeBlendSetup(blend);
    FBlendKnown = true;
    FBlendDefault = blend == nullptr;
    if (blend) FBlendDesc = *blend;
  }
  st.blend = FBlend;
  // Only the slots bound now or by the record's last draw need touching.
  const int callSlots = std::clamp(call.slotCount, 0, shader::kMaxResourceSlots);
  const int slotCount = std::max(rec.slotCount, callSlots);
  rec.slotCount = callSlots;
  for (int s = 0; s < slotCount; ++s) {
    if (s < callSlots && call.textures[s].valid) {
      if (queued && call.textureOwners[s]) Keep(call.textureOwners[s]);
      StoreIfChanged(rec.textures[s], call.textures[s]);
    } else if (rec.textures[s].valid) {
      rec.textures[s] = TextureBinding{};
    }
    SamplerBinding sampler{};
    if (s < callSlots) sampler.desc = call.samplers[s];
    StoreIfChanged(rec.samplers[s], sampler);
  }
  for (int s = 0; s < shader::kMaxConstantSlots; ++s)
    if (const DrawCall::Constants& cb = call.psConstants[s]; cb.data) {
      if (queued && cb.owner) Keep(cb.owner);
      st.exec.constants[s] = cb.data;
      st.exec.constantSizes[s] = cb.size;
    }

  // Rasterizer state, viewport and scissor.
  ds.cull = call.cull;
  ds.frontCCW = call.frontCCW;
  ds.clip = {0, 0, st.target.width, st.target.height};
  auto intersect = [&](double l, double t, double r, double b) {
    ds.clip.left = std::max(ds.clip.left, static_cast<int>(std::clamp(std::ceil(l - 0.5), -1e9, 1e9)));
    ds.clip.top = std::max(ds.clip.top, static_cast<int>(std::clamp(std::ceil(t - 0.5), -1e9, 1e9)));
    ds.clip.right = std::min(ds.clip.right, static_cast<int>(std::clamp(std::ceil(r - 0.5), -1e9, 1e9)));
    ds.clip.bottom = std::min(ds.clip.bottom, static_cast<int>(std::clamp(std::ceil(b - 0.5), -1e9, 1e9)));
  };
  intersect(vp.TopLeftX, vp.TopLeftY, double(vp.TopLeftX) + vp.Width, double(vp.TopLeftY) + vp.Height);
  if (call.scissor) {
    ds.clip.left = std::max<int>(ds.clip.left, call.scissorLeft);
    ds.clip.top = std::max<int>(ds.clip.top, call.scissorTop);
    ds.clip.right = std::min<int>(ds.clip.right, call.scissorRight);
    ds.clip.bottom = std::min<int>(ds.clip.bottom, call.scissorBottom);
  }
  if (ds.clip.left >= ds.clip.right || ds.clip.top >= ds.clip.bottom) return false;

  rec.primitives = count / perPrimitive;
  rec.perPrimitive = perPrimitive;
  rec.attrCount = attrCount;
  rec.gx0 = gx0;
  rec.gy0 = gy0;
  rec.gx1 = gx1;
  rec.gy1 = gy1;
  StoreIfChanged(rec.ds, ds);
  StoreIfChanged(rec.vj, vj);
  return true;
}

// The vertex stage for shaded vertices [begin, end) of a record.
namespace {

// One input element of vertex rel; data outside its buffer reads as zeros.
inline void FetchElement(const ElementFetch& f, const std::uint8_t* base, std::int64_t rel, float* v) {
  if (rel > f.last || rel < 0) {
    v[0] = v[1] = v[2] = v[3] = 0.0f;
    return;
  }
  const std::uint8_t* p = base + std::uint64_t(rel) * f.stride;
  switch (f.format) {
    case Format::R32G32_FLOAT:
      std::memcpy(v, p, 8);
      v[2] = 0.0f;
      v[3] = 1.0f;
      break;
    case Format::R32G32B32A32_FLOAT: std::memcpy(v, p, 16); break;
    case Format::R8G8B8A8_UNORM:
      for (int c = 0; c < 4; ++c) v[c] = kUnorm8[p[c]];
      break;
    case Format::B8G8R8A8_UNORM:  // a Direct3D 9 colour
      v[0] = kUnorm8[p[2]];
      v[1] = kUnorm8[p[1]];
      v[2] = kUnorm8[p[0]];
      v[3] = kUnorm8[p[3]];
      break;
    default: DecodeTexel(f.format, p, v); break;
  }
}

}  // namespace

// The pass-through program: its position is (x, y, 0, 1) of one input register, so w is 1
// and every pixel-shader input is one fetched element, the position or a constant. Each
// is decoded straight into the stored vertex, with the same arithmetic as the general
// loop below.
void DrawPipeline::ShadePassThrough(DrawRecord& rec, const std::uint8_t* const* bases, std::size_t begin,
                                    std::size_t end) {
  const VertexJob& vj = rec.vj;
  const shader::Program& vs = *vj.vs;
  // Per register, the element that fills it last (as the general loop's order leaves it).
  int elementOf[shader::kMaxInputs];
  for (int& e : elementOf) e = -1;
  for (int e = 0; e < vj.fetchCount; ++e)
    if (vj.fetch[e].reg < shader::kMaxInputs) elementOf[vj.fetch[e].reg] = e;
  enum Kind : int { kZeros = -3, kDefault = -2, kPosition = -1 };  // else an element
  const int attrCount = rec.attrCount;
  int kinds[shader::kMaxInputs];
  for (int i = 0; i < attrCount; ++i) {
    const int o = vj.link[i];
    if (o < 0) {
      kinds[i] = kZeros;
    } else if (vs.copyFrom[o] < 0) {
      kinds[i] = kPosition;
    } else {
      const int r = vs.copyFrom[o];
      kinds[i] = r < shader::kMaxInputs && elementOf[r] >= 0 ? elementOf[r] : kDefault;
    }
  }
  const int positionElement = vj.positionRegister < shader::kMaxInputs ? elementOf[vj.positionRegister] : -1;
  const Viewport& vp = vj.vp;
  const float hw = vp.Width * 0.5f, hh = vp.Height * 0.5f;
  const float invW = 1.0f, zero = 0.0f;
  const float z = zero * invW * (vp.MaxDepth - vp.MinDepth) + vp.MinDepth;
  const float gx0 = rec.gx0, gy0 = rec.gy0, gx1 = rec.gx1, gy1 = rec.gy1;
  const std::size_t stride = rec.stride;
  float* screen = FScreen.data() + rec.floatBase;
  std::uint8_t* flags = FFlags.data() + rec.firstVertex;
  const std::uint32_t* indices = FIndices.data();
  for (std::size_t k = begin; k < end; ++k) {
    const std::int64_t rel = vj.range ? std::int64_t(k) : std::int64_t(indices[k]) - std::int64_t(vj.firstIndex);
    Float4 position{{0, 0, 0, 1}};
    if (positionElement >= 0) FetchElement(vj.fetch[positionElement], bases[positionElement], rel, position.v);
    position.v[2] = 0.0f;
    position.v[3] = 1.0f;
    flags[k] = 0;
    if (!std::isfinite(position.v[0]) || !std::isfinite(position.v[1])) continue;
    Vertex& v = *reinterpret_cast<Vertex*>(screen + k * stride);
    if (vj.screenSpace) {
      v.x = position.v[0] + 0.5f;
      v.y = position.v[1] + 0.5f;
    } else {
      v.x = (position.v[0] * invW + 1.0f) * hw + vp.TopLeftX;
      v.y = (1.0f - position.v[1] * invW) * hh + vp.TopLeftY;
    }
    v.z = z;
    v.invW = invW;
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    flags[k] = v.x >= gx0 && v.x <= gx1 && v.y >= gy0 && v.y <= gy1 ? kVertexValid | kVertexInGuardBand : kVertexValid;
  }
  // Then each input of every drawn vertex, its way of reading decided once per input.
  auto relative = [&](std::size_t k) {
    return vj.range ? std::int64_t(k) : std::int64_t(indices[k]) - std::int64_t(vj.firstIndex);
  };
  for (int i = 0; i < attrCount; ++i) {
    float* const first = screen + 4 + 4 * i;  // input i of vertex 0
    const int kind = kinds[i];
    if (kind >= 0 && vj.range && vj.fetch[kind].last >= std::int64_t(end) - 1 &&
        (vj.fetch[kind].format == Format::R32G32_FLOAT || vj.fetch[kind].format == Format::R8G8B8A8_UNORM)) {
      // Inside the buffer throughout: the element's own decoding without the bounds test.
      const ElementFetch& f = vj.fetch[kind];
      const std::uint8_t* const base = bases[kind];
      if (f.format == Format::R32G32_FLOAT) {
        for (std::size_t k = begin; k < end; ++k) {
          if (!flags[k]) continue;
          float* a = first + k * stride;
          std::memcpy(a, base + k * f.stride, 8);
          a[2] = 0.0f;
          a[3] = 1.0f;
        }
      } else {
        for (std::size_t k = begin; k < end; ++k) {
          if (!flags[k]) continue;
          float* a = first + k * stride;
          const std::uint8_t* p = base + k * f.stride;
          for (int c = 0; c < 4; ++c) a[c] = kUnorm8[p[c]];
        }
      }
      continue;
    }
    for (std::size_t k = begin; k < end; ++k) {
      if (!flags[k]) continue;
      float* a = first + k * stride;
      switch (kind) {
        case kZeros: a[0] = a[1] = a[2] = a[3] = 0.0f; break;
        case kDefault:
          a[0] = a[1] = a[2] = 0.0f;
          a[3] = 1.0f;
          break;
        case kPosition: {
          Float4 position{{0, 0, 0, 1}};
          if (positionElement >= 0)
            FetchElement(vj.fetch[positionElement], bases[positionElement], relative(k), position.v);
          position.v[2] = 0.0f;
          position.v[3] = 1.0f;
          std::memcpy(a, position.v, sizeof position.v);
          break;
        }
        default: FetchElement(vj.fetch[kind], bases[kind], relative(k), a); break;
      }
    }
  }
}

void DrawPipeline::ShadeVertices(DrawRecord& rec, std::size_t begin, std::size_t end) {
  const VertexJob& vj = rec.vj;
  const shader::Program& vs = *vj.vs;
  const std::uint8_t* bases[shader::kMaxInputs * 2];
  for (int e = 0; e < vj.fetchCount; ++e) {
    const ElementFetch& f = vj.fetch[e];
    bases[e] = f.copied ? FVertexCopy.data() + f.copyOffset : f.base;
  }
  if (vj.passThrough) {
    ShadePassThrough(rec, bases, begin, end);
    return;
  }
  shader::ExecutionContext vsExec;
  std::memcpy(vsExec.constants, vj.constants, sizeof vsExec.constants);
  std::memcpy(vsExec.constantSizes, vj.constantSizes, sizeof vsExec.constantSizes);
  const int outCount = static_cast<int>(vs.outputs.size());
  const int attrCount = rec.attrCount;
  const int inCount = static_cast<int>(vs.inputs.size());
  const Viewport& vp = vj.vp;
  const float hw = vp.Width * 0.5f, hh = vp.Height * 0.5f;
  const float gx0 = rec.gx0, gy0 = rec.gy0, gx1 = rec.gx1, gy1 = rec.gy1;
  const std::size_t stride = rec.stride, floatBase = rec.floatBase, vertexBase = rec.firstVertex;
  // For each pixel-shader input, the output it reads: position, an input register, or
  // nothing (zeros).
  const Float4* sources[shader::kMaxInputs];
  Float4 in[shader::kMaxInputs], out[shader::kMaxOutputs];
  Float4 position;
  const Float4* outputs[shader::kMaxOutputs];
  if (vj.passThrough) {
    for (int o = 0; o < outCount; ++o) outputs[o] = vs.copyFrom[o] >= 0 ? &in[vs.copyFrom[o]] : &position;
  } else {
    for (int o = 0; o < outCount; ++o) outputs[o] = &out[o];
  }
  static const Float4 kZero{};
  for (int i = 0; i < attrCount; ++i) sources[i] = vj.link[i] >= 0 ? outputs[vj.link[i]] : &kZero;
  const Float4& pos = *outputs[vj.positionOutput];
  for (std::size_t k = begin; k < end; ++k) {
    for (int r = 0; r < inCount; ++r) in[r] = Float4{{0, 0, 0, 1}};
    const std::int64_t rel = vj.range ? std::int64_t(k) : std::int64_t(FIndices[k]) - std::int64_t(vj.firstIndex);
    for (int e = 0; e < vj.fetchCount; ++e) FetchElement(vj.fetch[e], bases[e], rel, in[vj.fetch[e].reg].v);
    // The pass-through program's outputs are its inputs: they are read in place.
    if (vj.passThrough) {
      position = Float4{{in[vj.positionRegister].v[0], in[vj.positionRegister].v[1], 0.0f, 1.0f}};
    } else {
      for (int o = 0; o < outCount; ++o) out[o] = Float4{};
      shader::Execute(vs, in, out, vsExec);
    }
    // Viewport transform and the values the pixel shader interpolates.
    Vertex& v = *reinterpret_cast<Vertex*>(FScreen.data() + floatBase + k * stride);
    std::uint8_t& flags = FFlags[vertexBase + k];
    flags = 0;
    const float w = pos.v[3];
    if (!(w > 0.0f) || !std::isfinite(pos.v[0]) || !std::isfinite(pos.v[1]) || !std::isfinite(pos.v[2])) continue;
    const float invW = 1.0f / w;
    if (vj.screenSpace) {
      v.x = pos.v[0] + 0.5f;
      v.y = pos.v[1] + 0.5f;
    } else {
      v.x = (pos.v[0] * invW + 1.0f) * hw + vp.TopLeftX;
      v.y = (1.0f - pos.v[1] * invW) * hh + vp.TopLeftY;
    }
    v.z = pos.v[2] * invW * (vp.MaxDepth - vp.MinDepth) + vp.MinDepth;
    v.invW = invW;
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    if (w == 1.0f) {
      for (int i = 0; i < attrCount; ++i) std::memcpy(v.attr + 4 * i, sources[i]->v, sizeof(Float4));
    } else {
      for (int i = 0; i < attrCount; ++i)
        for (int c = 0; c < 4; ++c) v.attr[4 * i + c] = sources[i]->v[c] * invW;
    }
    flags = kVertexValid;
    if (w != 1.0f) flags |= kVertexPerspective;
    if (v.x >= gx0 && v.x <= gx1 && v.y >= gy0 && v.y <= gy1) flags |= kVertexInGuardBand;
  }
}

// Set-up of primitives [begin, end) of a record: which are drawn, how, and which bands
// they may touch (a pixel to spare on either side). The two triangles of a rectangle are
// paired in order, exactly as drawing the whole record at once pairs them.
bool DrawPipeline::SetUp(const DrawRecord& rec, std::size_t begin, std::size_t end, bool firstConsumed,
                         BandRange* ranges) {
  const int perPrimitive = rec.perPrimitive, attrCount = rec.attrCount;
  const float* const floats = FScreen.data() + rec.floatBase;
  const std::size_t firstVertex = rec.firstVertex, stride = rec.stride;
  auto vertex = [&](std::uint32_t k) {
    return reinterpret_cast<const Vertex*>(floats + (k - firstVertex) * stride);
  };
  const std::uint8_t* const flags = FFlags.data();
  const std::uint32_t* const slots = FSlots.data() + rec.firstSlot;
  const std::size_t primitives = rec.primitives;
  PrimInfo* const info = FPrims.data() + rec.firstPrim;
  const int bands = FBandCount;
  const float bandHeight = static_cast<float>(FBandHeight);
  for (int b = 0; b < bands; ++b) ranges[b] = {1, 0};
  auto band = [&](float y) {
    const float b = std::floor(std::clamp(y, -1.0f, 1.0e9f) / bandHeight);
    return static_cast<std::uint8_t>(std::clamp(b, 0.0f, static_cast<float>(bands - 1)));
  };
  auto note = [&](std::size_t p, float lo, float hi) {
    PrimInfo& i = info[p];
    i.bandLo = band(lo - 1.0f);
    i.bandHi = band(hi + 1.0f);
    for (int b = i.bandLo; b <= i.bandHi; ++b) {
      if (ranges[b].first > ranges[b].last) ranges[b].first = static_cast<std::uint32_t>(p);
      ranges[b].last = static_cast<std::uint32_t>(p);
    }
  };
  bool consumesNext = false;
  std::size_t p = begin;
  if (firstConsumed && p < end) info[p++].kind = kPrimConsumed;
  for (; p < end; ++p) {
    const std::uint32_t* slot = slots + p * perPrimitive;
    std::uint8_t all = kVertexValid | kVertexInGuardBand, any = 0;
    const Vertex* prim[3] = {};
    float lo = 0, hi = 0;
    for (int i = 0; i < perPrimitive; ++i) {
      all &= flags[slot[i]];
      any |= flags[slot[i]];
      prim[i] = vertex(slot[i]);
    }
    if (!(all & kVertexValid)) {
      info[p].kind = kPrimSkip;
      continue;
    }
    lo = hi = prim[0]->y;
    for (int i = 1; i < perPrimitive; ++i) {
      lo = std::min(lo, prim[i]->y);
      hi = std::max(hi, prim[i]->y);
    }
    if (perPrimitive == 3 && rec.ds.cull == Cull::NONE && !(any & kVertexPerspective) && p + 1 < primitives &&
        (all & kVertexInGuardBand)) {
      const std::uint32_t* nextSlot = slot + 3;
      const std::uint8_t nextAll = flags[nextSlot[0]] & flags[nextSlot[1]] & flags[nextSlot[2]];
      const std::uint8_t nextAny = flags[nextSlot[0]] | flags[nextSlot[1]] | flags[nextSlot[2]];
      const Vertex* next[3] = {vertex(nextSlot[0]), vertex(nextSlot[1]), vertex(nextSlot[2])};
      if ((nextAll & kVertexValid) && (nextAll & kVertexInGuardBand) && !(nextAny & kVertexPerspective) &&
          IsPlanarRectangle(prim, next, attrCount)) {
        info[p].kind = kPrimRectangle;
        note(p, std::min(lo, next[1]->y), std::max(hi, next[1]->y));
        if (p + 1 == end) {
          consumesNext = true;
        } else {
          info[p + 1].kind = kPrimConsumed;
        }
        ++p;
        continue;
      }
    }
    info[p].kind = perPrimitive == 1 ? kPrimPoint : perPrimitive == 2 ? kPrimLine : kPrimTriangle;
    note(p, lo, hi);
  }
  return consumesNext;
}

// Rasterizes primitives [first, last] of a recorded draw into the rows of a band.
void DrawPipeline::Execute(const DrawRecord& rec, int band, std::size_t first, std::size_t last,
                           std::vector<std::uint32_t>& scratch) const {
  const int bandTop = band * FBandHeight, bandBottom = bandTop + FBandHeight;
  DrawState ds = rec.ds;
  ds.clip.top = std::max(ds.clip.top, bandTop);
  ds.clip.bottom = std::min(ds.clip.bottom, bandBottom);
  if (ds.clip.top >= ds.clip.bottom) return;
  PixelStage& st = ds.stage;
  st.textures = rec.textures;
  st.samplers = rec.samplers;
  st.sampler.textures = rec.textures;
  st.sampler.samplers = rec.samplers;
  st.exec.samples = &st.sampler;
  st.exec.inputGradients = st.gradients;
  if (scratch.size() < std::size_t(st.target.width) * 2) scratch.resize(std::size_t(st.target.width) * 2);
  st.span = scratch.data();
  st.spanColors = scratch.data() + st.target.width;
  const int perPrimitive = rec.perPrimitive, attrCount = rec.attrCount;
  const float gx0 = rec.gx0, gy0 = rec.gy0, gx1 = rec.gx1, gy1 = rec.gy1;
  const float* const floats = FScreen.data() + rec.floatBase;
  const std::size_t firstVertex = rec.firstVertex, stride = rec.stride;
  auto vertex = [&](std::uint32_t k) {
    return reinterpret_cast<const Vertex*>(floats + (k - firstVertex) * stride);
  };
  const std::uint8_t* const flags = FFlags.data();
  const std::uint32_t* const slots = FSlots.data() + rec.firstSlot;
  const PrimInfo* const info = FPrims.data() + rec.firstPrim;
  for (std::size_t p = first; p <= last; ++p) {
    const PrimInfo i = info[p];
    if (i.kind <= kPrimConsumed || band < i.bandLo || band > i.bandHi) continue;
    const std::uint32_t* slot = slots + p * perPrimitive;
    if (i.kind == kPrimRectangle) {
      st.perspective = false;
      const Vertex* corners[4] = {vertex(slot[0]), vertex(slot[1]), vertex(slot[2]), vertex(slot[4])};
      RasterRectangle(ds, corners, attrCount);
      continue;
    }
    std::uint8_t any = 0;
    const Vertex* prim[3];
    for (int k = 0; k < perPrimitive; ++k) {
      any |= flags[slot[k]];
      prim[k] = vertex(slot[k]);
    }
    const bool perspective = any & kVertexPerspective;
    st.perspective = perspective;
    const bool fastBefore = st.fast;
    if (perspective) st.fast = false;
    switch (i.kind) {
      case kPrimPoint:
        if (std::fabs(prim[0]->x) < 1e9f && std::fabs(prim[0]->y) < 1e9f) RasterPoint(ds, *prim[0], attrCount);
        break;
      case kPrimLine: RasterLine(ds, *prim[0], *prim[1], attrCount, gx0, gy0, gx1, gy1); break;
      default: ClipAndRaster(ds, prim, attrCount, gx0, gy0, gx1, gy1); break;
    }
    st.fast = fastBefore;
  }
}

void SetRectangleRowPaths(bool enabled) { gRectangleRows.store(enabled, std::memory_order_relaxed); }
void SetFixedRowSampling(bool enabled) { gFixedRowSampling.store(enabled, std::memory_order_relaxed); }

DrawPipeline::DrawPipeline() : FScratch(1) {}

// Queued draws hold raw pointers; one reference per object for the whole queue keeps them
// alive. Consecutive draws mostly use the same objects, so only the last few are looked at.
void DrawPipeline::Keep(IUnknown* object) {
  const std::size_t n = FKept.size(), from = n > 8 ? n - 8 : 0;
  for (std::size_t i = from; i < n; ++i)
    if (FKept[i] == object) return;
  object->AddRef();
  FKept.push_back(object);
}

DrawPipeline::~DrawPipeline() { Finish(); }

void DrawPipeline::SetWorkerThreads(int count) {
  Finish();
  count = std::clamp(count, 0, 64);
  if (count == WorkerThreads()) return;
  FPool = count > 0 ? std::make_unique<WorkerPool>(count) : nullptr;
  FScratch.resize(std::size_t(count) + 1);
}

int DrawPipeline::WorkerThreads() const { return FPool ? FPool->Threads() : 0; }

void DrawPipeline::Draw(const DrawCall& call) {
  if (FRecordCount == FRecords.size()) FRecords.push_back(std::make_unique<DrawRecord>());
  DrawRecord& rec = *FRecords[FRecordCount];
  if (!Record(call, rec)) {
    // Whatever the failed draw took at the end of the stores is free again.
    if (FRecordCount == 0) FScreenCount = FScreenFloats = FSlotCount = FCopyBytes = FPrimCount = 0;
    return;
  }
  ++FRecordCount;
  // Without workers every draw is drawn at once (as is a draw that could not be queued);
  // with them the queue is bounded so its memory stays small.
  if (!FPool || !rec.vj.range || FRecordCount >= 1024 || FScreenCount >= (std::size_t(1) << 18)) Finish();
}

void DrawPipeline::RunVertexPieces(void* self, int group, int) {
  auto& p = *static_cast<DrawPipeline*>(self);
  const Group g = p.FVertexGroups[group];
  for (std::uint32_t i = g.first; i < g.last; ++i) {
    const Piece& v = p.FVertexPieces[i];
    p.ShadeVertices(*p.FRecords[v.record], v.begin, v.end);
  }
}

void DrawPipeline::RunSetUpPieces(void* self, int group, int) {
  auto& p = *static_cast<DrawPipeline*>(self);
  const Group g = p.FSetUpGroups[group];
  for (std::uint32_t i = g.first; i < g.last; ++i) {
    Piece& s = p.FSetUpPieces[i];
    s.consumesNext =
        p.SetUp(*p.FRecords[s.record], s.begin, s.end, false, p.FBandRanges.data() + std::size_t(i) * p.FBandCount);
  }
}

// Consecutive pieces of about size items per job: a job of tiny draws would have the
// threads write neighbouring bytes of the stores at once.
void DrawPipeline::GroupPieces(const std::vector<Piece>& pieces, std::size_t size, std::vector<Group>& groups) {
  groups.clear();
  std::size_t items = 0;
  std::uint32_t first = 0;
  for (std::uint32_t i = 0; i < pieces.size(); ++i) {
    items += pieces[i].end - pieces[i].begin;
    if (items >= size || i + 1 == pieces.size()) {
      groups.push_back({first, i + 1});
      first = i + 1;
      items = 0;
    }
  }
}

void DrawPipeline::RunBand(void* self, int band, int worker) {
  auto& p = *static_cast<DrawPipeline*>(self);
  for (std::size_t s = 0; s < p.FSetUpPieces.size(); ++s) {
    const BandRange& r = p.FBandRanges[s * p.FBandCount + band];
    if (r.first <= r.last) p.Execute(*p.FRecords[p.FSetUpPieces[s].record], band, r.first, r.last, p.FScratch[worker]);
  }
}

void DrawPipeline::Finish() {
  if (FRecordCount == 0) return;
  int height = 0;
  for (std::size_t r = 0; r < FRecordCount; ++r) height = std::max(height, FRecords[r]->ds.clip.bottom);
  // One band per thread: fewer, taller bands keep the per-band set-up of draws small.
  FBandCount = FPool ? std::clamp(height / 16, 1, FPool->Threads() + 1) : 1;
  FBandHeight = (height + FBandCount - 1) / FBandCount;
  FVertexPieces.clear();
  FSetUpPieces.clear();
  for (std::size_t r = 0; r < FRecordCount; ++r) {
    const DrawRecord& rec = *FRecords[r];
    for (std::size_t k = 0; k < rec.vj.shaded; k += kVertexChunk)
      FVertexPieces.push_back({std::uint32_t(r), k, std::min(rec.vj.shaded, k + kVertexChunk), false});
    for (std::size_t p = 0; p < rec.primitives; p += kPrimChunk)
      FSetUpPieces.push_back({std::uint32_t(r), p, std::min(rec.primitives, p + kPrimChunk), false});
  }
  if (FBandRanges.size() < FSetUpPieces.size() * FBandCount) FBandRanges.resize(FSetUpPieces.size() * FBandCount);
  if (FPool) {
    GroupPieces(FVertexPieces, kVertexChunk, FVertexGroups);
    GroupPieces(FSetUpPieces, kPrimChunk, FSetUpGroups);
    FPool->Run(static_cast<int>(FVertexGroups.size()), &DrawPipeline::RunVertexPieces, this);
    FPool->Run(static_cast<int>(FSetUpGroups.size()), &DrawPipeline::RunSetUpPieces, this);
  } else {
    FVertexGroups.assign(1, Group{0, std::uint32_t(FVertexPieces.size())});
    FSetUpGroups.assign(1, Group{0, std::uint32_t(FSetUpPieces.size())});
    RunVertexPieces(this, 0, 0);
    RunSetUpPieces(this, 0, 0);
  }
  // A rectangle across two set-up pieces of a draw: the later piece starts one primitive on.
  for (std::size_t s = 0; s + 1 < FSetUpPieces.size(); ++s) {
    Piece& next = FSetUpPieces[s + 1];
    if (FSetUpPieces[s].consumesNext && next.record == FSetUpPieces[s].record)
      next.consumesNext = SetUp(*FRecords[next.record], next.begin, next.end, true,
                                FBandRanges.data() + (s + 1) * FBandCount);
  }
  if (FBandCount > 1)
    FPool->Run(FBandCount, &DrawPipeline::RunBand, this, WorkerPool::Affinity::PerWorker);
  else
    RunBand(this, 0, 0);
  for (IUnknown* object : FKept) object->Release();
  FKept.clear();
  FRecordCount = 0;
  FScreenCount = FScreenFloats = FSlotCount = FCopyBytes = FPrimCount = 0;
}

}  // namespace nuvek::raster
