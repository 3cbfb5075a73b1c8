#pragma once

// The shared rasterizer's texel formats under their DXGI names. DXGI numbers the formats
// as the rasterizer does, so each call passes the format straight through.

#include <cstdint>

#include "platform/d3d11/dxgi.h"
#include "platform/raster/format_info.h"

namespace nuvek::d3d11sw {

inline raster::Format ToRaster(DXGI_FORMAT format) { return static_cast<raster::Format>(format); }

inline UINT FormatBytes(DXGI_FORMAT format) { return raster::FormatBytes(ToRaster(format)); }
inline bool IsColorFormat(DXGI_FORMAT format) { return raster::IsColorFormat(ToRaster(format)); }
inline bool IsDepthFormat(DXGI_FORMAT format) { return raster::IsDepthFormat(ToRaster(format)); }
inline bool IsUnorm8Format(DXGI_FORMAT format) { return raster::IsUnorm8Format(ToRaster(format)); }
inline void DecodeTexel(DXGI_FORMAT format, const std::uint8_t* texel, float rgba[4]) {
  raster::DecodeTexel(ToRaster(format), texel, rgba);
}
inline void EncodeTexel(DXGI_FORMAT format, const float rgba[4], std::uint8_t* texel) {
  raster::EncodeTexel(ToRaster(format), rgba, texel);
}
using raster::FloatToUnorm;

// D3D11_FORMAT_SUPPORT flags.
UINT FormatSupport(DXGI_FORMAT format);

}  // namespace nuvek::d3d11sw
