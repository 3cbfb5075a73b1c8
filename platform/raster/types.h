#pragma once

// The vocabulary of the shared software rasterizer: texel formats, blend, sampler and
// viewport descriptions. The values are numbered as Direct3D 11 numbers its own (and as
// Direct3D 9 numbers its blend factors and address modes), so the front ends convert
// field by field without tables.

#include <cstdint>

namespace nuvek::raster {

enum class Format : std::uint32_t {
  UNKNOWN = 0,
  R32G32B32A32_FLOAT = 2,
  R32G32B32_FLOAT = 6,
  R16G16B16A16_FLOAT = 10,
  R16G16B16A16_UNORM = 11,
  R32G32_FLOAT = 16,
  D32_FLOAT_S8X24_UINT = 20,
  R10G10B10A2_UNORM = 24,
  R8G8B8A8_UNORM = 28,
  R16G16_FLOAT = 34,
  R16G16_UNORM = 35,
  D32_FLOAT = 40,
  R32_FLOAT = 41,
  R32_UINT = 42,
  D24_UNORM_S8_UINT = 45,
  R8G8_UNORM = 49,
  R16_FLOAT = 54,
  D16_UNORM = 55,
  R16_UNORM = 56,
  R16_UINT = 57,
  R8_UNORM = 61,
  A8_UNORM = 65,
  B5G6R5_UNORM = 85,
  B5G5R5A1_UNORM = 86,
  B8G8R8A8_UNORM = 87,
  B8G8R8X8_UNORM = 88,
  B4G4R4A4_UNORM = 115,
};

enum class Blend : std::uint32_t {
  ZERO = 1,
  ONE = 2,
  SRC_COLOR = 3,
  INV_SRC_COLOR = 4,
  SRC_ALPHA = 5,
  INV_SRC_ALPHA = 6,
  DEST_ALPHA = 7,
  INV_DEST_ALPHA = 8,
  DEST_COLOR = 9,
  INV_DEST_COLOR = 10,
};

enum class BlendOperation : std::uint32_t { ADD = 1, SUBTRACT = 2, REV_SUBTRACT = 3, MIN = 4, MAX = 5 };

// Blending of one render target; the default writes the source unchanged.
struct BlendDesc {
  int BlendEnable = 0;
  Blend SrcBlend = Blend::ONE;
  Blend DestBlend = Blend::ZERO;
  BlendOperation BlendOp = BlendOperation::ADD;
  Blend SrcBlendAlpha = Blend::ONE;
  Blend DestBlendAlpha = Blend::ZERO;
  BlendOperation BlendOpAlpha = BlendOperation::ADD;
  std::uint8_t RenderTargetWriteMask = 0xF;
  // By fields: the bytes after the mask are padding, which copies need not keep.
  bool operator==(const BlendDesc&) const = default;
};

enum class SampleFilter : std::uint32_t {
  MIN_MAG_MIP_POINT = 0,
  MIN_MAG_POINT_MIP_LINEAR = 0x1,
  MIN_MAG_LINEAR_MIP_POINT = 0x14,
  MIN_MAG_MIP_LINEAR = 0x15,
};

enum class AddressMode : std::uint32_t { WRAP = 1, MIRROR = 2, CLAMP = 3, BORDER = 4 };

struct SamplerDesc {
  SampleFilter Filter = SampleFilter::MIN_MAG_MIP_LINEAR;
  AddressMode AddressU = AddressMode::CLAMP;
  AddressMode AddressV = AddressMode::CLAMP;
  float MipLODBias = 0;
  float BorderColor[4] = {1, 1, 1, 1};
  float MinLOD = 0;
  float MaxLOD = 3.402823466e+38f;
};

enum class Cull : std::uint32_t { NONE = 1, FRONT = 2, BACK = 3 };

struct Viewport {
  float TopLeftX = 0, TopLeftY = 0, Width = 0, Height = 0, MinDepth = 0, MaxDepth = 0;
};

}  // namespace nuvek::raster
