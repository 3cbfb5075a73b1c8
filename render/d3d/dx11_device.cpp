#include "render/d3d/dx11_device.h"

#include "platform/d3d11/shared_device.h"
#include "render/float_exceptions.h"

namespace nuvek {

TFireDX11Device::TFireDX11Device(TCustomDeviceProvider* AProvider) : TCustomStateDevice(AProvider) {
  FContext = std::make_unique<TDX11DeviceContext>(this, FContextWriter);
  FTechnology = TDeviceTechnology::Direct3D;
}

TFireDX11Device::~TFireDX11Device() { Finalize(); }

TCustomDeviceContext* TFireDX11Device::GetContext() { return FContext.get(); }

bool TFireDX11Device::InitDevice() {
  TFloatExceptionMask mask;
  if (!D3D11RuntimeAvailable()) return false;
  FContextWriter->SetDevice(D3D11SharedDevice());
  FContextWriter->SetContext(D3D11SharedContext());
  ID3D11Device* device = FContext->Device();
  ComPtr<IDXGIFactory1> factory;
  if (device && FContext->Context()) {
    ComPtr<IDXGIDevice1> dxgiDevice;
    ComPtr<IDXGIAdapter1> adapter;
    if (SUCCEEDED(device->QueryInterface(IID::IDXGIDevice1, reinterpret_cast<void**>(dxgiDevice.GetAddressOf()))) &&
        SUCCEEDED(dxgiDevice->GetParent(IID::IDXGIAdapter1, reinterpret_cast<void**>(adapter.GetAddressOf()))))
      adapter->GetParent(IID::IDXGIFactory1, reinterpret_cast<void**>(factory.GetAddressOf()));
  }
  if (!factory) {
    FContextWriter->SetDevice(nullptr);
    FContextWriter->SetContext(nullptr);
    return false;
  }
  FContextWriter->SetFactory(factory.Get());
  FContextWriter->SetFeatureLevel(device->GetFeatureLevel());
  ComPtr<ID3D11Device1> device1;
  FTechVersion = SUCCEEDED(device->QueryInterface(IID::ID3D11Device1, reinterpret_cast<void**>(device1.GetAddressOf())))
                     ? 0xB10
                     : 0xB00;
  switch (device->GetFeatureLevel()) {
    case D3D_FEATURE_LEVEL_9_1: FTechFeatureVersion = 0x910; break;
    case D3D_FEATURE_LEVEL_9_2: FTechFeatureVersion = 0x920; break;
    case D3D_FEATURE_LEVEL_9_3: FTechFeatureVersion = 0x930; break;
    case D3D_FEATURE_LEVEL_10_0: FTechFeatureVersion = 0xA00; break;
    case D3D_FEATURE_LEVEL_10_1: FTechFeatureVersion = 0xA10; break;
    case D3D_FEATURE_LEVEL_11_0: FTechFeatureVersion = 0xB00; break;
    case D3D_FEATURE_LEVEL_11_1: FTechFeatureVersion = 0xB10; break;
    default: FTechFeatureVersion = 0; break;
  }
  FTechFeatures = TTechnologyFeatures();
  if (FContext->DriverType() == D3D_DRIVER_TYPE_HARDWARE) FTechFeatures.Include(TTechnologyFeature::Hardware);
  if (FContext->DriverType() == D3D_DRIVER_TYPE_WARP) FTechFeatures.Include(TTechnologyFeature::Software);
  return true;
}

void TFireDX11Device::DoneDevice() {
  TFloatExceptionMask mask;
  FContextWriter->SetFactory(nullptr);
  FContextWriter->SetContext(nullptr);
  FContextWriter->SetDevice(nullptr);
}

bool TFireDX11Device::Clear(TClearTypes ClearTypes, TIntColor ColorValue, float DepthValue, unsigned StencilValue) {
  ID3D11DeviceContext* context = FContext->Context();
  if (!context || ClearTypes.Empty()) return false;
  TFloatExceptionMask mask;
  ComPtr<ID3D11RenderTargetView> target;
  ComPtr<ID3D11DepthStencilView> depth;
  ID3D11RenderTargetView* targets[1] = {};
  context->OMGetRenderTargets(1, targets, depth.GetAddressOf());
  target.Attach(targets[0]);
  if (ClearTypes.Contains(TClearType::Color)) {
    if (!target) return false;
    const FLOAT color[4] = {static_cast<float>((ColorValue >> 16) & 0xFF) / 255.0f,
                            static_cast<float>((ColorValue >> 8) & 0xFF) / 255.0f,
                            static_cast<float>(ColorValue & 0xFF) / 255.0f,
                            static_cast<float>(ColorValue >> 24) / 255.0f};
    context->ClearRenderTargetView(target.Get(), color);
  }
  if (ClearTypes.Contains(TClearType::Depth) || ClearTypes.Contains(TClearType::Stencil)) {
    if (!depth) return false;
    UINT flags = 0;
    if (ClearTypes.Contains(TClearType::Depth)) flags |= D3D11_CLEAR_DEPTH;
    if (ClearTypes.Contains(TClearType::Stencil)) flags |= D3D11_CLEAR_STENCIL;
    context->ClearDepthStencilView(depth.Get(), flags, DepthValue, static_cast<std::uint8_t>(StencilValue & 0xFF));
  }
  return true;
}

}  // namespace nuvek
