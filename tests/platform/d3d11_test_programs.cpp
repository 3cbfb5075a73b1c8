#include "tests/platform/d3d11_test_programs.h"

#include <cstring>

namespace nuvek::testing {

Rig::Rig(int w, int h) : FWidth(w), FHeight(h), FPixels(std::size_t(w) * h, 0) {
  D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                    FDevice.GetAddressOf(), nullptr, FContext.GetAddressOf());
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = w;
  desc.Height = h;
  desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
  desc.BindFlags = D3D11_BIND_RENDER_TARGET;
  FDevice->CreateTexture2DOverMemory(&desc, FPixels.data(), w * 4, FTarget.GetAddressOf());
  FDevice->CreateRenderTargetView(FTarget.Get(), nullptr, FView.GetAddressOf());
  ID3D11RenderTargetView* views[] = {FView.Get()};
  FContext->OMSetRenderTargets(1, views, nullptr);
  D3D11_VIEWPORT vp;
  vp.Width = static_cast<float>(w);
  vp.Height = static_cast<float>(h);
  vp.MaxDepth = 1;
  FContext->RSSetViewports(1, &vp);
  FDevice->CreateVertexShader(kPassVS, sizeof kPassVS, nullptr, FVS.GetAddressOf());
  const D3D11_INPUT_ELEMENT_DESC layout[] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0}};
  FDevice->CreateInputLayout(layout, 3, kPassVS, sizeof kPassVS, FLayout.GetAddressOf());
  D3D11_BUFFER_DESC bd;
  bd.ByteWidth = 20 * 4096;
  bd.Usage = D3D11_USAGE_DYNAMIC;
  bd.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  bd.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  FDevice->CreateBuffer(&bd, nullptr, FVertices.GetAddressOf());
  D3D11_RASTERIZER_DESC rd;
  rd.CullMode = D3D11_CULL_NONE;
  FDevice->CreateRasterizerState(&rd, FRaster.GetAddressOf());
  FContext->RSSetState(FRaster.Get());
  Use(kColorPS, sizeof kColorPS);
}

void Rig::Use(const std::uint32_t* ps, std::size_t bytes) {
  FPS = nullptr;
  FDevice->CreatePixelShader(ps, bytes, nullptr, FPS.GetAddressOf());
}

void Rig::SetBlend(const D3D11_RENDER_TARGET_BLEND_DESC& rt) {
  D3D11_BLEND_DESC d;
  d.RenderTarget[0] = rt;
  FBlend = nullptr;
  FDevice->CreateBlendState(&d, FBlend.GetAddressOf());
  FContext->OMSetBlendState(FBlend.Get(), nullptr, 0xffffffff);
}

void Rig::BindTexture(const void* texels, int w, int h, const D3D11_SAMPLER_DESC& sampler, DXGI_FORMAT format) {
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = w;
  desc.Height = h;
  desc.Format = format;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  D3D11_SUBRESOURCE_DATA init{texels, UINT(w * (format == DXGI_FORMAT_A8_UNORM ? 1 : 4)), 0};
  FTexture = nullptr;
  FTextureView = nullptr;
  FSampler = nullptr;
  FDevice->CreateTexture2D(&desc, &init, FTexture.GetAddressOf());
  FDevice->CreateShaderResourceView(FTexture.Get(), nullptr, FTextureView.GetAddressOf());
  FDevice->CreateSamplerState(&sampler, FSampler.GetAddressOf());
  ID3D11ShaderResourceView* views[] = {FTextureView.Get()};
  ID3D11SamplerState* samplers[] = {FSampler.Get()};
  FContext->PSSetShaderResources(0, 1, views);
  FContext->PSSetSamplers(0, 1, samplers);
}

void Rig::Draw(const std::vector<TestVertex>& pixelVertices, D3D11_PRIMITIVE_TOPOLOGY topology) {
  D3D11_MAPPED_SUBRESOURCE m;
  FContext->Map(FVertices.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m);
  auto* out = static_cast<TestVertex*>(m.pData);
  const float hw = FWidth / 2.0f, hh = FHeight / 2.0f;
  for (std::size_t i = 0; i < pixelVertices.size(); ++i) {
    out[i] = pixelVertices[i];
    out[i].x = (pixelVertices[i].x - hw) / hw;
    out[i].y = (hh - pixelVertices[i].y) / hh;
  }
  FContext->Unmap(FVertices.Get(), 0);
  ID3D11Buffer* buffers[] = {FVertices.Get()};
  const UINT stride = 20, offset = 0;
  FContext->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
  FContext->IASetInputLayout(FLayout.Get());
  FContext->IASetPrimitiveTopology(topology);
  FContext->VSSetShader(FVS.Get(), nullptr, 0);
  FContext->PSSetShader(FPS.Get(), nullptr, 0);
  FContext->Draw(static_cast<UINT>(pixelVertices.size()), 0);
  FContext->Flush();  // the rig reads its target memory straight away
}

int Rig::Covered(std::uint32_t background) const {
  int n = 0;
  for (std::uint32_t p : FPixels) n += p != background;
  return n;
}

}  // namespace nuvek::testing
