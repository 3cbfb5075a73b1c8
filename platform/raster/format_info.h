#pragma once

// Texel formats of the software rasterizer: sizes, what each format can be used for, and the
// conversions of one texel to and from four channels. Channels a format lacks read as 0
// for red, green and blue and as 1 for alpha, as in Direct3D.

#include <cstdint>

#include "platform/raster/types.h"

namespace nuvek::raster {

// Bytes per texel of a format the layer stores, 0 for every other format.
std::uint32_t FormatBytes(Format format);
bool IsColorFormat(Format format);
bool IsDepthFormat(Format format);
// Formats whose channels are all 8-bit UNORM; the layer blends these in integers.
bool IsUnorm8Format(Format format);

void DecodeTexel(Format format, const std::uint8_t* texel, float rgba[4]);
// Values are clamped to the format's range; UNORM channels round to nearest.
void EncodeTexel(Format format, const float rgba[4], std::uint8_t* texel);

// 8-bit formats only: channels as bytes (r, g, b, a).
void DecodeUnorm8(Format format, const std::uint8_t* texel, std::uint8_t rgba[4]);
void EncodeUnorm8(Format format, const std::uint8_t rgba[4], std::uint8_t* texel);

float HalfToFloat(std::uint16_t h);
std::uint16_t FloatToHalf(float f);

// Float to n-bit UNORM, rounding to nearest; NaN gives 0.
inline std::uint32_t FloatToUnorm(float v, std::uint32_t max) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return max;
  return static_cast<std::uint32_t>(v * static_cast<float>(max) + 0.5f);
}

}  // namespace nuvek::raster
