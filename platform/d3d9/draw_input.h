#pragma once

// The Direct3D 9 front end of the shared rasterizer: the device's fixed-function state as
// one draw description. Pre-transformed vertices keep their pixel positions (centres at
// integers); texture stage 0 becomes one of the rasterizer's stock pixel programs.
// Internal to the software layer.

#include <memory>

#include "platform/d3d9/d3d9.h"
#include "platform/raster/draw_pipeline.h"
#include "platform/raster/shader_code.h"

namespace nuvek::d3d9sw {

struct FixedFunction {
  FixedFunction();
  std::unique_ptr<shader::Program> PassThrough, Solid, Textured, TexturedL, TexturedLA;
  raster::BlendDesc Blend;  // the blending of the draw being described
};

struct DrawInput {
  // Fills call; false when the state cannot draw (no render target, a vertex format
  // without XYZRHW, no vertex stream, or indices without an index buffer).
  static bool Describe(IDirect3DDevice9& device, UINT perPrimitive, UINT count, UINT first, bool indexed,
                       int baseVertex, raster::DrawCall& call);
};

}  // namespace nuvek::d3d9sw
