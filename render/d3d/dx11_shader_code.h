#pragma once

// The canvas's compiled programs: one vertex shader and six pixel shaders in the software
// layer's program format.

#include "platform/raster/stage_programs.h"

namespace nuvek::dx11_shaders {

using TProgramCode = raster::ProgramCode;

TProgramCode VertexShader();
TProgramCode SolidPixelShader();
TProgramCode TexturedPixelShader();
TProgramCode TexturedLPixelShader();
TProgramCode TexturedLAPixelShader();
TProgramCode TexturedAPixelShader();
TProgramCode TexturedIPixelShader();

}  // namespace nuvek::dx11_shaders
