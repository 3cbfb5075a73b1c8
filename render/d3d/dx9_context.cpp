#include "render/d3d/dx9_context.h"

#include <cstring>

#include "render/float_exceptions.h"

namespace nuvek {

namespace {

template <class T>
void Zero(T& Record) {
  std::memset(static_cast<void*>(&Record), 0, sizeof Record);
}

}  // namespace

TDX9DeviceContext::TDX9DeviceContext(TCustomDevice* ADevice, std::unique_ptr<TDX9DeviceContextWriter>& AWriter)
    : TCustomDeviceContext(ADevice) {
  AWriter = std::make_unique<TDX9DeviceContextWriter>(this);
  AWriter->ClearDisplayMode();
  AWriter->ClearPresentParams();
  AWriter->ClearCaps();
}

void TDX9DeviceContextWriter::ClearDisplayMode() { Zero(FDX9->FDisplayMode); }
void TDX9DeviceContextWriter::ClearPresentParams() { Zero(FDX9->FPresentParams); }
void TDX9DeviceContextWriter::ClearCaps() { Zero(FDX9->FCaps); }

std::uint32_t TDX9DeviceContext::NativeToFormat(TPixelFormat Format) {
  switch (Format) {
    case TPixelFormat::A8R8G8B8: return D3DFMT_A8R8G8B8;
    case TPixelFormat::X8R8G8B8: return D3DFMT_X8R8G8B8;
    case TPixelFormat::A4R4G4B4: return D3DFMT_A4R4G4B4;
    case TPixelFormat::X4R4G4B4: return D3DFMT_X4R4G4B4;
    case TPixelFormat::R5G6B5: return D3DFMT_R5G6B5;
    case TPixelFormat::A1R5G5B5: return D3DFMT_A1R5G5B5;
    case TPixelFormat::X1R5G5B5: return D3DFMT_X1R5G5B5;
    case TPixelFormat::R3G3B2: return D3DFMT_R3G3B2;
    case TPixelFormat::A8R3G3B2: return D3DFMT_A8R3G3B2;
    case TPixelFormat::A2B10G10R10: return D3DFMT_A2B10G10R10;
    case TPixelFormat::A16B16G16R16: return D3DFMT_A16B16G16R16;
    case TPixelFormat::A8L8: return D3DFMT_A8L8;
    case TPixelFormat::A4L4: return D3DFMT_A4L4;
    case TPixelFormat::L16: return D3DFMT_L16;
    case TPixelFormat::L8: return D3DFMT_L8;
    case TPixelFormat::R16F: return D3DFMT_R16F;
    case TPixelFormat::G16R16F: return D3DFMT_G16R16F;
    case TPixelFormat::A16B16G16R16F: return D3DFMT_A16B16G16R16F;
    case TPixelFormat::R32F: return D3DFMT_R32F;
    case TPixelFormat::G32R32F: return D3DFMT_G32R32F;
    case TPixelFormat::A32B32G32R32F: return D3DFMT_A32B32G32R32F;
    case TPixelFormat::A8: return D3DFMT_A8;
    case TPixelFormat::G16R16: return D3DFMT_G16R16;
    case TPixelFormat::A2R10G10B10: return D3DFMT_A2R10G10B10;
    case TPixelFormat::A8B8G8R8: return D3DFMT_A8B8G8R8;
    case TPixelFormat::X8B8G8R8: return D3DFMT_X8B8G8R8;
    case TPixelFormat::R8G8B8: return D3DFMT_R8G8B8;
    default: return D3DFMT_UNKNOWN;  // A2R2G2B2, X2R10G10B10, B8G8R8A8, B8G8R8X8, I8
  }
}

TPixelFormat TDX9DeviceContext::FormatToNative(std::uint32_t Format) {
  for (int I = 1; I < PixelFormatCount; ++I) {
    const auto F = static_cast<TPixelFormat>(I);
    if (Format != D3DFMT_UNKNOWN && NativeToFormat(F) == Format) return F;
  }
  return TPixelFormat::Unknown;
}

bool TDX9DeviceContext::Accepts(std::uint32_t Format, std::uint32_t Usage, D3DRESOURCETYPE Type) const {
  if (!FDirect3D || Format == D3DFMT_UNKNOWN) return false;
  TFloatExceptionMask mask;
  return SUCCEEDED(FDirect3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, FDisplayMode.Format, Usage, Type,
                                                D3DFORMAT(Format)));
}

TPixelFormat TDX9DeviceContext::FindBackBufferFormat(TPixelFormat Format) const {
  static constexpr TPixelFormat kCandidates[] = {TPixelFormat::A8R8G8B8, TPixelFormat::X8R8G8B8,
                                                 TPixelFormat::A2B10G10R10, TPixelFormat::A1R5G5B5,
                                                 TPixelFormat::X1R5G5B5, TPixelFormat::R5G6B5};
  TPixelFormatList list;
  for (TPixelFormat F : kCandidates)
    if (Accepts(NativeToFormat(F), D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE)) list.Insert(F);
  return FindClosestPixelFormat(Format, list);
}

std::uint32_t TDX9DeviceContext::FindDepthStencilFormat(TDepthStencil DepthStencil) const {
  static constexpr D3DFORMAT kDepthOnly[] = {D3DFMT_D24X8, D3DFMT_D32, D3DFMT_D16};
  static constexpr D3DFORMAT kFull[] = {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D16};
  if (DepthStencil == TDepthStencil::None) return 0;
  for (D3DFORMAT F : DepthStencil == TDepthStencil::Full ? kFull : kDepthOnly)
    if (Accepts(F, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE)) return F;
  return 0;
}

void TDX9DeviceContext::FindBestMultisampleType(std::uint32_t BackBufferFormat, std::uint32_t DepthFormat,
                                                int Multisamples, std::uint32_t& SampleType,
                                                std::uint32_t& QualityLevel) const {
  SampleType = D3DMULTISAMPLE_NONE;
  QualityLevel = 0;
  if (!FDirect3D || Multisamples < 2) return;
  TFloatExceptionMask mask;
  for (int Count = std::min(Multisamples, 16); Count >= 2; --Count) {
    DWORD colourLevels = 0, depthLevels = 0;
    const auto type = D3DMULTISAMPLE_TYPE(Count);
    if (FAILED(FDirect3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFORMAT(BackBufferFormat), 1,
                                                     type, &colourLevels)))
      continue;
    if (DepthFormat != 0 && FAILED(FDirect3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                                                         D3DFORMAT(DepthFormat), 1, type, &depthLevels)))
      continue;
    SampleType = std::uint32_t(Count);
    const DWORD levels = DepthFormat != 0 ? std::min(colourLevels, depthLevels) : colourLevels;
    QualityLevel = levels > 0 ? levels - 1 : 0;
    return;
  }
}

TPixelFormat TDX9DeviceContext::FindTextureFormat(TPixelFormat ReqFormat, std::uint32_t Usage) const {
  return FindTextureFormatEx(ReqFormat, Usage, Usage);
}

TPixelFormat TDX9DeviceContext::FindTextureFormatEx(TPixelFormat ReqFormat, std::uint32_t Usage1,
                                                    std::uint32_t Usage2) const {
  if (!FDirect3DDevice) return TPixelFormat::Unknown;
  TPixelFormatList list;
  for (int I = 1; I < PixelFormatCount; ++I) {
    const auto F = static_cast<TPixelFormat>(I);
    const std::uint32_t native = NativeToFormat(F);
    if (Accepts(native, Usage1, D3DRTYPE_TEXTURE) && (Usage2 == Usage1 || Accepts(native, Usage2, D3DRTYPE_TEXTURE)))
      list.Insert(F);
  }
  return FindClosestPixelFormat(ReqFormat, list);
}

}  // namespace nuvek
