#pragma once

// The draw path of the immediate context: vertex fetch and shading, primitive assembly,
// clipping, rasterization and the pixel pipeline. Internal to the software layer.

#include <cstdint>
#include <vector>

#include "platform/d3d11/d3d11.h"

namespace nuvek::d3d11sw {

struct DrawPipeline {
  // Runs one Draw or DrawIndexed with the context's current state. Draws with incomplete
  // state (no shaders, layout, render target or viewport) draw nothing, as in Direct3D.
  void Draw(ID3D11DeviceContext& context, UINT count, UINT first, bool indexed, int baseVertex);

  // Scratch memory kept between draws so a warm frame allocates nothing.
  std::vector<std::uint32_t> FIndices;
  std::vector<std::uint32_t> FSlots;
  std::vector<float> FVertices;
  std::vector<std::uint32_t> FSpan;
};

}  // namespace nuvek::d3d11sw
