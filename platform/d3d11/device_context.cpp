#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/draw_input.h"
#include "platform/raster/draw_pipeline.h"
#include "platform/raster/worker_pool.h"
#include "platform/d3d11/format_info.h"

namespace nuvek {

using d3d11sw::FormatBytes;

ID3D11DeviceContext::ID3D11DeviceContext()
    : FPipeline(std::make_unique<raster::DrawPipeline>()), FDrawCall(std::make_unique<raster::DrawCall>()) {
  FPipeline->SetWorkerThreads(raster::DefaultWorkerThreads("NUVEK_D3D11_THREADS"));
}
ID3D11DeviceContext::~ID3D11DeviceContext() = default;

void ID3D11DeviceContext::Flush() { FPipeline->Finish(); }
void ID3D11DeviceContext::SetWorkerThreads(UINT count) { FPipeline->SetWorkerThreads(static_cast<int>(count)); }
UINT ID3D11DeviceContext::WorkerThreads() const { return static_cast<UINT>(FPipeline->WorkerThreads()); }

namespace {

template <class T, std::size_t N>
void SetSlots(ComPtr<T> (&slots)[N], std::uint32_t& bound, UINT start, UINT count, T* const* items) {
  static_assert(N <= 32);
  for (UINT i = 0; i < count && start + i < N; ++i) {
    T* item = items ? items[i] : nullptr;
    slots[start + i] = item;
    const std::uint32_t bit = 1u << (start + i);
    bound = item ? bound | bit : bound & ~bit;
  }
}

}  // namespace

// --- input assembler and shaders -------------------------------------------------------------

void ID3D11DeviceContext::IASetInputLayout(ID3D11InputLayout* pInputLayout) { FInputLayout = pInputLayout; }

void ID3D11DeviceContext::IASetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppVertexBuffers,
                                             const UINT* pStrides, const UINT* pOffsets) {
  for (UINT i = 0; i < NumBuffers && StartSlot + i < kVertexSlots; ++i) {
    ID3D11Buffer* buffer = ppVertexBuffers ? ppVertexBuffers[i] : nullptr;
    FVertexBuffers[StartSlot + i] = buffer;
    const std::uint32_t bit = 1u << (StartSlot + i);
    FVertexBound = buffer ? FVertexBound | bit : FVertexBound & ~bit;
    FStrides[StartSlot + i] = pStrides ? pStrides[i] : 0;
    FOffsets[StartSlot + i] = pOffsets ? pOffsets[i] : 0;
  }
}

void ID3D11DeviceContext::IAGetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer** ppVertexBuffers,
                                             UINT* pStrides, UINT* pOffsets) {
  for (UINT i = 0; i < NumBuffers; ++i) {
    const UINT slot = StartSlot + i;
    const bool valid = slot < kVertexSlots;
    if (ppVertexBuffers) AssignOut(&ppVertexBuffers[i], valid ? FVertexBuffers[slot].Get() : nullptr);
    if (pStrides) pStrides[i] = valid ? FStrides[slot] : 0;
    if (pOffsets) pOffsets[i] = valid ? FOffsets[slot] : 0;
  }
}

void ID3D11DeviceContext::IASetIndexBuffer(ID3D11Buffer* pIndexBuffer, DXGI_FORMAT Format, UINT Offset) {
  FIndexBuffer = pIndexBuffer;
  FIndexFormat = Format;
  FIndexOffset = Offset;
}

void ID3D11DeviceContext::IAGetIndexBuffer(ID3D11Buffer** pIndexBuffer, DXGI_FORMAT* Format, UINT* Offset) {
  if (pIndexBuffer) AssignOut(pIndexBuffer, FIndexBuffer.Get());
  if (Format) *Format = FIndexFormat;
  if (Offset) *Offset = FIndexOffset;
}

void ID3D11DeviceContext::IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY Topology) { FTopology = Topology; }

void ID3D11DeviceContext::VSSetShader(ID3D11VertexShader* pVertexShader, ID3D11ClassInstance* const*, UINT) {
  FVertexShader = pVertexShader;
}
void ID3D11DeviceContext::PSSetShader(ID3D11PixelShader* pPixelShader, ID3D11ClassInstance* const*, UINT) {
  FPixelShader = pPixelShader;
}
void ID3D11DeviceContext::VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers) {
  SetSlots(FVSConstants, FVSConstantBound, StartSlot, NumBuffers, ppConstantBuffers);
}
void ID3D11DeviceContext::PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D11Buffer* const* ppConstantBuffers) {
  SetSlots(FPSConstants, FPSConstantBound, StartSlot, NumBuffers, ppConstantBuffers);
}
void ID3D11DeviceContext::PSSetShaderResources(UINT StartSlot, UINT NumViews,
                                               ID3D11ShaderResourceView* const* ppShaderResourceViews) {
  SetSlots(FPSResources, FPSResourceBound, StartSlot, NumViews, ppShaderResourceViews);
}
void ID3D11DeviceContext::PSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D11SamplerState* const* ppSamplers) {
  SetSlots(FPSSamplers, FPSSamplerBound, StartSlot, NumSamplers, ppSamplers);
}
void ID3D11DeviceContext::PSGetShaderResources(UINT StartSlot, UINT NumViews,
                                               ID3D11ShaderResourceView** ppShaderResourceViews) {
  for (UINT i = 0; i < NumViews; ++i)
    AssignOut(&ppShaderResourceViews[i], StartSlot + i < kResourceSlots ? FPSResources[StartSlot + i].Get() : nullptr);
}

// --- rasterizer and output merger ------------------------------------------------------------

void ID3D11DeviceContext::RSSetState(ID3D11RasterizerState* pRasterizerState) { FRasterizerState = pRasterizerState; }

void ID3D11DeviceContext::RSSetViewports(UINT NumViewports, const D3D11_VIEWPORT* pViewports) {
  FViewportCount = pViewports ? std::min(NumViewports, kViewports) : 0;
  for (UINT i = 0; i < FViewportCount; ++i) FViewports[i] = pViewports[i];
}

void ID3D11DeviceContext::RSGetViewports(UINT* pNumViewports, D3D11_VIEWPORT* pViewports) {
  if (!pNumViewports) return;
  if (!pViewports) {
    *pNumViewports = FViewportCount;
    return;
  }
  for (UINT i = 0; i < *pNumViewports; ++i) pViewports[i] = i < FViewportCount ? FViewports[i] : D3D11_VIEWPORT{};
  *pNumViewports = std::min(*pNumViewports, FViewportCount);
}

void ID3D11DeviceContext::RSSetScissorRects(UINT NumRects, const D3D11_RECT* pRects) {
  FScissorCount = pRects ? std::min(NumRects, kViewports) : 0;
  for (UINT i = 0; i < FScissorCount; ++i) FScissorRects[i] = pRects[i];
}

void ID3D11DeviceContext::RSGetScissorRects(UINT* pNumRects, D3D11_RECT* pRects) {
  if (!pNumRects) return;
  if (!pRects) {
    *pNumRects = FScissorCount;
    return;
  }
  for (UINT i = 0; i < *pNumRects; ++i) pRects[i] = i < FScissorCount ? FScissorRects[i] : D3D11_RECT{};
  *pNumRects = std::min(*pNumRects, FScissorCount);
}

void ID3D11DeviceContext::OMSetBlendState(ID3D11BlendState* pBlendState, const FLOAT BlendFactor[4], UINT SampleMask) {
  FBlendState = pBlendState;
  for (int i = 0; i < 4; ++i) FBlendFactor[i] = BlendFactor ? BlendFactor[i] : 1.0f;
  FSampleMask = SampleMask;
}

void ID3D11DeviceContext::OMGetBlendState(ID3D11BlendState** ppBlendState, FLOAT BlendFactor[4], UINT* pSampleMask) {
  if (ppBlendState) AssignOut(ppBlendState, FBlendState.Get());
  if (BlendFactor)
    for (int i = 0; i < 4; ++i) BlendFactor[i] = FBlendFactor[i];
  if (pSampleMask) *pSampleMask = FSampleMask;
}

void ID3D11DeviceContext::OMSetDepthStencilState(ID3D11DepthStencilState* pDepthStencilState, UINT StencilRef) {
  FDepthStencilState = pDepthStencilState;
  FStencilRef = StencilRef;
}

void ID3D11DeviceContext::OMSetRenderTargets(UINT NumViews, ID3D11RenderTargetView* const* ppRenderTargetViews,
                                             ID3D11DepthStencilView* pDepthStencilView) {
  for (UINT i = 0; i < kTargets; ++i)
    FRenderTargets[i] = i < NumViews && ppRenderTargetViews ? ppRenderTargetViews[i] : nullptr;
  FDepthStencil = pDepthStencilView;
}

void ID3D11DeviceContext::OMGetRenderTargets(UINT NumViews, ID3D11RenderTargetView** ppRenderTargetViews,
                                             ID3D11DepthStencilView** ppDepthStencilView) {
  if (ppRenderTargetViews)
    for (UINT i = 0; i < NumViews; ++i)
      AssignOut(&ppRenderTargetViews[i], i < kTargets ? FRenderTargets[i].Get() : nullptr);
  if (ppDepthStencilView) AssignOut(ppDepthStencilView, FDepthStencil.Get());
}

void ID3D11DeviceContext::ClearState() {
  FInputLayout = nullptr;
  for (UINT i = 0; i < kVertexSlots; ++i) {
    FVertexBuffers[i] = nullptr;
    FStrides[i] = FOffsets[i] = 0;
  }
  FIndexBuffer = nullptr;
  FIndexFormat = DXGI_FORMAT_UNKNOWN;
  FIndexOffset = 0;
  FTopology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
  FVertexShader = nullptr;
  FPixelShader = nullptr;
  for (auto& c : FVSConstants) c = nullptr;
  for (auto& c : FPSConstants) c = nullptr;
  for (auto& r : FPSResources) r = nullptr;
  for (auto& s : FPSSamplers) s = nullptr;
  FVertexBound = FVSConstantBound = FPSConstantBound = FPSResourceBound = FPSSamplerBound = 0;
  FRasterizerState = nullptr;
  FViewportCount = FScissorCount = 0;
  OMSetBlendState(nullptr, nullptr, 0xffffffff);
  OMSetDepthStencilState(nullptr, 0);
  OMSetRenderTargets(0, nullptr, nullptr);
}

// --- resources -------------------------------------------------------------------------------

namespace {

ID3D11Texture2D* AsTexture(ID3D11Resource* r) {
  return r && r->ResourceKind() == ID3D11Resource::Kind::Texture2D ? static_cast<ID3D11Texture2D*>(r) : nullptr;
}
ID3D11Buffer* AsBuffer(ID3D11Resource* r) {
  return r && r->ResourceKind() == ID3D11Resource::Kind::Buffer ? static_cast<ID3D11Buffer*>(r) : nullptr;
}

}  // namespace

HRESULT ID3D11DeviceContext::Map(ID3D11Resource* pResource, UINT Subresource, D3D11_MAP MapType, UINT,
                                 D3D11_MAPPED_SUBRESOURCE* pMappedResource) {
  if (!pResource || !pMappedResource) return E_INVALIDARG;
  // Queued draws read textures and constant buffers when they run. Index data is taken
  // when the draw is made, and vertex data a discarding map leaves in place (it renames);
  // other writes to it keep the promise not to touch what queued draws read.
  {
    const ID3D11Buffer* b = AsBuffer(pResource);
    if (!b || (b->FDesc.BindFlags & ~UINT(D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER)) != 0) Flush();
  }
  *pMappedResource = {};
  if (pResource->FMapped) return E_INVALIDARG;
  D3D11_USAGE usage;
  UINT access;
  if (ID3D11Buffer* b = AsBuffer(pResource)) {
    if (Subresource != 0) return E_INVALIDARG;
    usage = b->FDesc.Usage;
    access = b->FDesc.CPUAccessFlags;
  } else {
    ID3D11Texture2D* t = AsTexture(pResource);
    if (Subresource >= t->FLevels.size()) return E_INVALIDARG;
    usage = t->FDesc.Usage;
    access = t->FDesc.CPUAccessFlags;
  }
  const bool reads = MapType == D3D11_MAP_READ || MapType == D3D11_MAP_READ_WRITE;
  const bool writes = MapType != D3D11_MAP_READ;
  switch (usage) {
    case D3D11_USAGE_DYNAMIC:
      if (MapType != D3D11_MAP_WRITE_DISCARD && MapType != D3D11_MAP_WRITE_NO_OVERWRITE) return E_INVALIDARG;
      break;
    case D3D11_USAGE_STAGING:
      if (MapType == D3D11_MAP_WRITE_DISCARD || MapType == D3D11_MAP_WRITE_NO_OVERWRITE) return E_INVALIDARG;
      if ((reads && !(access & D3D11_CPU_ACCESS_READ)) || (writes && !(access & D3D11_CPU_ACCESS_WRITE)))
        return E_INVALIDARG;
      break;
    default: return E_INVALIDARG;
  }
  if (ID3D11Buffer* b = AsBuffer(pResource)) {
    // Past the memory renaming may take, the queued draws finish first.
    if (MapType == D3D11_MAP_WRITE_DISCARD && !b->FMemory.Discard()) {
      Flush();
      b->FMemory.Restart();
    }
    pMappedResource->pData = b->FMemory.Data();
    pMappedResource->RowPitch = pMappedResource->DepthPitch = b->FDesc.ByteWidth;
  } else {
    const auto& level = AsTexture(pResource)->FLevels[Subresource];
    pMappedResource->pData = level.Bits;
    pMappedResource->RowPitch = level.RowPitch;
    pMappedResource->DepthPitch = level.RowPitch * level.Height;
  }
  pResource->FMapped = true;
  return S_OK;
}

void ID3D11DeviceContext::Unmap(ID3D11Resource* pResource, UINT) {
  if (pResource) pResource->FMapped = false;
}

void ID3D11DeviceContext::CopyTextureRegion(ID3D11Texture2D* dst, UINT dstLevel, UINT dx, UINT dy, ID3D11Texture2D* src,
                                            UINT srcLevel, UINT left, UINT top, UINT right, UINT bottom) {
  const auto& s = src->FLevels[srcLevel];
  const auto& d = dst->FLevels[dstLevel];
  right = std::min(right, s.Width);
  bottom = std::min(bottom, s.Height);
  if (left >= right || top >= bottom || dx >= d.Width || dy >= d.Height) return;
  const UINT w = std::min(right - left, d.Width - dx), h = std::min(bottom - top, d.Height - dy);
  const UINT bytes = FormatBytes(src->FDesc.Format);
  for (UINT y = 0; y < h; ++y)
    std::memmove(d.Bits + std::size_t(dy + y) * d.RowPitch + std::size_t(dx) * bytes,
                 s.Bits + std::size_t(top + y) * s.RowPitch + std::size_t(left) * bytes, std::size_t(w) * bytes);
}

void ID3D11DeviceContext::CopyResource(ID3D11Resource* pDstResource, ID3D11Resource* pSrcResource) {
  Flush();
  if (!pDstResource || !pSrcResource || pDstResource == pSrcResource) return;
  if (ID3D11Buffer* d = AsBuffer(pDstResource)) {
    ID3D11Buffer* s = AsBuffer(pSrcResource);
    if (s && s->FDesc.ByteWidth == d->FDesc.ByteWidth) std::memcpy(d->FMemory.Data(), s->FMemory.Data(), d->FDesc.ByteWidth);
    return;
  }
  ID3D11Texture2D* d = AsTexture(pDstResource);
  ID3D11Texture2D* s = AsTexture(pSrcResource);
  if (!s || s->FDesc.Width != d->FDesc.Width || s->FDesc.Height != d->FDesc.Height ||
      s->FDesc.MipLevels != d->FDesc.MipLevels || FormatBytes(s->FDesc.Format) != FormatBytes(d->FDesc.Format))
    return;
  for (UINT l = 0; l < s->FLevels.size(); ++l)
    CopyTextureRegion(d, l, 0, 0, s, l, 0, 0, s->FLevels[l].Width, s->FLevels[l].Height);
}

void ID3D11DeviceContext::CopySubresourceRegion(ID3D11Resource* pDstResource, UINT DstSubresource, UINT DstX, UINT DstY,
                                                UINT, ID3D11Resource* pSrcResource, UINT SrcSubresource,
                                                const D3D11_BOX* pSrcBox) {
  Flush();
  if (!pDstResource || !pSrcResource) return;
  if (ID3D11Buffer* d = AsBuffer(pDstResource)) {
    ID3D11Buffer* s = AsBuffer(pSrcResource);
    if (!s) return;
    const UINT left = pSrcBox ? pSrcBox->left : 0, right = std::min(pSrcBox ? pSrcBox->right : s->FDesc.ByteWidth, s->FDesc.ByteWidth);
    if (left >= right || DstX >= d->FDesc.ByteWidth) return;
    std::memmove(d->FMemory.Data() + DstX, s->FMemory.Data() + left, std::min(right - left, d->FDesc.ByteWidth - DstX));
    return;
  }
  ID3D11Texture2D* d = AsTexture(pDstResource);
  ID3D11Texture2D* s = AsTexture(pSrcResource);
  if (!s || DstSubresource >= d->FLevels.size() || SrcSubresource >= s->FLevels.size() ||
      FormatBytes(s->FDesc.Format) != FormatBytes(d->FDesc.Format))
    return;
  const auto& level = s->FLevels[SrcSubresource];
  CopyTextureRegion(d, DstSubresource, DstX, DstY, s, SrcSubresource, pSrcBox ? pSrcBox->left : 0,
                    pSrcBox ? pSrcBox->top : 0, pSrcBox ? pSrcBox->right : level.Width,
                    pSrcBox ? pSrcBox->bottom : level.Height);
}

void ID3D11DeviceContext::UpdateSubresource(ID3D11Resource* pDstResource, UINT DstSubresource, const D3D11_BOX* pDstBox,
                                            const void* pSrcData, UINT SrcRowPitch, UINT) {
  Flush();
  if (!pDstResource || !pSrcData) return;
  const auto* src = static_cast<const std::uint8_t*>(pSrcData);
  if (ID3D11Buffer* b = AsBuffer(pDstResource)) {
    if (b->FDesc.Usage != D3D11_USAGE_DEFAULT) return;
    const UINT left = pDstBox ? pDstBox->left : 0, right = std::min(pDstBox ? pDstBox->right : b->FDesc.ByteWidth, b->FDesc.ByteWidth);
    if (left < right) std::memcpy(b->FMemory.Data() + left, src, right - left);
    return;
  }
  ID3D11Texture2D* t = AsTexture(pDstResource);
  if (t->FDesc.Usage != D3D11_USAGE_DEFAULT || DstSubresource >= t->FLevels.size()) return;
  const auto& level = t->FLevels[DstSubresource];
  const UINT left = pDstBox ? pDstBox->left : 0, top = pDstBox ? pDstBox->top : 0;
  const UINT right = std::min(pDstBox ? pDstBox->right : level.Width, level.Width);
  const UINT bottom = std::min(pDstBox ? pDstBox->bottom : level.Height, level.Height);
  const UINT bytes = FormatBytes(t->FDesc.Format);
  for (UINT y = top; y < bottom && left < right; ++y)
    std::memcpy(level.Bits + std::size_t(y) * level.RowPitch + std::size_t(left) * bytes,
                src + std::size_t(y - top) * SrcRowPitch, std::size_t(right - left) * bytes);
}

void ID3D11DeviceContext::GenerateMips(ID3D11ShaderResourceView* pShaderResourceView) {
  Flush();
  if (!pShaderResourceView) return;
  ID3D11Texture2D* t = pShaderResourceView->FTexture.Get();
  if (!(t->FDesc.MiscFlags & D3D11_RESOURCE_MISC_GENERATE_MIPS)) return;
  const DXGI_FORMAT format = t->FDesc.Format;
  const UINT bytes = FormatBytes(format);
  const UINT first = pShaderResourceView->FDesc.Texture2D.MostDetailedMip;
  const UINT last = first + pShaderResourceView->FDesc.Texture2D.MipLevels - 1;
  for (UINT l = first + 1; l <= last; ++l) {
    const auto& s = t->FLevels[l - 1];
    const auto& d = t->FLevels[l];
    for (UINT y = 0; y < d.Height; ++y)
      for (UINT x = 0; x < d.Width; ++x) {
        // Box filter over the (up to) 2 x 2 source texels.
        float sum[4] = {0, 0, 0, 0};
        int n = 0;
        for (UINT sy = 2 * y; sy < std::min(2 * y + 2, s.Height); ++sy)
          for (UINT sx = 2 * x; sx < std::min(2 * x + 2, s.Width); ++sx) {
            float c[4];
            d3d11sw::DecodeTexel(format, s.Bits + std::size_t(sy) * s.RowPitch + std::size_t(sx) * bytes, c);
            for (int i = 0; i < 4; ++i) sum[i] += c[i];
            ++n;
          }
        for (float& v : sum) v /= static_cast<float>(n);
        d3d11sw::EncodeTexel(format, sum, d.Bits + std::size_t(y) * d.RowPitch + std::size_t(x) * bytes);
      }
  }
}

void ID3D11DeviceContext::ClearRenderTargetView(ID3D11RenderTargetView* pRenderTargetView, const FLOAT ColorRGBA[4]) {
  if (!pRenderTargetView || !ColorRGBA) return;
  Flush();
  ID3D11Texture2D* t = pRenderTargetView->FTexture.Get();
  const auto& level = t->FLevels[pRenderTargetView->FDesc.Texture2D.MipSlice];
  const UINT bytes = FormatBytes(pRenderTargetView->FFormat);
  std::uint8_t texel[16];
  d3d11sw::EncodeTexel(pRenderTargetView->FFormat, ColorRGBA, texel);
  for (UINT y = 0; y < level.Height; ++y) {
    std::uint8_t* row = level.Bits + std::size_t(y) * level.RowPitch;
    if (bytes == 4) {
      std::uint32_t v;
      std::memcpy(&v, texel, 4);
      std::fill_n(reinterpret_cast<std::uint32_t*>(row), level.Width, v);
      continue;
    }
    for (UINT x = 0; x < level.Width; ++x) std::memcpy(row + std::size_t(x) * bytes, texel, bytes);
  }
}

void ID3D11DeviceContext::ClearDepthStencilView(ID3D11DepthStencilView* pDepthStencilView, UINT ClearFlags, FLOAT Depth,
                                                std::uint8_t Stencil) {
  if (!pDepthStencilView) return;
  Flush();
  ID3D11Texture2D* t = pDepthStencilView->FTexture.Get();
  const auto& level = t->FLevels[pDepthStencilView->FDesc.Texture2D.MipSlice];
  const DXGI_FORMAT format = pDepthStencilView->FFormat;
  const bool depth = ClearFlags & D3D11_CLEAR_DEPTH, stencil = ClearFlags & D3D11_CLEAR_STENCIL;
  const float d = std::clamp(Depth, 0.0f, 1.0f);
  for (UINT y = 0; y < level.Height; ++y)
    for (UINT x = 0; x < level.Width; ++x) {
      std::uint8_t* p = level.Bits + std::size_t(y) * level.RowPitch + std::size_t(x) * FormatBytes(format);
      switch (format) {
        case DXGI_FORMAT_D32_FLOAT:
          if (depth) std::memcpy(p, &d, 4);
          break;
        case DXGI_FORMAT_D32_FLOAT_S8X24_UINT:
          if (depth) std::memcpy(p, &d, 4);
          if (stencil) p[4] = Stencil;
          break;
        case DXGI_FORMAT_D24_UNORM_S8_UINT: {
          std::uint32_t v;
          std::memcpy(&v, p, 4);
          if (depth) v = (v & 0xFF000000u) | d3d11sw::FloatToUnorm(d, 0xFFFFFF);
          if (stencil) v = (v & 0x00FFFFFFu) | std::uint32_t(Stencil) << 24;
          std::memcpy(p, &v, 4);
          break;
        }
        case DXGI_FORMAT_D16_UNORM:
          if (depth) {
            const auto v = static_cast<std::uint16_t>(d3d11sw::FloatToUnorm(d, 0xFFFF));
            std::memcpy(p, &v, 2);
          }
          break;
        default: break;
      }
    }
}

// --- drawing ---------------------------------------------------------------------------------

void ID3D11DeviceContext::Draw(UINT VertexCount, UINT StartVertexLocation) {
  if (d3d11sw::DrawInput::Describe(*this, VertexCount, StartVertexLocation, false, 0, *FDrawCall))
    FPipeline->Draw(*FDrawCall);
}

void ID3D11DeviceContext::DrawIndexed(UINT IndexCount, UINT StartIndexLocation, int BaseVertexLocation) {
  if (d3d11sw::DrawInput::Describe(*this, IndexCount, StartIndexLocation, true, BaseVertexLocation, *FDrawCall))
    FPipeline->Draw(*FDrawCall);
}

}  // namespace nuvek
