#pragma once

// The Direct3D 11 front end of the shared rasterizer: the context's current state as one
// draw description. Internal to the software layer.

#include "platform/d3d11/d3d11.h"
#include "platform/raster/draw_pipeline.h"

namespace nuvek::d3d11sw {

struct DrawInput {
  // Fills call for a Draw or DrawIndexed; false when the state is incomplete (no shaders,
  // layout, render target or viewport, an unknown topology, or scissoring without a
  // rectangle), which draws nothing, as in Direct3D.
  static bool Describe(const ID3D11DeviceContext& ctx, UINT count, UINT first, bool indexed, int baseVertex,
                       raster::DrawCall& call);
};

raster::BlendDesc ToRaster(const D3D11_RENDER_TARGET_BLEND_DESC& desc);
raster::SamplerDesc ToRaster(const D3D11_SAMPLER_DESC& desc);

}  // namespace nuvek::d3d11sw
