#include "platform/d3d11/draw_input.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d11/format_info.h"

namespace nuvek {
namespace d3d11sw {

raster::BlendDesc ToRaster(const D3D11_RENDER_TARGET_BLEND_DESC& d) {
  raster::BlendDesc r;
  r.BlendEnable = d.BlendEnable;
  r.SrcBlend = raster::Blend(d.SrcBlend);
  r.DestBlend = raster::Blend(d.DestBlend);
  r.BlendOp = raster::BlendOperation(d.BlendOp);
  r.SrcBlendAlpha = raster::Blend(d.SrcBlendAlpha);
  r.DestBlendAlpha = raster::Blend(d.DestBlendAlpha);
  r.BlendOpAlpha = raster::BlendOperation(d.BlendOpAlpha);
  r.RenderTargetWriteMask = d.RenderTargetWriteMask;
  return r;
}

raster::SamplerDesc ToRaster(const D3D11_SAMPLER_DESC& d) {
  raster::SamplerDesc r;
  r.Filter = raster::SampleFilter(d.Filter);
  r.AddressU = raster::AddressMode(d.AddressU);
  r.AddressV = raster::AddressMode(d.AddressV);
  r.MipLODBias = d.MipLODBias;
  std::memcpy(r.BorderColor, d.BorderColor, sizeof r.BorderColor);
  r.MinLOD = d.MinLOD;
  r.MaxLOD = d.MaxLOD;
  return r;
}

}  // namespace d3d11sw

ID3D11SamplerState::ID3D11SamplerState(const D3D11_SAMPLER_DESC& desc)
    : FDesc(desc), FRaster(d3d11sw::ToRaster(desc)) {}

ID3D11BlendState::ID3D11BlendState(const D3D11_BLEND_DESC& desc)
    : FDesc(desc), FRaster(d3d11sw::ToRaster(desc.RenderTarget[0])) {}

namespace d3d11sw {

namespace {

// The slots up to and with the last one set in a mask of bound slots.
int BoundCount(std::uint32_t bound) { return bound ? 32 - __builtin_clz(bound) : 0; }

}  // namespace

bool DrawInput::Describe(const ID3D11DeviceContext& ctx, UINT count, UINT first, bool indexed, int baseVertex,
                         raster::DrawCall& call) {
  if (count == 0 || !ctx.FVertexShader || !ctx.FPixelShader || !ctx.FInputLayout || !ctx.FRenderTargets[0] ||
      ctx.FViewportCount == 0)
    return false;
  const D3D11_PRIMITIVE_TOPOLOGY topology = ctx.FTopology;
  call.perPrimitive = topology == D3D11_PRIMITIVE_TOPOLOGY_POINTLIST      ? 1
                      : topology == D3D11_PRIMITIVE_TOPOLOGY_LINELIST     ? 2
                      : topology == D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST ? 3
                                                                          : 0;
  if (call.perPrimitive == 0) return false;
  D3D11_RASTERIZER_DESC rs;
  if (ctx.FRasterizerState) rs = ctx.FRasterizerState->FDesc;
  if (rs.ScissorEnable && ctx.FScissorCount == 0) return false;
  call.count = count;
  call.first = first;
  call.indexed = indexed;
  call.baseVertex = baseVertex;
  const ID3D11Buffer* ib = ctx.FIndexBuffer.Get();
  call.indexData = ib ? ib->FMemory.Data() : nullptr;
  call.indexBytes = ib ? ib->FDesc.ByteWidth : 0;
  call.indexOffset = ctx.FIndexOffset;
  call.indexSize = ctx.FIndexFormat == DXGI_FORMAT_R32_UINT ? 4 : 2;

  call.elementCount = 0;
  for (const auto& e : ctx.FInputLayout->FElements) {
    if (call.elementCount == int(std::size(call.elements))) break;
    call.elements[call.elementCount++] = {ToRaster(e.Format), e.Register, e.Slot, e.Offset, e.Bytes};
  }
  // Only the slots up to the last bound one are filled, and those the last draw filled
  // beyond them are unbound again.
  const int vertexSlots = BoundCount(ctx.FVertexBound);
  for (int s = 0, n = std::max(vertexSlots, call.vertexSlotCount); s < n; ++s) {
    const ID3D11Buffer* vb = ctx.FVertexBuffers[s].Get();
    call.slots[s] = {vb ? vb->FMemory.Data() : nullptr, vb ? vb->FDesc.ByteWidth : 0u, ctx.FStrides[s], ctx.FOffsets[s],
                     vb ? vb->FMemory.Storage() : nullptr};
  }
  call.vertexSlotCount = vertexSlots;
  const int vsConstants = BoundCount(ctx.FVSConstantBound), psConstants = BoundCount(ctx.FPSConstantBound);
  for (int s = 0, n = std::max(vsConstants, call.vsConstantCount); s < n; ++s) {
    ID3D11Buffer* vc = ctx.FVSConstants[s].Get();
    call.vsConstants[s] = {vc ? vc->FMemory.Data() : nullptr, vc ? vc->FDesc.ByteWidth : 0u, vc};
  }
  for (int s = 0, n = std::max(psConstants, call.psConstantCount); s < n; ++s) {
    ID3D11Buffer* pc = ctx.FPSConstants[s].Get();
    call.psConstants[s] = {pc ? pc->FMemory.Data() : nullptr, pc ? pc->FDesc.ByteWidth : 0u, pc};
  }
  call.vsConstantCount = vsConstants;
  call.psConstantCount = psConstants;
  call.vs = ctx.FVertexShader->FProgram.get();
  call.ps = ctx.FPixelShader->FProgram.get();
  call.vsOwner = ctx.FVertexShader.Get();
  call.psOwner = ctx.FPixelShader.Get();
  call.fastPaths = ctx.FFastPaths;

  const D3D11_VIEWPORT& vp = ctx.FViewports[0];
  call.viewport = {vp.TopLeftX, vp.TopLeftY, vp.Width, vp.Height, vp.MinDepth, vp.MaxDepth};
  call.screenSpace = false;
  ID3D11RenderTargetView* rtv = ctx.FRenderTargets[0].Get();
  const auto& level = rtv->FTexture->FLevels[rtv->FDesc.Texture2D.MipSlice];
  call.target = {level.Bits, static_cast<int>(level.Width), static_cast<int>(level.Height), level.RowPitch,
                 ToRaster(rtv->FFormat), rtv};
  call.blend = ctx.FBlendState ? &ctx.FBlendState->FRaster : nullptr;
  call.alphaRef = 0;

  const int slotCount = std::min(BoundCount(ctx.FPSResourceBound | ctx.FPSSamplerBound), shader::kMaxResourceSlots);
  call.slotCount = slotCount;
  for (int s = 0; s < slotCount; ++s) {
    raster::TextureBinding& t = call.textures[s];
    ID3D11ShaderResourceView* srv = ctx.FPSResources[s].Get();
    call.textureOwners[s] = srv;
    if (srv) {
      const ID3D11Texture2D* tex = srv->FTexture.Get();
      t.valid = true;
      t.format = ToRaster(srv->FFormat);
      t.bytes = FormatBytes(srv->FFormat);
      t.unorm8 = IsUnorm8Format(srv->FFormat);
      t.levelCount = std::min<int>(raster::kMaxLevels, static_cast<int>(srv->FDesc.Texture2D.MipLevels));
      for (int l = 0; l < t.levelCount; ++l) {
        const auto& lv = tex->FLevels[srv->FDesc.Texture2D.MostDetailedMip + l];
        t.levels[l] = {lv.Bits, static_cast<int>(lv.Width), static_cast<int>(lv.Height), lv.RowPitch};
      }
      // Sampling reads the levels the view has, and level 0 always.
      if (t.levelCount == 0) t.levels[0] = {};
    } else {
      t = raster::TextureBinding{};
    }
    const ID3D11SamplerState* smp = ctx.FPSSamplers[s].Get();
    call.samplers[s] = smp ? smp->FRaster : raster::SamplerDesc{};
  }

  call.cull = raster::Cull(rs.CullMode);
  call.frontCCW = rs.FrontCounterClockwise != 0;
  call.scissor = rs.ScissorEnable != 0;
  if (call.scissor) {
    const D3D11_RECT& r = ctx.FScissorRects[0];
    call.scissorLeft = r.left;
    call.scissorTop = r.top;
    call.scissorRight = r.right;
    call.scissorBottom = r.bottom;
  }
  return true;
}

}  // namespace d3d11sw
}  // namespace nuvek
