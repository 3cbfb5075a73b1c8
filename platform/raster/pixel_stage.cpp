#include "platform/raster/pixel_stage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <emmintrin.h>

#include "platform/raster/format_info.h"

namespace nuvek::raster {

namespace {

using shader::Float4;
using shader::Recognised;

std::atomic<bool> gRectangleRows{true};
std::atomic<bool> gFixedRowSampling{true};

}  // namespace

void SetRectangleRowPaths(bool enabled) { gRectangleRows.store(enabled, std::memory_order_relaxed); }
void SetFixedRowSampling(bool enabled) { gFixedRowSampling.store(enabled, std::memory_order_relaxed); }

void PixelStage::Configure(const PixelConfig& config) {
  static_cast<PixelConfig&>(*this) = config;
  sampler.textures = textures;
  sampler.samplers = samplers;
  exec.samples = &sampler;
  exec.inputGradients = gradients;
  // What every primitive of the draw would find the same.
  fetchable = fast && ps->texCoordInput >= 0 && textures[0].valid && textures[0].unorm8;
  const SampleFilter filter = fetchable ? samplers[0].desc.Filter : SampleFilter::MIN_MAG_MIP_POINT;
  fetchLinear = filter == SampleFilter::MIN_MAG_LINEAR_MIP_POINT || filter == SampleFilter::MIN_MAG_MIP_LINEAR;
  rowTarget = fast && target.format == Format::B8G8R8A8_UNORM && ps->colorInput >= 0;
  // The stage is kept from draw to draw. Each primitive sets its planes, gradients and row
  // path before reading them; the planes of inputs the vertices do not carry stay zero, and
  // the last draw's caches are dropped.
  const int inputs = std::min(inputCount, shader::kMaxInputs);
  std::fill(&planes[0][0], &planes[0][0] + 4 * inputs, Plane{});
  z = invW = Plane{};
  perspective = false;
  fastFetch = false;
  rowPath = RowPath::General;
  colorPlanesKnown = false;
  texelSpanX1 = -1;
}

void PixelStage::BeginPrimitive() {
  fastFetch = false;
  rowPath = RowPath::General;
  texelSpanX1 = -1;
  if (fast) {
    if (fetchable) BeginFastFetch();
    if (rowTarget) ChooseRowPath();
  }
  // Only the general rows read the gradients; the row paths take all from the planes.
  if (rowPath == RowPath::General) {
    for (int i = 0; i < inputCount; ++i) {
      gradients[4 * i + 0] = planes[i][0].dx;
      gradients[4 * i + 1] = planes[i][1].dx;
      gradients[4 * i + 2] = planes[i][0].dy;
      gradients[4 * i + 3] = planes[i][1].dy;
    }
  }
}

void PixelStage::ChooseRowPath() {
  // The rectangles of a draw mostly share one colour: what its planes decide is found again
  // only when their bits change.
  static_assert(sizeof(Plane) * 4 == sizeof colorPlaneBits);
  const Plane* c = planes[ps->colorInput];
  const auto* bits = reinterpret_cast<const __m128i*>(c);
  auto* known = reinterpret_cast<__m128i*>(colorPlaneBits);
  const __m128i p0 = _mm_loadu_si128(bits), p1 = _mm_loadu_si128(bits + 1), p2 = _mm_loadu_si128(bits + 2);
  const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(p0, _mm_load_si128(known)),
                                                   _mm_cmpeq_epi32(p1, _mm_load_si128(known + 1))),
                                     _mm_cmpeq_epi32(p2, _mm_load_si128(known + 2)));
  if (!colorPlanesKnown || _mm_movemask_epi8(same) != 0xFFFF) {
    _mm_store_si128(known, p0);
    _mm_store_si128(known + 1, p1);
    _mm_store_si128(known + 2, p2);
    colorPlanesKnown = true;
    colorRowConstant = ColorIsRowConstant();
    colorConstant = colorRowConstant && c[0].dy == 0 && c[1].dy == 0 && c[2].dy == 0 && c[3].dy == 0;
    if (colorConstant) constColor = ColorAt(0.5f, 0.5f);
  }
  if (!colorRowConstant) return;
  if (ps->recognised == Recognised::Color) {
    rowPath = RowPath::SolidRows;
  } else if (fastFetch && ps->recognised == Recognised::TextureModulate && OneTexelPerPixel()) {
    rowPath = RowPath::Image;
  } else if (fastFetch && ps->recognised == Recognised::TextureAlpha && OneTexelPerPixel(Format::A8_UNORM)) {
    rowPath = RowPath::AlphaImage;
  }
}

void PixelStage::BeginFastFetch() {
  const TextureBinding& t = textures[0];
  if (t.levelCount > 1) {
    const Plane* uv = planes[ps->texCoordInput];
    const float gradient[4] = {uv[0].dx, uv[1].dx, uv[0].dy, uv[1].dy};
    if (Sampler::Lod(t, samplers[0].desc, gradient) > 0.0f) return;
  }
  fastFetch = true;
}

template <class Texel>
const Texel* PixelStage::OneToOneTexels(int y, int x0, int x1) const {
  // With u constant down the rows, the columns of a span repeat on every row of it.
  if (planes[ps->texCoordInput][0].dy != 0.0f || x0 != texelSpanX0 || x1 != texelSpanX1) {
    texelSpanX0 = x0;
    texelSpanX1 = x1;
    texelSpanTx0 = OneToOneColumn(y, x0, x1);
  }
  return TexelsFrom<Texel>(y, x0, texelSpanTx0);
}

template <class Texel>
const Texel* PixelStage::TexelsFrom(int y, int x0, int tx0) const {
  if (tx0 < 0) return nullptr;
  const TexLevel& level = textures[0].levels[0];
  const int ty = TexelRow(planes[ps->texCoordInput][1], static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f,
                          level.height, fetchLinear);
  return ty < 0 ? nullptr : reinterpret_cast<const Texel*>(level.bits + std::size_t(ty) * level.pitch) + tx0;
}

int PixelStage::OneToOneColumn(int y, int x0, int x1) const {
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

void PixelStage::BilinearRowsFixed(int y, int x0, int x1, std::uint32_t* out) const {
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

void PixelStage::FetchRow(int y, int x0, int x1, std::uint32_t* out) const {
  const Plane* uv = planes[ps->texCoordInput];
  const TextureBinding& t = textures[0];
  const TexLevel& level = t.levels[0];
  const SamplerDesc& s = samplers[0].desc;
  const float py = static_cast<float>(y) + 0.5f;
  const float uRow = uv[0].a0 + uv[0].dy * py, vRow = uv[1].a0 + uv[1].dy * py;
  const float w = static_cast<float>(level.width), h = static_cast<float>(level.height);
  if (CopyRowOneToOne(y, x0, x1, out)) return;
  if (OneTexelPerPixel(Format::A8_UNORM)) {
    if (const std::uint8_t* alphas = OneToOneTexels<std::uint8_t>(y, x0, x1)) {
      for (int i = 0; i < x1 - x0; ++i) out[i] = std::uint32_t(alphas[i]) << 24;
      return;
    }
  }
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

void PixelStage::FastSource(int y, int x0, int x1) {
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

void PixelStage::GeneralSource(int y, int x0, int x1) {
  Float4 in[shader::kMaxInputs], out[1];
  const float py = static_cast<float>(y) + 0.5f;
  for (int x = x0; x < x1; ++x) {
    Inputs(static_cast<float>(x) + 0.5f, py, in);
    out[0] = Float4{};
    shader::Execute(*ps, in, out, exec);
    span[x - x0] = PackFloat(out[0].v);
  }
}

void PixelStage::BlendTested(const std::uint32_t* src, std::uint32_t* dst, int n) const {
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

void PixelStage::ShadeRectangle(int y0, int y1, int x0, int x1) {
  if (x1 <= x0) return;
  if (target.format == Format::B8G8R8A8_UNORM && alphaRef == 0 && gRectangleRows.load(std::memory_order_relaxed)) {
    if (rowPath == RowPath::SolidRows && target.pitch % 4 == 0) {
      SolidRectangle(y0, y1, x0, x1);
      return;
    }
    if (rowPath == RowPath::Image) {
      ImageRectangle<std::uint32_t>(y0, y1, x0, x1);
      return;
    }
    if (rowPath == RowPath::AlphaImage) {
      ImageRectangle<std::uint8_t>(y0, y1, x0, x1);
      return;
    }
  }
  for (int y = y0; y < y1; ++y) Shade(y, x0, x1);
}

void PixelStage::SolidRectangle(int y0, int y1, int x0, int x1) {
  const std::ptrdiff_t pitch = target.pitch / 4;
  // Narrow rectangles of one colour (vertical borders) are a few stores a row: a colour per
  // row and the vector kernels' set-up would cost more than the pixels.
  if (colorConstant && x1 - x0 < kNarrowRectangle) {
    BlendRectConstant(blend, constColor, TargetRow(y0, x0), pitch, x1 - x0, y1 - y0);
    return;
  }
  std::uint32_t colors[kRowBatch];
  for (int y = y0; y < y1; y += kRowBatch) {
    const int rows = std::min(kRowBatch, y1 - y);
    if (colorConstant)
      std::fill(colors, colors + rows, constColor);
    else
      PackedColorsDown(planes[ps->colorInput], static_cast<float>(x0) + 0.5f, y, rows, colors);
    BlendRowsConstant(blend, colors, TargetRow(y, x0), pitch, x1 - x0, rows);
  }
}

template <class Texel>
void PixelStage::ImageRectangle(int y0, int y1, int x0, int x1) {
  const bool columnsRepeat = planes[ps->texCoordInput][0].dy == 0.0f;
  const int tx0 = columnsRepeat ? OneToOneColumn(y0, x0, x1) : -1;
  const Texel* src[kRowBatch];
  std::uint32_t* dst[kRowBatch];
  std::uint32_t colors[kRowBatch];
  int rows = 0;
  bool white = true;
  // White rows blend the texels themselves, others blend them times their colour;
  // alpha-only texels weigh the colour's alpha.
  auto blendRows = [&] {
    if constexpr (std::is_same_v<Texel, std::uint8_t>)
      BlendRowsCoverage(blend, colors, src, dst, x1 - x0, rows);
    else if (white)
      BlendRows(blend, src, dst, x1 - x0, rows);
    else
      BlendRowsModulated(blend, colors, src, dst, x1 - x0, rows);
    rows = 0;
    white = true;
  };
  // One colour over the same columns: the texel rows of a batch of rows at once.
  if (colorConstant && tx0 >= 0) {
    const TexLevel& level = textures[0].levels[0];
    // Locals, so the loop below does not read them again after every call it makes.
    const std::uint8_t* const texels = level.bits + std::size_t(tx0) * sizeof(Texel);
    const std::size_t texelPitch = level.pitch;
    std::uint8_t* const targetBits = target.bits + std::size_t(x0) * sizeof(std::uint32_t);
    const std::size_t targetPitch = target.pitch;
    const std::uint32_t colour = constColor;
    int texelRows[kRowBatch];
    for (int y = y0; y < y1; y += kRowBatch) {
      const int count = std::min(kRowBatch, y1 - y);
      const Plane& v = planes[ps->texCoordInput][1];
      const float px = static_cast<float>(x0) + 0.5f;
      std::uint8_t* row = targetBits + std::size_t(y) * targetPitch;
      // Whole groups of rows inside the texture have their addresses found with their rows.
      int r = TexelRowAddresses(v, px, y, count, level.height, fetchLinear, texels, texelPitch, row, targetPitch, src, dst);
      if (r < count) TexelRowsWide(v, px, y + r, count - r, level.height, fetchLinear, texelRows + r);
      // Rows are disjoint, so one sampled outside the texture may be shaded ahead of the
      // batch. The count is a local of its own: the lambda holds the address of rows, which
      // would keep it in memory around every call.
      row += std::size_t(r) * targetPitch;
      int batched = r;
      // Four rows at a time while all four sample inside the texture: their addresses in
      // vectors, without a multiplication or a branch per row.
      if (count - r >= 4) {
        const __m128i texelPitchV = _mm_set1_epi64x(static_cast<long long>(texelPitch));
        const __m128i texelBase = _mm_set1_epi64x(reinterpret_cast<long long>(texels));
        const __m128i twoRows = _mm_set1_epi64x(static_cast<long long>(2 * targetPitch));
        for (; r + 4 <= count; r += 4, row += 4 * targetPitch) {
          const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texelRows + r));
          if (_mm_movemask_ps(_mm_castsi128_ps(t)) != 0) break;
          const __m128i zero = _mm_setzero_si128();
          const __m128i lo = _mm_add_epi64(texelBase, _mm_mul_epu32(_mm_unpacklo_epi32(t, zero), texelPitchV));
          const __m128i hi = _mm_add_epi64(texelBase, _mm_mul_epu32(_mm_unpackhi_epi32(t, zero), texelPitchV));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(src + batched), lo);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(src + batched + 2), hi);
          const __m128i rows01 = _mm_set_epi64x(reinterpret_cast<long long>(row + targetPitch),
                                                reinterpret_cast<long long>(row));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + batched), rows01);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + batched + 2), _mm_add_epi64(rows01, twoRows));
          batched += 4;
        }
      }
      for (; r < count; ++r, row += targetPitch) {
        const int texelRow = texelRows[r];
        if (texelRow < 0) {
          Shade(y + r, x0, x1);
          continue;
        }
        src[batched] = reinterpret_cast<const Texel*>(texels + std::size_t(texelRow) * texelPitch);
        dst[batched++] = reinterpret_cast<std::uint32_t*>(row);
      }
      rows = batched;
      white = colour == 0xFFFFFFFFu;
      if (!white || std::is_same_v<Texel, std::uint8_t>) std::fill(colors, colors + rows, colour);
      blendRows();
    }
    return;
  }
  for (int y = y0; y < y1; ++y) {
    const Texel* texels = TexelsFrom<Texel>(y, x0, columnsRepeat ? tx0 : OneToOneColumn(y, x0, x1));
    if (!texels) {
      Shade(y, x0, x1);
      continue;
    }
    src[rows] = texels;
    colors[rows] = RowColor(x0, y);
    white = white && colors[rows] == 0xFFFFFFFFu;
    dst[rows] = TargetRow(y, x0);
    if (++rows == kRowBatch) blendRows();
  }
  if (rows > 0) blendRows();
}

void PixelStage::Shade(int y, int x0, int x1) {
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
    if (rowPath == RowPath::Image && alphaRef == 0 && RowColor(x0, y) == 0xFFFFFFFFu) {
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

void PixelStage::ShadeFloatTarget(int y, int x0, int x1, std::uint8_t* row) {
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

}  // namespace nuvek::raster
