#include "render/d3d/dx11_context.h"

#include <algorithm>

#include "render/float_exceptions.h"

namespace nuvek {

TDX11DeviceContext::TDX11DeviceContext(TCustomDevice* ADevice, std::unique_ptr<TDX11DeviceContextWriter>& AWriter)
    : TCustomDeviceContext(ADevice) {
  AWriter = std::make_unique<TDX11DeviceContextWriter>(this);
}

std::uint32_t TDX11DeviceContext::NativeToFormat(TPixelFormat Format) {
  switch (Format) {
    case TPixelFormat::A8R8G8B8: return DXGI_FORMAT_B8G8R8A8_UNORM;
    case TPixelFormat::X8R8G8B8: return DXGI_FORMAT_B8G8R8X8_UNORM;
    case TPixelFormat::A4R4G4B4: return DXGI_FORMAT_B4G4R4A4_UNORM;
    case TPixelFormat::R5G6B5: return DXGI_FORMAT_B5G6R5_UNORM;
    case TPixelFormat::A1R5G5B5: return DXGI_FORMAT_B5G5R5A1_UNORM;
    case TPixelFormat::A2B10G10R10: return DXGI_FORMAT_R10G10B10A2_UNORM;
    case TPixelFormat::A16B16G16R16: return DXGI_FORMAT_R16G16B16A16_UNORM;
    case TPixelFormat::A8L8: return DXGI_FORMAT_R8G8_UNORM;
    case TPixelFormat::L16: return DXGI_FORMAT_R16_UNORM;
    case TPixelFormat::L8:
    case TPixelFormat::I8: return DXGI_FORMAT_R8_UNORM;
    case TPixelFormat::R16F: return DXGI_FORMAT_R16_FLOAT;
    case TPixelFormat::G16R16F: return DXGI_FORMAT_R16G16_FLOAT;
    case TPixelFormat::A16B16G16R16F: return DXGI_FORMAT_R16G16B16A16_FLOAT;
    case TPixelFormat::R32F: return DXGI_FORMAT_R32_FLOAT;
    case TPixelFormat::G32R32F: return DXGI_FORMAT_R32G32_FLOAT;
    case TPixelFormat::A32B32G32R32F: return DXGI_FORMAT_R32G32B32A32_FLOAT;
    case TPixelFormat::A8: return DXGI_FORMAT_A8_UNORM;
    case TPixelFormat::G16R16: return DXGI_FORMAT_R16G16_UNORM;
    case TPixelFormat::A8B8G8R8: return DXGI_FORMAT_R8G8B8A8_UNORM;
    default: return DXGI_FORMAT_UNKNOWN;
  }
}

TPixelFormat TDX11DeviceContext::FormatToNative(std::uint32_t Format) {
  switch (Format) {
    case DXGI_FORMAT_B8G8R8A8_UNORM: return TPixelFormat::A8R8G8B8;
    case DXGI_FORMAT_B8G8R8X8_UNORM: return TPixelFormat::X8R8G8B8;
    case DXGI_FORMAT_B5G6R5_UNORM: return TPixelFormat::R5G6B5;
    case DXGI_FORMAT_B5G5R5A1_UNORM: return TPixelFormat::A1R5G5B5;
    case DXGI_FORMAT_R10G10B10A2_UNORM: return TPixelFormat::A2B10G10R10;
    case DXGI_FORMAT_R16G16B16A16_UNORM: return TPixelFormat::A16B16G16R16;
    case DXGI_FORMAT_R16_FLOAT: return TPixelFormat::R16F;
    case DXGI_FORMAT_R16G16_FLOAT: return TPixelFormat::G16R16F;
    case DXGI_FORMAT_R16G16B16A16_FLOAT: return TPixelFormat::A16B16G16R16F;
    case DXGI_FORMAT_R32_FLOAT: return TPixelFormat::R32F;
    case DXGI_FORMAT_R32G32_FLOAT: return TPixelFormat::G32R32F;
    case DXGI_FORMAT_R32G32B32A32_FLOAT: return TPixelFormat::A32B32G32R32F;
    case DXGI_FORMAT_A8_UNORM: return TPixelFormat::A8;
    case DXGI_FORMAT_R16G16_UNORM: return TPixelFormat::G16R16;
    case DXGI_FORMAT_R8G8B8A8_UNORM: return TPixelFormat::A8B8G8R8;
    default: return TPixelFormat::Unknown;
  }
}

int TDX11DeviceContext::GetFormatBitDepth(std::uint32_t Format) {
  const UINT f = Format;
  if (f >= 1 && f <= 4) return 128;
  if (f >= 5 && f <= 8) return 96;
  if (f >= 9 && f <= 22) return 64;
  if (f >= 23 && f <= 47) return 32;
  if (f >= 48 && f <= 59) return 16;
  if (f >= 60 && f <= 65) return 8;
  if (f == 66) return 1;
  if (f >= 67 && f <= 69) return 32;
  if ((f >= 70 && f <= 72) || (f >= 79 && f <= 81)) return 4;
  if ((f >= 73 && f <= 78) || (f >= 82 && f <= 84)) return 8;
  if (f == 85 || f == 86) return 16;
  if (f >= 87 && f <= 93) return 32;
  if (f >= 94 && f <= 99) return 8;
  if (f == DXGI_FORMAT_AYUV || f == DXGI_FORMAT_Y410 || f == DXGI_FORMAT_YUY2) return 32;
  if (f == DXGI_FORMAT_Y416 || f == DXGI_FORMAT_Y210 || f == DXGI_FORMAT_Y216) return 64;
  if (f == DXGI_FORMAT_AI44 || f == DXGI_FORMAT_IA44 || f == DXGI_FORMAT_P8) return 8;
  if (f == DXGI_FORMAT_A8P8 || f == DXGI_FORMAT_B4G4R4A4_UNORM) return 16;
  return 0;  // planar video formats have no single bit depth
}

TPixelFormat TDX11DeviceContext::FindFormat(TPixelFormat Format, UINT Required) const {
  if (!FDevice) return TPixelFormat::Unknown;
  TPixelFormatList list;
  for (int i = 0; i <= 32; ++i) {
    const auto candidate = static_cast<TPixelFormat>(i);
    const std::uint32_t native = NativeToFormat(candidate);
    if (native == DXGI_FORMAT_UNKNOWN) continue;
    UINT support = 0;
    TFloatExceptionMask mask;
    if (FAILED(FDevice->CheckFormatSupport(static_cast<DXGI_FORMAT>(native), &support))) continue;
    if ((support & Required) == Required) list.Insert(candidate);
  }
  return FindClosestPixelFormat(Format, list);
}

TPixelFormat TDX11DeviceContext::FindTextureFormat(TPixelFormat Format, bool MipMapping) const {
  return FindFormat(Format, D3D11_FORMAT_SUPPORT_TEXTURE2D | (MipMapping ? UINT(D3D11_FORMAT_SUPPORT_MIP) : 0u));
}

TPixelFormat TDX11DeviceContext::FindRenderTargetFormat(TPixelFormat Format, bool MipMapping) const {
  return FindFormat(Format, D3D11_FORMAT_SUPPORT_TEXTURE2D | D3D11_FORMAT_SUPPORT_RENDER_TARGET |
                                (MipMapping ? UINT(D3D11_FORMAT_SUPPORT_MIP | D3D11_FORMAT_SUPPORT_MIP_AUTOGEN) : 0u));
}

TPixelFormat TDX11DeviceContext::FindDisplayFormat(TPixelFormat Format) const {
  return FindFormat(Format, D3D11_FORMAT_SUPPORT_DISPLAY | D3D11_FORMAT_SUPPORT_BUFFER |
                                D3D11_FORMAT_SUPPORT_RENDER_TARGET);
}

std::uint32_t TDX11DeviceContext::FindDepthStencilFormat(TDepthStencil DepthStencil) const {
  if (!FDevice || DepthStencil == TDepthStencil::None) return 0;
  static constexpr DXGI_FORMAT kDepthOnly[] = {DXGI_FORMAT_D32_FLOAT, DXGI_FORMAT_D32_FLOAT_S8X24_UINT,
                                               DXGI_FORMAT_D24_UNORM_S8_UINT, DXGI_FORMAT_D16_UNORM};
  static constexpr DXGI_FORMAT kFull[] = {DXGI_FORMAT_D32_FLOAT_S8X24_UINT, DXGI_FORMAT_D24_UNORM_S8_UINT,
                                          DXGI_FORMAT_D32_FLOAT, DXGI_FORMAT_D16_UNORM};
  const DXGI_FORMAT* candidates = DepthStencil == TDepthStencil::DepthOnly ? kDepthOnly : kFull;
  for (int i = 0; i < 4; ++i) {
    UINT support = 0;
    TFloatExceptionMask mask;
    if (SUCCEEDED(FDevice->CheckFormatSupport(candidates[i], &support)) &&
        (support & (D3D11_FORMAT_SUPPORT_TEXTURE2D | D3D11_FORMAT_SUPPORT_DEPTH_STENCIL)) ==
            (D3D11_FORMAT_SUPPORT_TEXTURE2D | D3D11_FORMAT_SUPPORT_DEPTH_STENCIL))
      return candidates[i];
  }
  return 0;
}

void TDX11DeviceContext::FindBestMultisampleType(std::uint32_t Format, int Multisamples, int& SampleCount,
                                                 int& QualityLevel) const {
  SampleCount = 1;
  QualityLevel = 0;
  if (!FDevice || Multisamples < 2 || Format == DXGI_FORMAT_UNKNOWN) return;
  for (int count = std::min(Multisamples, 32); count >= 2; --count) {
    UINT levels = 0;
    TFloatExceptionMask mask;
    if (SUCCEEDED(FDevice->CheckMultisampleQualityLevels(static_cast<DXGI_FORMAT>(Format), count, &levels)) &&
        levels > 0) {
      SampleCount = count;
      QualityLevel = static_cast<int>(levels) - 1;
      return;
    }
  }
}

}  // namespace nuvek
