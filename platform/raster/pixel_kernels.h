#pragma once

// Output-merger arithmetic for 8-bit targets on packed pixels (B8G8R8A8 words: blue in
// the low byte, alpha in the high byte). Every result is the exact blend equation on
// 0..255 values rounded to nearest, so the vector loops and the per-pixel code agree.

#include <cstddef>
#include <cstdint>

#include "platform/raster/plane_rows.h"
#include "platform/raster/types.h"

namespace nuvek::raster {

// round(a * b / 255) for a, b in 0..255.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t x = a * b + 128;
  return (x + (x >> 8)) >> 8;
}

inline std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return b | g << 8 | r << 16 | a << 24;
}
inline std::uint32_t ChannelR(std::uint32_t p) { return (p >> 16) & 0xff; }
inline std::uint32_t ChannelG(std::uint32_t p) { return (p >> 8) & 0xff; }
inline std::uint32_t ChannelB(std::uint32_t p) { return p & 0xff; }
inline std::uint32_t ChannelA(std::uint32_t p) { return p >> 24; }

struct BlendSetup {
  // Shadow: the target only darkens by the source's alpha (source factors ZERO, target
  // factors INV_SRC_ALPHA), its alpha alike or, ShadowSumAlpha, as the saturating sum of
  // both alphas (alpha factors ONE, as over a target without alpha).
  enum class Mode { Copy, Normal, NormalPremultiplied, Shadow, ShadowSumAlpha, General };
  BlendDesc desc;
  Mode mode = Mode::Copy;
  std::uint32_t keepMask = 0;  // bits of the destination kept by the write mask
};

// The vector width of the span kernels: the widest the processor runs, chosen once. All
// widths give the same bits; tests switch to compare them. SetKernelWidth is false (and
// changes nothing) when the processor lacks the width; call it only while nothing draws.
enum class KernelWidth { Sse2, Avx2, Avx512 };
KernelWidth ActiveKernelWidth();
bool SetKernelWidth(KernelWidth width);

// Null means the default state (blending off, all channels written).
BlendSetup MakeBlendSetup(const BlendDesc* desc);

// The blend equation for one pixel, before the write mask.
std::uint32_t BlendPixel(const BlendDesc& desc, std::uint32_t src, std::uint32_t dst);

// dst[i] = blend(src[i], dst[i]) for count pixels, write mask applied.
void BlendSpan(const BlendSetup& setup, const std::uint32_t* src, std::uint32_t* dst, int count);
// The same with one source colour for the whole span.
void BlendSpanConstant(const BlendSetup& setup, std::uint32_t src, std::uint32_t* dst, int count);

// The rows of a rectangle at once, deciding how to blend once instead of once a row:
// BlendSpan of count pixels from src[r] into dst[r] for each row r, and BlendSpanConstant
// of colors[r] into the row r of a rectangle whose rows lie pitch pixels apart.
void BlendRows(const BlendSetup& setup, const std::uint32_t* const* src, std::uint32_t* const* dst, int count,
               int rows);
// BlendRows of the texels src[r] times colors[r] per channel, as ModulateSpan and then
// BlendRows give it, without a modulated copy of the rows.
void BlendRowsModulated(const BlendSetup& setup, const std::uint32_t* colors, const std::uint32_t* const* src,
                        std::uint32_t* const* dst, int count, int rows);
// BlendRows of the sources colors[r] with their alpha times each byte of coverage[r]
// (Mul255), as an alpha-only texture under a colour gives them.
void BlendRowsCoverage(const BlendSetup& setup, const std::uint32_t* colors, const std::uint8_t* const* coverage,
                       std::uint32_t* const* dst, int count, int rows);
void BlendRowsConstant(const BlendSetup& setup, const std::uint32_t* colors, std::uint32_t* dst, std::ptrdiff_t pitch,
                       int count, int rows);
// BlendSpanConstant of one colour src into each of rows rows pitch pixels apart, deciding
// how to blend once for them all.
void BlendRectConstant(const BlendSetup& setup, std::uint32_t src, std::uint32_t* dst, std::ptrdiff_t pitch,
                       int count, int rows);

// src[i] = src[i] * color per channel (Mul255); color packed as above.
void ModulateSpan(std::uint32_t* pixels, std::uint32_t color, int count);
// pixels[i] = pixels[i] * colors[i] per channel.
void ModulateSpanVarying(std::uint32_t* pixels, const std::uint32_t* colors, int count);

// TexelRows (plane_rows.h) with the widest vectors the processor has, the same rows.
void TexelRowsWide(const Plane& v, float px, int y0, int count, int height, bool linear, int* rows);

// The rows of an image rectangle at once, for the leading whole groups of rows that all
// sample inside the texture (TexelRows finds none at -1): src[r] = texels + its texel row *
// texelPitch and dst[r] = target + r * targetPitch, as arrays of pointers. Returns how many
// rows it did (0 without wide vectors).
int TexelRowAddresses(const Plane& v, float px, int y0, int count, int height, bool linear, const std::uint8_t* texels,
                      std::size_t texelPitch, std::uint8_t* target, std::size_t targetPitch, void* src, void* dst);

// Bilinear texels of one row from the texel rows top and bottom (weights 256 - wy and wy),
// out[i] from columns[i] = texel column * 256 + horizontal weight, for the leading whole
// groups of pixels whose columns c satisfy 0 <= c >> 8 < inner; returns how many it did
// (0 without wide vectors). The bits are those of per-pixel bilinear filtering.
int BilinearRows(const std::uint32_t* top, const std::uint32_t* bottom, const int* columns, int inner, std::uint32_t wy,
                 std::uint32_t* out, int count);

}  // namespace nuvek::raster
