#pragma once

// The rasterizer's stock programs: the pass-through vertex program and the pixel programs
// of the renderer's texture modes, in the rasterizer's program format. The Direct3D 11
// canvas compiles its shaders to these, and the Direct3D 9 fixed-function stages run as
// them, so both front ends reach the same specialised paths.

#include <cstddef>
#include <cstdint>

namespace nuvek::raster {

struct ProgramCode {
  const std::uint32_t* Code;
  std::size_t Length;  // bytes
};

// Position (x, y) to (x, y, 0, 1); colour and texture coordinate pass through.
ProgramCode PassThroughVertexProgram();
ProgramCode SolidPixelProgram();      // colour
ProgramCode TexturedPixelProgram();   // texel * colour
ProgramCode TexturedLPixelProgram();  // rgb = texel.r * colour.rgb, a = colour.a
ProgramCode TexturedLAPixelProgram(); // texel.rrrg * colour
ProgramCode TexturedAPixelProgram();  // rgb = colour.rgb, a = texel.a * colour.a
ProgramCode TexturedIPixelProgram();  // palette (texture 1) at the texel's red entry

}  // namespace nuvek::raster
