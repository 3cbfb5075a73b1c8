#pragma once

// The Direct3D 9 device context: the host's shared Direct3D 9 object and device, the
// adapter's display mode and the device caps, the renderer-to-D3DFORMAT tables and the
// searches for supported formats.

#include <cstdint>
#include <memory>

#include "platform/d3d9/d3d9.h"
#include "render/device.h"
#include "render/geometry.h"
#include "render/pixel_format.h"

namespace nuvek {

// Undefined until the device is initialized; Vista when the object offers IDirect3D9Ex.
enum class TD3D9Support { Undefined, Legacy, Vista };

class TDX9DeviceContextWriter;

class TDX9DeviceContext : public TCustomDeviceContext {
 public:
  // Creates the context and, in AWriter, the only object that may set its fields.
  TDX9DeviceContext(TCustomDevice* ADevice, std::unique_ptr<TDX9DeviceContextWriter>& AWriter);

  TD3D9Support Support() const { return FSupport; }
  const D3DDISPLAYMODEEX& DisplayMode() const { return FDisplayMode; }
  const D3DPRESENT_PARAMETERS& PresentParams() const { return FPresentParams; }
  const D3DCAPS9& Caps() const { return FCaps; }
  IDirect3D9* Direct3D() const { return FDirect3D.Get(); }
  IDirect3DDevice9* Direct3DDevice() const { return FDirect3DDevice.Get(); }

  // The best display-compatible back-buffer format for Format; Unknown when none is.
  TPixelFormat FindBackBufferFormat(TPixelFormat Format) const;
  // The first depth format of the mode's list the adapter accepts; 0 for None or none.
  std::uint32_t FindDepthStencilFormat(TDepthStencil DepthStencil) const;
  // The highest count from Multisamples down to 2 that both formats support (SampleType 0
  // and QualityLevel 0 when none does).
  void FindBestMultisampleType(std::uint32_t BackBufferFormat, std::uint32_t DepthFormat, int Multisamples,
                               std::uint32_t& SampleType, std::uint32_t& QualityLevel) const;
  // The closest renderer format whose Direct3D format the adapter accepts as a texture
  // with Usage (both usages for the Ex form); Unknown without a device or when none does.
  TPixelFormat FindTextureFormat(TPixelFormat ReqFormat, std::uint32_t Usage) const;
  TPixelFormat FindTextureFormatEx(TPixelFormat ReqFormat, std::uint32_t Usage1, std::uint32_t Usage2) const;

  // The D3DFORMAT of the same name; 0 for the five formats without one.
  static std::uint32_t NativeToFormat(TPixelFormat Format);
  static TPixelFormat FormatToNative(std::uint32_t Format);

 private:
  friend class TDX9DeviceContextWriter;
  bool Accepts(std::uint32_t Format, std::uint32_t Usage, D3DRESOURCETYPE Type) const;

  TD3D9Support FSupport = TD3D9Support::Undefined;
  D3DDISPLAYMODEEX FDisplayMode;
  D3DPRESENT_PARAMETERS FPresentParams;
  D3DCAPS9 FCaps;
  ComPtr<IDirect3D9> FDirect3D;
  ComPtr<IDirect3DDevice9> FDirect3DDevice;
};

class TDX9DeviceContextWriter : public TCustomDeviceContextWriter {
 public:
  explicit TDX9DeviceContextWriter(TDX9DeviceContext* AContext)
      : TCustomDeviceContextWriter(AContext), FDX9(AContext) {}
  void SetSupport(TD3D9Support Value) { FDX9->FSupport = Value; }
  void SetDisplayMode(const D3DDISPLAYMODEEX& Value) { FDX9->FDisplayMode = Value; }
  void SetPresentParams(const D3DPRESENT_PARAMETERS& Value) { FDX9->FPresentParams = Value; }
  void SetCaps(const D3DCAPS9& Value) { FDX9->FCaps = Value; }
  void SetDirect3D(IDirect3D9* Value) { FDX9->FDirect3D = Value; }
  void SetDirect3DDevice(IDirect3DDevice9* Value) { FDX9->FDirect3DDevice = Value; }
  // Zero the record.
  void ClearDisplayMode();
  void ClearPresentParams();
  void ClearCaps();

 private:
  TDX9DeviceContext* FDX9;
};

}  // namespace nuvek
