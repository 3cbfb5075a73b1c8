#include "platform/d3d11/shared_device.h"

namespace nuvek {

namespace {

struct Shared {
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  ComPtr<ID3D11Texture2D> target;
  ComPtr<ID3D11RenderTargetView> view;
};

Shared& Get() {
  static Shared shared;
  if (!shared.device) {
    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0};
    D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, levels, 3, D3D11_SDK_VERSION,
                      shared.device.GetAddressOf(), nullptr, shared.context.GetAddressOf());
  }
  return shared;
}

}  // namespace

ID3D11Device* D3D11SharedDevice() { return Get().device.Get(); }
ID3D11DeviceContext* D3D11SharedContext() { return Get().context.Get(); }

bool D3D11BindSharedTarget(void* Bits, UINT Width, UINT Height, UINT RowPitch, DXGI_FORMAT Format) {
  Shared& s = Get();
  if (!s.device) return false;
  D3D11UnbindSharedTarget();
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = Width;
  desc.Height = Height;
  desc.Format = Format;
  desc.BindFlags = D3D11_BIND_RENDER_TARGET;
  if (FAILED(s.device->CreateTexture2DOverMemory(&desc, Bits, RowPitch, s.target.GetAddressOf()))) return false;
  if (FAILED(s.device->CreateRenderTargetView(s.target.Get(), nullptr, s.view.GetAddressOf()))) {
    s.target = nullptr;
    return false;
  }
  ID3D11RenderTargetView* views[] = {s.view.Get()};
  s.context->OMSetRenderTargets(1, views, nullptr);
  D3D11_VIEWPORT viewport;
  viewport.Width = static_cast<FLOAT>(Width);
  viewport.Height = static_cast<FLOAT>(Height);
  viewport.MaxDepth = 1.0f;
  s.context->RSSetViewports(1, &viewport);
  return true;
}

void D3D11UnbindSharedTarget() {
  Shared& s = Get();
  if (!s.view) return;
  s.context->Flush();  // queued draws may still write the memory
  ComPtr<ID3D11RenderTargetView> bound;
  s.context->OMGetRenderTargets(1, bound.GetAddressOf(), nullptr);
  if (bound == s.view) s.context->OMSetRenderTargets(0, nullptr, nullptr);
  s.view = nullptr;
  s.target = nullptr;
}

}  // namespace nuvek
