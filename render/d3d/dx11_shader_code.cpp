#include "render/d3d/dx11_shader_code.h"

// The software layer compiles the canvas's shaders to its stock programs.
namespace nuvek::dx11_shaders {

TProgramCode VertexShader() { return raster::PassThroughVertexProgram(); }
TProgramCode SolidPixelShader() { return raster::SolidPixelProgram(); }
TProgramCode TexturedPixelShader() { return raster::TexturedPixelProgram(); }
TProgramCode TexturedLPixelShader() { return raster::TexturedLPixelProgram(); }
TProgramCode TexturedLAPixelShader() { return raster::TexturedLAPixelProgram(); }
TProgramCode TexturedAPixelShader() { return raster::TexturedAPixelProgram(); }
TProgramCode TexturedIPixelShader() { return raster::TexturedIPixelProgram(); }

}  // namespace nuvek::dx11_shaders
