#pragma once

// The draw path of the immediate context: vertex fetch and shading, primitive assembly,
// clipping, rasterization and the pixel pipeline. Internal to the software layer.

#include <cstdint>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/shader_code.h"

namespace nuvek::d3d11sw {

// A vertex after the vertex stage and the viewport transform.
struct Vertex {
  float x, y, z, invW;                 // screen position, depth, 1 / w
  float attr[shader::kMaxInputs * 4];  // pixel-shader inputs, divided by w when perspective
};

struct DrawPipeline {
  // Runs one Draw or DrawIndexed with the context's current state. Draws with incomplete
  // state (no shaders, layout, render target or viewport) draw nothing, as in Direct3D.
  void Draw(ID3D11DeviceContext& context, UINT count, UINT first, bool indexed, int baseVertex);

  // Scratch memory kept between draws so a warm frame allocates nothing.
  std::vector<std::uint32_t> FIndices;
  std::vector<Vertex> FScreen;         // one per shaded vertex
  std::vector<std::uint8_t> FFlags;    // per shaded vertex: kVertex* bits
  std::vector<std::uint32_t> FSpan;
};

}  // namespace nuvek::d3d11sw
