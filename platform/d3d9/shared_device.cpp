#include "platform/d3d9/shared_device.h"

namespace nuvek {

namespace {

struct Shared {
  TD3D9SharedMode mode = TD3D9SharedMode::Vista;
  ComPtr<IDirect3D9> object;
  ComPtr<IDirect3DDevice9> device;
};

Shared& State() {
  static Shared shared;
  return shared;
}

Shared& Get() {
  Shared& s = State();
  if (!s.object) {
    if (s.mode == TD3D9SharedMode::Vista) {
      IDirect3D9Ex* ex = nullptr;
      if (SUCCEEDED(Direct3DCreate9Ex(D3D_SDK_VERSION, &ex))) s.object.Attach(ex);
    } else {
      s.object.Attach(Direct3DCreate9(D3D_SDK_VERSION));
    }
    D3DPRESENT_PARAMETERS pp;
    pp.Windowed = 1;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (s.object) s.object->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &pp, s.device.GetAddressOf());
  }
  return s;
}

}  // namespace

void D3D9SelectSharedMode(TD3D9SharedMode Mode) {
  Shared& s = State();
  if (s.mode == Mode) return;
  if (s.device) s.device->SetBackBuffer(nullptr);
  s.device = nullptr;
  s.object = nullptr;
  s.mode = Mode;
}

TD3D9SharedMode D3D9SharedMode() { return State().mode; }

IDirect3D9* D3D9SharedObject() { return Get().object.Get(); }
IDirect3DDevice9* D3D9SharedDevice() { return Get().device.Get(); }

bool D3D9BindSharedTarget(void* Bits, UINT Width, UINT Height, UINT RowPitch, D3DFORMAT Format) {
  Shared& s = Get();
  if (!s.device) return false;
  ComPtr<IDirect3DSurface9> surface;
  if (FAILED(s.device->CreateSurfaceOverMemory(Width, Height, Format, Bits, RowPitch, surface.GetAddressOf())))
    return false;
  s.device->SetBackBuffer(surface.Get());
  return true;
}

void D3D9UnbindSharedTarget() {
  Shared& s = State();
  if (s.device) s.device->SetBackBuffer(nullptr);
}

}  // namespace nuvek
