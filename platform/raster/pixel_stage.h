#pragma once

// The pixel stage of one draw: attribute planes of the current primitive, the pixel
// program (specialised row paths for the recognised ones) and blending into the target.

#include <cstdint>
#include <cstring>

#include "platform/raster/draw_pipeline.h"
#include "platform/raster/pixel_kernels.h"
#include "platform/raster/plane_rows.h"
#include "platform/raster/shader_code.h"
#include "platform/raster/texture_sampling.h"

namespace nuvek::raster {

struct Target {
  std::uint8_t* bits = nullptr;
  int width = 0, height = 0;
  std::uint32_t pitch = 0;
  Format format = Format::UNKNOWN;
  std::uint32_t bytes = 0;
  bool unorm8 = false;
};

// What a draw's pixel stage reads, fixed for the whole draw: recorded once and read by
// every band that draws it.
struct PixelConfig {
  const shader::Program* ps = nullptr;
  bool fast = false;  // the recognised program runs through the specialised code
  Target target;
  BlendSetup blend;
  std::uint32_t alphaRef = 0;  // the alpha test: sources with less 8-bit alpha are discarded
  // kMaxResourceSlots of each, in a texture state the draws binding the same share
  const TextureBinding* textures = nullptr;
  const SamplerBinding* samplers = nullptr;
  shader::ExecutionContext exec;  // its sampler and gradients are the stage's own
  int inputCount = 0;
  int positionInput = -1;  // PS input fed by SV_Position
  // The inputs a vertex carries, in its order: those the program reads, without the
  // position, which comes from the pixel. The planes of the others stay zero.
  int attrCount = 0;
  std::uint8_t attrInput[shader::kMaxInputs] = {};
};

struct PixelStage : PixelConfig {
  using Float4 = shader::Float4;

  // The draw's settings, with the sampler and gradients pointed at this stage's own.
  void Configure(const PixelConfig& config);

  Sampler sampler;
  std::uint32_t* span = nullptr;  // scratch of the target's width
  std::uint32_t* spanColors = nullptr;

  // Current primitive
  Plane planes[shader::kMaxInputs][4];
  Plane z, invW;
  bool perspective = false;
  float gradients[shader::kMaxInputs * 4] = {};
  // Specialised texture fetch for the current primitive: level 0 of an 8-bit texture.
  bool fastFetch = false;
  bool fetchLinear = false;  // the draw's sampler filters linearly
  // Of the draw: the recognised program samples an 8-bit texture; it writes a colour into
  // a B8G8R8A8 target.
  bool fetchable = false;
  bool rowTarget = false;
  // How Shade handles the rows of the current primitive, decided once per primitive.
  enum class RowPath {
    General,
    SolidRows,   // recognised colour program, colour constant along each row
    Image,       // texel * colour with one texel per pixel along rows, the colour constant along each
    AlphaImage,  // the same with an alpha-only texture: the colour with its alpha times the texel's
  };
  RowPath rowPath = RowPath::General;
  bool colorConstant = false;  // the colour is the same everywhere: constColor
  bool colorRowConstant = false;  // the colour does not change along rows
  std::uint32_t constColor = 0;
  // The bits of the colour planes the three above were found from.
  alignas(16) std::uint32_t colorPlaneBits[12] = {};
  bool colorPlanesKnown = false;
  // The last division of paired texture coordinate planes (SetPlanes), kept with the
  // numbers it divided: a pure function of them, so it never goes stale.
  struct Quotients {
    alignas(16) double dxNum[2] = {}, dyNum[2] = {}, det[2] = {}, dx[2] = {}, dy[2] = {};
    bool known = false;
  } quotients;
  // OneToOneColumn of the last span when u does not change down the rows.
  mutable int texelSpanX0 = 0, texelSpanX1 = -1, texelSpanTx0 = -1;

  void BeginPrimitive();
  void BeginFastFetch();
  void ChooseRowPath();

  // Texture coordinates step one texel per pixel along rows of a texture of this format.
  bool OneTexelPerPixel(Format format = Format::B8G8R8A8_UNORM) const {
    const Plane* uv = planes[ps->texCoordInput];
    const TextureBinding& t = textures[0];
    return t.format == format && uv[1].dx == 0.0f && uv[0].dx * static_cast<float>(t.levels[0].width) == 1.0f;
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
  // share the texel row. Texel is the texture's texel (std::uint8_t for alpha-only ones).
  template <class Texel = std::uint32_t>
  const Texel* OneToOneTexels(int y, int x0, int x1) const;

  // The texels from column tx0 of the texel row that row y samples at x0, or null when tx0
  // is negative or the row samples between texel rows or outside the texture.
  template <class Texel = std::uint32_t>
  const Texel* TexelsFrom(int y, int x0, int tx0) const;

  // The first of the consecutive texel centres of one texel row that x0..x1 of row y
  // sample, or -1 when the span samples anything else.
  int OneToOneColumn(int y, int x0, int x1) const;

  // Bilinear texels of a B8G8R8A8 texture along a row whose v does not change along it: the
  // two texel rows and their weight are found once, and only columns outside the texture
  // are wrapped. The same bits as the texel-by-texel loop below.
  void BilinearRowsFixed(int y, int x0, int x1, std::uint32_t* out) const;

  // Texels of texture 0 along a row, as packed 8-bit pixels.
  void FetchRow(int y, int x0, int x1, std::uint32_t* out) const;

  // Source colours of the recognised programs for x0..x1 of row y into span.
  void FastSource(int y, int x0, int x1);
  void GeneralSource(int y, int x0, int x1);

  // Blends a span of sources into dst, leaving the pixels that fail the alpha test as they are.
  void BlendTested(const std::uint32_t* src, std::uint32_t* dst, int n) const;

  // Rows y0..y1 of x0..x1. The rows of a solid colour or of a white image at its own size
  // are gathered and blended together, the rest go row by row; every row gets the bits
  // Shade gives it.
  void ShadeRectangle(int y0, int y1, int x0, int x1);

  static constexpr int kRowBatch = 64;
  static constexpr int kNarrowRectangle = 8;  // narrower than one AVX2 vector

  std::uint32_t* TargetRow(int y, int x0) const {
    return reinterpret_cast<std::uint32_t*>(target.bits + std::size_t(y) * target.pitch) + x0;
  }

  void SolidRectangle(int y0, int y1, int x0, int x1);
  template <class Texel>
  void ImageRectangle(int y0, int y1, int x0, int x1);

  void Shade(int y, int x0, int x1);

  // Wider and float targets: the program in floats, blending in floats.
  void ShadeFloatTarget(int y, int x0, int x1, std::uint8_t* row);
};

}  // namespace nuvek::raster
