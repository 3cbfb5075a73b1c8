#include "platform/raster/format_info.h"

#include <cmath>
#include <cstring>


namespace nuvek::raster {

namespace {

std::uint32_t Load(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  std::memcpy(&v, p, bytes);
  return v;
}
void Store(std::uint8_t* p, std::uint32_t v, int bytes) { std::memcpy(p, &v, bytes); }

float Unorm(std::uint32_t v, std::uint32_t max) { return static_cast<float>(v) / static_cast<float>(max); }

float LoadFloat(const std::uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}
void StoreFloat(std::uint8_t* p, float f) { std::memcpy(p, &f, 4); }

// A packed UNORM format: per channel (r, g, b, a) shift and bits; bits 0 = absent.
struct Packed {
  int bytes;
  int shift[4];
  int bits[4];
};

bool PackedLayout(Format f, Packed& p) {
  switch (f) {
    case Format::B8G8R8A8_UNORM: p = {4, {16, 8, 0, 24}, {8, 8, 8, 8}}; return true;
    case Format::B8G8R8X8_UNORM: p = {4, {16, 8, 0, 0}, {8, 8, 8, 0}}; return true;
    case Format::R8G8B8A8_UNORM: p = {4, {0, 8, 16, 24}, {8, 8, 8, 8}}; return true;
    case Format::B4G4R4A4_UNORM: p = {2, {8, 4, 0, 12}, {4, 4, 4, 4}}; return true;
    case Format::B5G6R5_UNORM: p = {2, {11, 5, 0, 0}, {5, 6, 5, 0}}; return true;
    case Format::B5G5R5A1_UNORM: p = {2, {10, 5, 0, 15}, {5, 5, 5, 1}}; return true;
    case Format::R10G10B10A2_UNORM: p = {4, {0, 10, 20, 30}, {10, 10, 10, 2}}; return true;
    case Format::R8G8_UNORM: p = {2, {0, 8, 0, 0}, {8, 8, 0, 0}}; return true;
    case Format::R8_UNORM: p = {1, {0, 0, 0, 0}, {8, 0, 0, 0}}; return true;
    case Format::A8_UNORM: p = {1, {0, 0, 0, 0}, {0, 0, 0, 8}}; return true;
    case Format::R16_UNORM: p = {2, {0, 0, 0, 0}, {16, 0, 0, 0}}; return true;
    case Format::R16G16_UNORM: p = {4, {0, 16, 0, 0}, {16, 16, 0, 0}}; return true;
    default: return false;
  }
}

// Float formats: channel count and bytes per channel.
bool FloatLayout(Format f, int& channels, int& channelBytes) {
  switch (f) {
    case Format::R16_FLOAT: channels = 1; channelBytes = 2; return true;
    case Format::R16G16_FLOAT: channels = 2; channelBytes = 2; return true;
    case Format::R16G16B16A16_FLOAT: channels = 4; channelBytes = 2; return true;
    case Format::R32_FLOAT: channels = 1; channelBytes = 4; return true;
    case Format::R32G32_FLOAT: channels = 2; channelBytes = 4; return true;
    case Format::R32G32B32_FLOAT: channels = 3; channelBytes = 4; return true;
    case Format::R32G32B32A32_FLOAT: channels = 4; channelBytes = 4; return true;
    default: return false;
  }
}

}  // namespace

std::uint32_t FormatBytes(Format format) {
  Packed p;
  if (PackedLayout(format, p)) return p.bytes;
  int channels, channelBytes;
  if (FloatLayout(format, channels, channelBytes)) return channels * channelBytes;
  switch (format) {
    case Format::R16G16B16A16_UNORM: return 8;
    case Format::D32_FLOAT_S8X24_UINT: return 8;
    case Format::D32_FLOAT:
    case Format::D24_UNORM_S8_UINT: return 4;
    case Format::D16_UNORM: return 2;
    case Format::R16_UINT: return 2;
    case Format::R32_UINT: return 4;
    default: return 0;
  }
}

bool IsDepthFormat(Format format) {
  return format == Format::D32_FLOAT_S8X24_UINT || format == Format::D32_FLOAT ||
         format == Format::D24_UNORM_S8_UINT || format == Format::D16_UNORM;
}

bool IsColorFormat(Format format) {
  Packed p;
  int channels, channelBytes;
  return PackedLayout(format, p) || FloatLayout(format, channels, channelBytes) ||
         format == Format::R16G16B16A16_UNORM;
}

bool IsUnorm8Format(Format format) {
  switch (format) {
    case Format::B8G8R8A8_UNORM:
    case Format::B8G8R8X8_UNORM:
    case Format::R8G8B8A8_UNORM:
    case Format::R8G8_UNORM:
    case Format::R8_UNORM:
    case Format::A8_UNORM: return true;
    default: return false;
  }
}

float HalfToFloat(std::uint16_t h) {
  const int sign = (h >> 15) & 1;
  const int exponent = (h >> 10) & 0x1f;
  const int mantissa = h & 0x3ff;
  float v;
  if (exponent == 0)
    v = std::ldexp(static_cast<float>(mantissa), -24);
  else if (exponent == 31)
    v = mantissa ? NAN : INFINITY;
  else
    v = std::ldexp(static_cast<float>(mantissa | 0x400), exponent - 25);
  return sign ? -v : v;
}

std::uint16_t FloatToHalf(float f) {
  std::uint32_t x;
  std::memcpy(&x, &f, 4);
  const std::uint32_t sign = (x >> 16) & 0x8000;
  if (std::isnan(f)) return static_cast<std::uint16_t>(sign | 0x7e00);
  const float a = std::fabs(f);
  if (a >= 65520.0f) return static_cast<std::uint16_t>(sign | 0x7c00);
  if (a < 6.103515625e-05f) {  // subnormal half
    const auto m = static_cast<std::uint32_t>(std::nearbyint(a * 16777216.0f));
    return static_cast<std::uint16_t>(sign | m);
  }
  int e;
  const float m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
  auto mant = static_cast<std::uint32_t>(std::nearbyint((m * 2.0f - 1.0f) * 1024.0f));
  int exponent = e - 1 + 15;
  if (mant == 1024) {
    mant = 0;
    ++exponent;
  }
  if (exponent >= 31) return static_cast<std::uint16_t>(sign | 0x7c00);
  return static_cast<std::uint16_t>(sign | (exponent << 10) | mant);
}

void DecodeTexel(Format format, const std::uint8_t* texel, float rgba[4]) {
  rgba[0] = rgba[1] = rgba[2] = 0.0f;
  rgba[3] = 1.0f;
  Packed p;
  if (PackedLayout(format, p)) {
    const std::uint32_t v = Load(texel, p.bytes);
    for (int c = 0; c < 4; ++c)
      if (p.bits[c]) {
        const std::uint32_t max = (1u << p.bits[c]) - 1;
        rgba[c] = Unorm((v >> p.shift[c]) & max, max);
      }
    return;
  }
  int channels, channelBytes;
  if (FloatLayout(format, channels, channelBytes)) {
    for (int c = 0; c < channels; ++c)
      rgba[c] = channelBytes == 2 ? HalfToFloat(static_cast<std::uint16_t>(Load(texel + 2 * c, 2)))
                                  : LoadFloat(texel + 4 * c);
    return;
  }
  if (format == Format::R16G16B16A16_UNORM)
    for (int c = 0; c < 4; ++c) rgba[c] = Unorm(Load(texel + 2 * c, 2), 65535);
}

void EncodeTexel(Format format, const float rgba[4], std::uint8_t* texel) {
  Packed p;
  if (PackedLayout(format, p)) {
    std::uint32_t v = 0;
    for (int c = 0; c < 4; ++c)
      if (p.bits[c]) v |= FloatToUnorm(rgba[c], (1u << p.bits[c]) - 1) << p.shift[c];
    Store(texel, v, p.bytes);
    return;
  }
  int channels, channelBytes;
  if (FloatLayout(format, channels, channelBytes)) {
    for (int c = 0; c < channels; ++c) {
      if (channelBytes == 2)
        Store(texel + 2 * c, FloatToHalf(rgba[c]), 2);
      else
        StoreFloat(texel + 4 * c, rgba[c]);
    }
    return;
  }
  if (format == Format::R16G16B16A16_UNORM)
    for (int c = 0; c < 4; ++c) Store(texel + 2 * c, FloatToUnorm(rgba[c], 65535), 2);
}

void DecodeUnorm8(Format format, const std::uint8_t* t, std::uint8_t rgba[4]) {
  switch (format) {
    case Format::B8G8R8A8_UNORM: rgba[0] = t[2]; rgba[1] = t[1]; rgba[2] = t[0]; rgba[3] = t[3]; break;
    case Format::B8G8R8X8_UNORM: rgba[0] = t[2]; rgba[1] = t[1]; rgba[2] = t[0]; rgba[3] = 255; break;
    case Format::R8G8B8A8_UNORM: std::memcpy(rgba, t, 4); break;
    case Format::R8G8_UNORM: rgba[0] = t[0]; rgba[1] = t[1]; rgba[2] = 0; rgba[3] = 255; break;
    case Format::R8_UNORM: rgba[0] = t[0]; rgba[1] = 0; rgba[2] = 0; rgba[3] = 255; break;
    case Format::A8_UNORM: rgba[0] = 0; rgba[1] = 0; rgba[2] = 0; rgba[3] = t[0]; break;
    default: rgba[0] = rgba[1] = rgba[2] = 0; rgba[3] = 255; break;
  }
}

void EncodeUnorm8(Format format, const std::uint8_t rgba[4], std::uint8_t* t) {
  switch (format) {
    case Format::B8G8R8A8_UNORM: t[0] = rgba[2]; t[1] = rgba[1]; t[2] = rgba[0]; t[3] = rgba[3]; break;
    case Format::B8G8R8X8_UNORM: t[0] = rgba[2]; t[1] = rgba[1]; t[2] = rgba[0]; t[3] = 0; break;
    case Format::R8G8B8A8_UNORM: std::memcpy(t, rgba, 4); break;
    case Format::R8G8_UNORM: t[0] = rgba[0]; t[1] = rgba[1]; break;
    case Format::R8_UNORM: t[0] = rgba[0]; break;
    case Format::A8_UNORM: t[0] = rgba[3]; break;
    default: break;
  }
}

}  // namespace nuvek::raster
