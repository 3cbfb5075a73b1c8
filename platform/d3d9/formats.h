#pragma once

// Direct3D 9 formats on the shared rasterizer: the rasterizer format that stores each,
// how many bytes a texel takes and what the software adapter accepts each for.
// Internal to the software layer.

#include "platform/d3d9/d3d9.h"
#include "platform/raster/types.h"

namespace nuvek::d3d9sw {

// How a format's texels read in the fixed-function stages beyond their stored channels.
enum class TexelRead { Plain, Luminance, LuminanceAlpha };

struct FormatInfo {
  raster::Format Stored = raster::Format::UNKNOWN;  // UNKNOWN: not supported
  TexelRead Read = TexelRead::Plain;
};

FormatInfo InfoOf(D3DFORMAT Format);
UINT FormatBytes(D3DFORMAT Format);
bool IsDepthFormat(D3DFORMAT Format);
// Whether the adapter takes Format for a resource of Type with Usage (D3DUSAGE_* bits).
bool FormatSupports(D3DFORMAT Format, DWORD Usage, D3DRESOURCETYPE Type);

}  // namespace nuvek::d3d9sw
