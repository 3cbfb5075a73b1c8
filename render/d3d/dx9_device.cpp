#include "render/d3d/dx9_device.h"

#include "platform/d3d9/shared_device.h"
#include "render/float_exceptions.h"

namespace nuvek {

TFireDX9Device::TFireDX9Device(TCustomDeviceProvider* AProvider) : TCustomStateDevice(AProvider) {
  FContext = std::make_unique<TDX9DeviceContext>(this, FContextWriter);
  FTechnology = TDeviceTechnology::Direct3D;
}

TFireDX9Device::~TFireDX9Device() { Finalize(); }

TCustomDeviceContext* TFireDX9Device::GetContext() { return FContext.get(); }

bool TFireDX9Device::InitDevice() {
  TFloatExceptionMask mask;
  if (!D3D9RuntimeAvailable()) return false;
  FContextWriter->SetDirect3D(D3D9SharedObject());
  FContextWriter->SetDirect3DDevice(D3D9SharedDevice());
  IDirect3D9* d3d = FContext->Direct3D();
  IDirect3DDevice9* device = FContext->Direct3DDevice();
  if (!d3d || !device) {
    FContextWriter->SetDirect3DDevice(nullptr);
    FContextWriter->SetDirect3D(nullptr);
    return false;
  }
  ComPtr<IDirect3D9Ex> ex;
  const bool vista = SUCCEEDED(d3d->QueryInterface(IID::IDirect3D9Ex, reinterpret_cast<void**>(ex.GetAddressOf())));
  D3DDISPLAYMODEEX mode;
  bool ok;
  if (vista) {
    ok = SUCCEEDED(ex->GetAdapterDisplayModeEx(D3DADAPTER_DEFAULT, &mode, nullptr));
  } else {
    D3DDISPLAYMODE plain;
    ok = SUCCEEDED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &plain));
    mode.Width = plain.Width;
    mode.Height = plain.Height;
    mode.RefreshRate = plain.RefreshRate;
    mode.Format = plain.Format;
  }
  D3DCAPS9 caps;
  ok = ok && SUCCEEDED(device->GetDeviceCaps(&caps));
  if (!ok) {
    FContextWriter->SetDirect3DDevice(nullptr);
    FContextWriter->SetDirect3D(nullptr);
    return false;
  }
  FContextWriter->SetSupport(vista ? TD3D9Support::Vista : TD3D9Support::Legacy);
  FContextWriter->SetDisplayMode(mode);
  FContextWriter->SetCaps(caps);
  FContextWriter->ClearPresentParams();
  FTechVersion = 0x900;
  FTechFeatureVersion = vista ? 0x901 : 0x900;
  FTechFeatures = TTechnologyFeatures();
  return true;
}

void TFireDX9Device::DoneDevice() {
  TFloatExceptionMask mask;
  FContextWriter->ClearCaps();
  FContextWriter->ClearDisplayMode();
  FContextWriter->SetDirect3DDevice(nullptr);
  FContextWriter->SetDirect3D(nullptr);
  FContextWriter->SetSupport(TD3D9Support::Undefined);
}

bool TFireDX9Device::Clear(TClearTypes ClearTypes, TIntColor ColorValue, float DepthValue, unsigned StencilValue) {
  IDirect3DDevice9* device = FContext->Direct3DDevice();
  if (!device || ClearTypes.Empty()) return false;
  DWORD flags = 0;
  if (ClearTypes.Contains(TClearType::Color)) flags |= D3DCLEAR_TARGET;
  if (ClearTypes.Contains(TClearType::Depth)) flags |= D3DCLEAR_ZBUFFER;
  if (ClearTypes.Contains(TClearType::Stencil)) flags |= D3DCLEAR_STENCIL;
  TFloatExceptionMask mask;
  return SUCCEEDED(device->Clear(0, nullptr, flags, ColorValue, DepthValue, StencilValue));
}

}  // namespace nuvek
