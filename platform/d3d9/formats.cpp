#include "platform/d3d9/formats.h"

#include "platform/raster/format_info.h"

namespace nuvek::d3d9sw {

FormatInfo InfoOf(D3DFORMAT Format) {
  using RF = raster::Format;
  switch (Format) {
    case D3DFMT_A8R8G8B8: return {RF::B8G8R8A8_UNORM};
    case D3DFMT_X8R8G8B8: return {RF::B8G8R8X8_UNORM};
    case D3DFMT_R5G6B5: return {RF::B5G6R5_UNORM};
    case D3DFMT_A1R5G5B5: return {RF::B5G5R5A1_UNORM};
    case D3DFMT_A4R4G4B4: return {RF::B4G4R4A4_UNORM};
    case D3DFMT_A2B10G10R10: return {RF::R10G10B10A2_UNORM};
    case D3DFMT_A8B8G8R8: return {RF::R8G8B8A8_UNORM};
    case D3DFMT_G16R16: return {RF::R16G16_UNORM};
    case D3DFMT_A16B16G16R16: return {RF::R16G16B16A16_UNORM};
    case D3DFMT_L8: return {RF::R8_UNORM, TexelRead::Luminance};
    case D3DFMT_L16: return {RF::R16_UNORM, TexelRead::Luminance};
    case D3DFMT_A8L8: return {RF::R8G8_UNORM, TexelRead::LuminanceAlpha};
    case D3DFMT_R16F: return {RF::R16_FLOAT};
    case D3DFMT_G16R16F: return {RF::R16G16_FLOAT};
    case D3DFMT_A16B16G16R16F: return {RF::R16G16B16A16_FLOAT};
    case D3DFMT_R32F: return {RF::R32_FLOAT};
    case D3DFMT_G32R32F: return {RF::R32G32_FLOAT};
    case D3DFMT_A32B32G32R32F: return {RF::R32G32B32A32_FLOAT};
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE: return {RF::D16_UNORM};
    case D3DFMT_D24S8:
    case D3DFMT_D24X8: return {RF::D24_UNORM_S8_UINT};
    case D3DFMT_D32F_LOCKABLE: return {RF::D32_FLOAT};
    default: return {};
  }
}

UINT FormatBytes(D3DFORMAT Format) { return raster::FormatBytes(InfoOf(Format).Stored); }

bool IsDepthFormat(D3DFORMAT Format) { return raster::IsDepthFormat(InfoOf(Format).Stored); }

bool FormatSupports(D3DFORMAT Format, DWORD Usage, D3DRESOURCETYPE Type) {
  const FormatInfo info = InfoOf(Format);
  if (info.Stored == raster::Format::UNKNOWN) return false;
  if (IsDepthFormat(Format)) return (Usage & D3DUSAGE_DEPTHSTENCIL) && !(Usage & ~D3DUSAGE_DEPTHSTENCIL);
  if (Usage & D3DUSAGE_DEPTHSTENCIL) return false;
  // Render targets are the formats the rasterizer writes directly (no luminance).
  if ((Usage & D3DUSAGE_RENDERTARGET) && info.Read != TexelRead::Plain) return false;
  (void)Type;
  return true;
}

}  // namespace nuvek::d3d9sw
