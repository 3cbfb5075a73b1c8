#pragma once

// The canvas's compiled programs: one vertex shader and six pixel shaders in the software
// layer's program format.

#include <cstddef>
#include <cstdint>

namespace nuvek::dx11_shaders {

struct TProgramCode {
  const std::uint32_t* Code;
  std::size_t Length;  // bytes
};

TProgramCode VertexShader();
TProgramCode SolidPixelShader();
TProgramCode TexturedPixelShader();
TProgramCode TexturedLPixelShader();
TProgramCode TexturedLAPixelShader();
TProgramCode TexturedAPixelShader();
TProgramCode TexturedIPixelShader();

}  // namespace nuvek::dx11_shaders
