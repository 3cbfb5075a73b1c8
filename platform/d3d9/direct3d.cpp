#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/formats.h"

namespace nuvek {

namespace {

// The software adapter's desktop.
constexpr UINT kDisplayWidth = 1920, kDisplayHeight = 1080, kRefreshRate = 60;

bool IsDisplayFormat(D3DFORMAT Format) {
  return Format == D3DFMT_X8R8G8B8 || Format == D3DFMT_A8R8G8B8 || Format == D3DFMT_R5G6B5 ||
         Format == D3DFMT_A2B10G10R10;
}

}  // namespace

HRESULT IDirect3D9::QueryInterface(IID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID::IDirect3D9 || riid == IID::IUnknown || (riid == IID::IDirect3D9Ex && FExtended)) {
    AddRef();
    *ppvObject = this;
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) const {
  if (Adapter != D3DADAPTER_DEFAULT || !pMode) return D3DERR_INVALIDCALL;
  *pMode = {kDisplayWidth, kDisplayHeight, kRefreshRate, D3DFMT_X8R8G8B8};
  return D3D_OK;
}

HRESULT IDirect3D9Ex::GetAdapterDisplayModeEx(UINT Adapter, D3DDISPLAYMODEEX* pMode,
                                              D3DDISPLAYROTATION* pRotation) const {
  if (Adapter != D3DADAPTER_DEFAULT || !pMode || pMode->Size != sizeof(D3DDISPLAYMODEEX)) return D3DERR_INVALIDCALL;
  pMode->Width = kDisplayWidth;
  pMode->Height = kDisplayHeight;
  pMode->RefreshRate = kRefreshRate;
  pMode->Format = D3DFMT_X8R8G8B8;
  pMode->ScanLineOrdering = D3DSCANLINEORDERING_PROGRESSIVE;
  if (pRotation) *pRotation = D3DDISPLAYROTATION_IDENTITY;
  return D3D_OK;
}

HRESULT IDirect3D9::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE, D3DFORMAT AdapterFormat, DWORD Usage,
                                      D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) const {
  if (Adapter != D3DADAPTER_DEFAULT || !IsDisplayFormat(AdapterFormat)) return D3DERR_INVALIDCALL;
  return d3d9sw::FormatSupports(CheckFormat, Usage, RType) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE, D3DFORMAT AdapterFormat,
                                           D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) const {
  if (Adapter != D3DADAPTER_DEFAULT || !IsDisplayFormat(AdapterFormat)) return D3DERR_INVALIDCALL;
  const bool ok = d3d9sw::FormatSupports(RenderTargetFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE) &&
                  d3d9sw::FormatSupports(DepthStencilFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE);
  return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// The rasterizer draws one sample per pixel: only "no multisampling" is available.
HRESULT IDirect3D9::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE, D3DFORMAT SurfaceFormat, BOOL,
                                               D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels) const {
  if (Adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
  if (pQualityLevels) *pQualityLevels = 0;
  if (MultiSampleType != D3DMULTISAMPLE_NONE || d3d9sw::InfoOf(SurfaceFormat).Stored == raster::Format::UNKNOWN)
    return D3DERR_NOTAVAILABLE;
  if (pQualityLevels) *pQualityLevels = 1;
  return D3D_OK;
}

HRESULT IDirect3D9::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) const {
  if (Adapter != D3DADAPTER_DEFAULT || !pCaps) return D3DERR_INVALIDCALL;
  D3DCAPS9 c;
  c.DeviceType = DeviceType;
  c.MaxTextureWidth = c.MaxTextureHeight = 16384;
  c.MaxSimultaneousTextures = c.MaxTextureBlendStages = 8;
  c.MaxPrimitiveCount = 65535;
  c.MaxVertexIndex = 65535;
  c.MaxStreams = 1;
  c.MaxStreamStride = 255;
  *pCaps = c;
  return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT Adapter, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice9** ppReturnedDeviceInterface) {
  if (Adapter != D3DADAPTER_DEFAULT || !ppReturnedDeviceInterface) return D3DERR_INVALIDCALL;
  (void)pPresentationParameters;
  *ppReturnedDeviceInterface = new IDirect3DDevice9(this);
  return D3D_OK;
}

IDirect3D9* Direct3DCreate9(UINT SDKVersion) { return SDKVersion == D3D_SDK_VERSION ? new IDirect3D9() : nullptr; }

HRESULT Direct3DCreate9Ex(UINT SDKVersion, IDirect3D9Ex** ppD3D) {
  if (!ppD3D) return D3DERR_INVALIDCALL;
  *ppD3D = nullptr;
  if (SDKVersion != D3D_SDK_VERSION) return D3DERR_NOTAVAILABLE;
  *ppD3D = new IDirect3D9Ex();
  return D3D_OK;
}

bool D3D9RuntimeAvailable() { return true; }

}  // namespace nuvek
