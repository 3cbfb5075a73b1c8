#include "platform/d3d11/format_info.h"

#include "platform/d3d11/d3d11.h"

namespace nuvek::d3d11sw {

UINT FormatSupport(DXGI_FORMAT format) {
  UINT flags = 0;
  if (raster::IsColorFormat(raster::Format(format)) && format != DXGI_FORMAT_R32G32B32_FLOAT) {
    flags |= D3D11_FORMAT_SUPPORT_TEXTURE2D | D3D11_FORMAT_SUPPORT_SHADER_SAMPLE | D3D11_FORMAT_SUPPORT_MIP |
             D3D11_FORMAT_SUPPORT_MIP_AUTOGEN | D3D11_FORMAT_SUPPORT_RENDER_TARGET |
             D3D11_FORMAT_SUPPORT_BLENDABLE | D3D11_FORMAT_SUPPORT_BUFFER;
    if (format == DXGI_FORMAT_B8G8R8A8_UNORM || format == DXGI_FORMAT_R8G8B8A8_UNORM ||
        format == DXGI_FORMAT_R10G10B10A2_UNORM || format == DXGI_FORMAT_R16G16B16A16_FLOAT)
      flags |= D3D11_FORMAT_SUPPORT_DISPLAY;
  }
  switch (format) {
    case DXGI_FORMAT_R32G32_FLOAT:
    case DXGI_FORMAT_R32G32B32_FLOAT:
    case DXGI_FORMAT_R32G32B32A32_FLOAT:
    case DXGI_FORMAT_R32_FLOAT:
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_B8G8R8A8_UNORM: flags |= D3D11_FORMAT_SUPPORT_IA_VERTEX_BUFFER | D3D11_FORMAT_SUPPORT_BUFFER; break;
    case DXGI_FORMAT_R16_UINT:
    case DXGI_FORMAT_R32_UINT: flags |= D3D11_FORMAT_SUPPORT_IA_INDEX_BUFFER | D3D11_FORMAT_SUPPORT_BUFFER; break;
    default: break;
  }
  if (raster::IsDepthFormat(raster::Format(format))) flags |= D3D11_FORMAT_SUPPORT_TEXTURE2D | D3D11_FORMAT_SUPPORT_DEPTH_STENCIL;
  return flags;
}

}  // namespace nuvek::d3d11sw
