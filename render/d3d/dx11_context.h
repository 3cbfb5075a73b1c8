#pragma once

// The Direct3D 11 device context: the shared device, its immediate context and factory,
// the renderer-to-DXGI format tables and the searches for supported formats.

#include <cstdint>
#include <memory>

#include "platform/d3d11/d3d11.h"
#include "render/device.h"
#include "render/geometry.h"
#include "render/pixel_format.h"

namespace nuvek {

class TDX11DeviceContextWriter;

class TDX11DeviceContext : public TCustomDeviceContext {
 public:
  // Creates the context and, in AWriter, the only object that may set its fields.
  TDX11DeviceContext(TCustomDevice* ADevice, std::unique_ptr<TDX11DeviceContextWriter>& AWriter);

  IDXGIFactory1* Factory() const { return FFactory.Get(); }
  ID3D11Device* Device() const { return FDevice.Get(); }
  ID3D11DeviceContext* Context() const { return FContext.Get(); }
  std::uint32_t FeatureLevel() const { return FFeatureLevel; }
  std::uint32_t DriverType() const { return FDriverType; }

  // Closest format usable as a 2D texture (with mip maps when asked); Unknown without a
  // device or when none fits.
  TPixelFormat FindTextureFormat(TPixelFormat Format, bool MipMapping) const;
  TPixelFormat FindRenderTargetFormat(TPixelFormat Format, bool MipMapping) const;
  TPixelFormat FindDisplayFormat(TPixelFormat Format) const;
  // A DXGI depth format for the mode, 0 for None or when none is supported.
  std::uint32_t FindDepthStencilFormat(TDepthStencil DepthStencil) const;
  void FindBestMultisampleType(std::uint32_t Format, int Multisamples, int& SampleCount, int& QualityLevel) const;

  static std::uint32_t NativeToFormat(TPixelFormat Format);
  static TPixelFormat FormatToNative(std::uint32_t Format);
  // Bits per pixel of a DXGI format; 0 for unknown values and planar video formats.
  static int GetFormatBitDepth(std::uint32_t Format);

 private:
  friend class TDX11DeviceContextWriter;
  TPixelFormat FindFormat(TPixelFormat Format, UINT Required) const;

  ComPtr<IDXGIFactory1> FFactory;
  ComPtr<ID3D11Device> FDevice;
  ComPtr<ID3D11DeviceContext> FContext;
  std::uint32_t FFeatureLevel = 0;
  std::uint32_t FDriverType = 0;
};

class TDX11DeviceContextWriter : public TCustomDeviceContextWriter {
 public:
  explicit TDX11DeviceContextWriter(TDX11DeviceContext* AContext)
      : TCustomDeviceContextWriter(AContext), FDX11(AContext) {}
  void SetFactory(IDXGIFactory1* Value) { FDX11->FFactory = Value; }
  void SetDevice(ID3D11Device* Value) { FDX11->FDevice = Value; }
  void SetContext(ID3D11DeviceContext* Value) { FDX11->FContext = Value; }
  void SetFeatureLevel(std::uint32_t Value) { FDX11->FFeatureLevel = Value; }
  void SetDriverType(std::uint32_t Value) { FDX11->FDriverType = Value; }

 private:
  TDX11DeviceContext* FDX11;
};

}  // namespace nuvek
