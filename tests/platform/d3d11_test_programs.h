#pragma once

// Small programs and a render-target fixture for the software Direct3D 11 tests.

#include <cstdint>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/raster/shader_code.h"

namespace nuvek::testing {

using namespace shader;

// position (float2), colour (RGBA8), texcoord (float2): 20 bytes.
struct TestVertex {
  float x, y;
  std::uint32_t rgba;  // bytes r, g, b, a in memory order
  float u, v;
};

inline constexpr std::uint32_t kPassVS[] = {
    kMagic, kVersion, kVertex, 3, 3, Sig(Semantic::Position), Sig(Semantic::Color), Sig(Semantic::TexCoord),
    Sig(Semantic::SvPosition), Sig(Semantic::Color), Sig(Semantic::TexCoord),
    Op(Opcode::Mov), Out(0, kMaskX | kMaskY), In(0),
    Op(Opcode::Mov), Out(0, kMaskZ | kMaskW), Lit(), F(0), F(0), F(0), F(1),
    Op(Opcode::Mov), Out(1), In(1),
    Op(Opcode::Mov), Out(2), In(2)};

inline constexpr std::uint32_t kColorPS[] = {
    kMagic, kVersion, kPixel, 3, 1, Sig(Semantic::SvPosition), Sig(Semantic::Color), Sig(Semantic::TexCoord),
    Sig(Semantic::SvTarget), Op(Opcode::Mov), Out(0), In(1)};

inline constexpr std::uint32_t kModulatePS[] = {
    kMagic, kVersion, kPixel, 3, 1, Sig(Semantic::SvPosition), Sig(Semantic::Color), Sig(Semantic::TexCoord),
    Sig(Semantic::SvTarget),
    Op(Opcode::Sample), Temp(0), In(2), TexSampler(0, 0),
    Op(Opcode::Mul), Out(0), Temp(0), In(1)};

// rgb = colour.rgb, a = texel.a * colour.a: an alpha-only texture under a colour.
inline constexpr std::uint32_t kAlphaPS[] = {
    kMagic, kVersion, kPixel, 3, 1, Sig(Semantic::SvPosition), Sig(Semantic::Color), Sig(Semantic::TexCoord),
    Sig(Semantic::SvTarget),
    Op(Opcode::Sample), Temp(0), In(2), TexSampler(0, 0),
    Op(Opcode::Mov), Out(0, kMaskX | kMaskY | kMaskZ), In(1),
    Op(Opcode::Mul), Out(0, kMaskW), Temp(0, Swizzle(3, 3, 3, 3)), In(1, Swizzle(3, 3, 3, 3))};

// A device with a B8G8R8A8 render target over a vector, pass-through vertex shader and
// the layout above; draws clip-space vertices converted from pixels.
class Rig {
 public:
  Rig(int w, int h);
  void Use(const std::uint32_t* ps, std::size_t bytes);
  void SetBlend(const D3D11_RENDER_TARGET_BLEND_DESC& rt);
  // A texture of w x h texels (rows packed; B8G8R8A8 or A8) and a sampler, bound to slot 0.
  void BindTexture(const void* texels, int w, int h, const D3D11_SAMPLER_DESC& sampler,
                   DXGI_FORMAT format = DXGI_FORMAT_B8G8R8A8_UNORM);
  void Draw(const std::vector<TestVertex>& pixelVertices, D3D11_PRIMITIVE_TOPOLOGY topology);
  std::uint32_t Pixel(int x, int y) const { return FPixels[std::size_t(y) * FWidth + x]; }
  void Fill(std::uint32_t v) { std::fill(FPixels.begin(), FPixels.end(), v); }
  int Covered(std::uint32_t background) const;

  int FWidth, FHeight;
  std::vector<std::uint32_t> FPixels;
  ComPtr<ID3D11Device> FDevice;
  ComPtr<ID3D11DeviceContext> FContext;
  ComPtr<ID3D11Texture2D> FTarget;
  ComPtr<ID3D11RenderTargetView> FView;
  ComPtr<ID3D11VertexShader> FVS;
  ComPtr<ID3D11PixelShader> FPS;
  ComPtr<ID3D11InputLayout> FLayout;
  ComPtr<ID3D11Buffer> FVertices;
  ComPtr<ID3D11BlendState> FBlend;
  ComPtr<ID3D11RasterizerState> FRaster;
  ComPtr<ID3D11Texture2D> FTexture;
  ComPtr<ID3D11ShaderResourceView> FTextureView;
  ComPtr<ID3D11SamplerState> FSampler;
};

}  // namespace nuvek::testing
