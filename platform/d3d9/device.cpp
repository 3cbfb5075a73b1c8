#include <algorithm>
#include <cstring>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/draw_input.h"
#include "platform/d3d9/formats.h"
#include "platform/raster/draw_pipeline.h"
#include "platform/raster/format_info.h"
#include "platform/raster/worker_pool.h"

namespace nuvek {

namespace {

// Mip chain length of a texture: Levels, or the full chain down to 1 x 1 for 0.
UINT ChainLength(UINT Width, UINT Height, UINT Levels) {
  UINT full = 1;
  for (UINT w = Width, h = Height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) ++full;
  return Levels == 0 ? full : std::min(Levels, full);
}

}  // namespace

IDirect3DDevice9::IDirect3DDevice9(IDirect3D9* d3d)
    : FD3D(d3d),
      FFixed(std::make_unique<d3d9sw::FixedFunction>()),
      FPipeline(std::make_unique<raster::DrawPipeline>()),
      FDrawCall(std::make_unique<raster::DrawCall>()) {
  FPipeline->SetWorkerThreads(raster::DefaultWorkerThreads("NUVEK_D3D9_THREADS"));
  ResetStates();
}

IDirect3DDevice9::~IDirect3DDevice9() { Finish(); }

void IDirect3DDevice9::ResetStates() {
  std::fill(std::begin(FRenderStates), std::end(FRenderStates), 0);
  FRenderStates[D3DRS_ZENABLE] = FDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  FRenderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
  FRenderStates[D3DRS_ZWRITEENABLE] = 1;
  FRenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  FRenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  FRenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
  FRenderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  FRenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  FRenderStates[D3DRS_LIGHTING] = 1;
  FRenderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  FRenderStates[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  FRenderStates[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  FRenderStates[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
  for (int s = 0; s < kStages; ++s) {
    DWORD* t = FStageStates[s];
    t[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    DWORD* m = FSamplerStates[s];
    m[D3DSAMP_ADDRESSU] = m[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    m[D3DSAMP_MAGFILTER] = m[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    m[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    FTextures[s] = nullptr;
  }
  FFVF = 0;
  FStream = nullptr;
  FStreamOffset = FStreamStride = 0;
  FIndices = nullptr;
  FViewport = D3DVIEWPORT9{};
  if (FRenderTarget) {
    FViewport.Width = FRenderTarget->FDesc.Width;
    FViewport.Height = FRenderTarget->FDesc.Height;
  }
}

void IDirect3DDevice9::Finish() { FPipeline->Finish(); }
void IDirect3DDevice9::Flush() { Finish(); }
void IDirect3DDevice9::SetWorkerThreads(UINT count) { FPipeline->SetWorkerThreads(static_cast<int>(count)); }
UINT IDirect3DDevice9::WorkerThreads() const { return static_cast<UINT>(FPipeline->WorkerThreads()); }

// ---------------------------------------------------------------------------------------
// Loss and reset

void IDirect3DDevice9::SimulateDeviceLost() {
  Finish();
  FLost = true;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel() const { return FLost ? D3DERR_DEVICENOTRESET : D3D_OK; }

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
  if (!pPresentationParameters) return D3DERR_INVALIDCALL;
  Finish();
  // The device's own references (bound textures, buffers, a texture's render target or a
  // depth buffer) go; what still lives of the DEFAULT pool then is the application's.
  for (auto& t : FTextures) t = nullptr;
  FStream = nullptr;
  FIndices = nullptr;
  FDepthStencil = nullptr;
  FRenderTarget = FBackBuffer;
  if (FDefaultResources.load() > 0) return D3DERR_INVALIDCALL;
  FLost = false;
  ResetStates();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDirect3D(IDirect3D9** ppD3D9) {
  if (!ppD3D9) return D3DERR_INVALIDCALL;
  AssignOut(ppD3D9, FD3D.Get());
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* pCaps) const {
  return FD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, pCaps);
}

// ---------------------------------------------------------------------------------------
// Resources

HRESULT IDirect3DDevice9::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                        D3DPOOL Pool, IDirect3DTexture9** ppTexture, HANDLE*) {
  if (!ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (Width == 0 || Height == 0 || Width > 16384 || Height > 16384) return D3DERR_INVALIDCALL;
  if (Pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  // Render targets and dynamic textures cannot be managed; render targets live in video memory.
  if ((Usage & D3DUSAGE_RENDERTARGET) && Pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  if ((Usage & D3DUSAGE_DYNAMIC) && Pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  if ((Usage & D3DUSAGE_AUTOGENMIPMAP) && Pool == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  if ((Usage & D3DUSAGE_AUTOGENMIPMAP) && Levels > 1) return D3DERR_INVALIDCALL;
  if (Pool == D3DPOOL_DEFAULT && FLost) return D3DERR_DEVICELOST;
  if (!d3d9sw::FormatSupports(Format, Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL), D3DRTYPE_TEXTURE))
    return D3DERR_INVALIDCALL;
  const UINT bytes = d3d9sw::FormatBytes(Format);
  const UINT levels = ChainLength(Width, Height, (Usage & D3DUSAGE_AUTOGENMIPMAP) ? 0 : Levels);
  std::size_t total = 0;
  for (UINT l = 0, w = Width, h = Height; l < levels; ++l, w = std::max(1u, w / 2), h = std::max(1u, h / 2))
    total += std::size_t(w) * h * bytes;
  ComPtr<IDirect3DTexture9> t;
  t.Attach(new IDirect3DTexture9(this, Pool));
  t->FStorage.reset(new (std::nothrow) std::uint8_t[total]());
  if (!t->FStorage) return D3DERR_OUTOFVIDEOMEMORY;
  std::uint8_t* p = t->FStorage.get();
  for (UINT l = 0, w = Width, h = Height; l < levels; ++l, w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
    t->FLevels.push_back({p, w, h, w * bytes});
    p += std::size_t(w) * h * bytes;
  }
  t->FDesc.Format = Format;
  t->FDesc.Type = D3DRTYPE_TEXTURE;
  t->FDesc.Usage = Usage;
  t->FDesc.Pool = Pool;
  t->FDesc.Width = Width;
  t->FDesc.Height = Height;
  *ppTexture = t.Detach();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                             IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE*) {
  if (!ppVertexBuffer || Length == 0 || Pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  *ppVertexBuffer = nullptr;
  if (Pool == D3DPOOL_DEFAULT && FLost) return D3DERR_DEVICELOST;
  ComPtr<IDirect3DVertexBuffer9> b;
  b.Attach(new IDirect3DVertexBuffer9(this, Pool));
  if (!b->FMemory.Allocate(Length, nullptr, Usage & D3DUSAGE_DYNAMIC)) return D3DERR_OUTOFVIDEOMEMORY;
  b->FDesc = {D3DFMT_VERTEXDATA, Usage, Pool, Length, FVF};
  *ppVertexBuffer = b.Detach();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE*) {
  if (!ppIndexBuffer || Length == 0 || Pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  *ppIndexBuffer = nullptr;
  if (Format != D3DFMT_INDEX16 && Format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  if (Pool == D3DPOOL_DEFAULT && FLost) return D3DERR_DEVICELOST;
  ComPtr<IDirect3DIndexBuffer9> b;
  b.Attach(new IDirect3DIndexBuffer9(this, Pool));
  if (!b->FMemory.Allocate(Length, nullptr, false)) return D3DERR_OUTOFVIDEOMEMORY;
  b->FDesc = {Format, Usage, Pool, Length};
  *ppIndexBuffer = b.Detach();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                    D3DMULTISAMPLE_TYPE MultiSample, DWORD, BOOL,
                                                    IDirect3DSurface9** ppSurface, HANDLE*) {
  if (!ppSurface) return D3DERR_INVALIDCALL;
  *ppSurface = nullptr;
  if (!d3d9sw::IsDepthFormat(Format) || MultiSample != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
  // The depth memory is level 0 of a hidden DEFAULT-pool texture, so it counts for Reset.
  ComPtr<IDirect3DTexture9> hidden;
  const HRESULT hr = CreateTexture(Width, Height, 1, D3DUSAGE_DEPTHSTENCIL, Format, D3DPOOL_DEFAULT,
                                   hidden.GetAddressOf(), nullptr);
  if (FAILED(hr)) return hr;
  return hidden->GetSurfaceLevel(0, ppSurface);
}

void IDirect3DDevice9::SetBackBuffer(IDirect3DSurface9* pSurface) {
  Finish();
  if (FRenderTarget == FBackBuffer) FRenderTarget = nullptr;
  FBackBuffer = pSurface;
  if (pSurface) SetRenderTarget(0, pSurface);
}

HRESULT IDirect3DDevice9::CreateSurfaceOverMemory(UINT Width, UINT Height, D3DFORMAT Format, void* Bits, UINT Pitch,
                                                  IDirect3DSurface9** ppSurface) {
  if (!ppSurface || !Bits || Width == 0 || Height == 0) return D3DERR_INVALIDCALL;
  const UINT bytes = d3d9sw::FormatBytes(Format);
  if (!d3d9sw::FormatSupports(Format, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE) || Pitch < Width * bytes)
    return D3DERR_INVALIDCALL;
  auto* s = new IDirect3DSurface9();
  s->FDesc.Format = Format;
  s->FDesc.Usage = D3DUSAGE_RENDERTARGET;
  s->FDesc.Width = Width;
  s->FDesc.Height = Height;
  s->FBits = static_cast<std::uint8_t*>(Bits);
  s->FPitch = Pitch;
  *ppSurface = s;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::UpdateTexture(IDirect3DTexture9* pSourceTexture, IDirect3DTexture9* pDestinationTexture) {
  IDirect3DTexture9* src = pSourceTexture;
  IDirect3DTexture9* dst = pDestinationTexture;
  if (!src || !dst || src->Pool() != D3DPOOL_SYSTEMMEM || dst->Pool() != D3DPOOL_DEFAULT ||
      src->FDesc.Format != dst->FDesc.Format || src->FDesc.Width != dst->FDesc.Width ||
      src->FDesc.Height != dst->FDesc.Height)
    return D3DERR_INVALIDCALL;
  if (FLost) return D3DERR_DEVICELOST;
  Finish();  // queued draws may still read the destination
  // Levels the source has are copied; an automatic chain is made again from level 0.
  const bool autoMips = (dst->FDesc.Usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
  const std::size_t levels = autoMips ? 1 : std::min(src->FLevels.size(), dst->FLevels.size());
  const UINT bytes = d3d9sw::FormatBytes(dst->FDesc.Format);
  for (std::size_t l = 0; l < levels; ++l) {
    const auto& s = src->FLevels[l];
    const auto& d = dst->FLevels[l];
    for (UINT y = 0; y < d.Height; ++y)
      std::memcpy(d.Bits + std::size_t(y) * d.Pitch, s.Bits + std::size_t(y) * s.Pitch, std::size_t(d.Width) * bytes);
  }
  if (autoMips) dst->FMipsStale = true;
  return D3D_OK;
}

namespace {

// Rect (the whole surface when null) when it lies inside a surface of Desc's size.
bool InsideSurface(const D3DSURFACE_DESC& Desc, const RECT* Rect, RECT& Out) {
  Out = Rect ? *Rect : RECT{0, 0, LONG(Desc.Width), LONG(Desc.Height)};
  return Out.left >= 0 && Out.top >= 0 && Out.left < Out.right && Out.top < Out.bottom &&
         Out.right <= LONG(Desc.Width) && Out.bottom <= LONG(Desc.Height);
}

}  // namespace

HRESULT IDirect3DDevice9::StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                      IDirect3DSurface9* pDestSurface, const RECT* pDestRect, D3DTEXTUREFILTERTYPE) {
  IDirect3DSurface9* src = pSourceSurface;
  IDirect3DSurface9* dst = pDestSurface;
  RECT s, d;
  if (!src || !dst || !(dst->FDesc.Usage & D3DUSAGE_RENDERTARGET) || src->FDesc.Format != dst->FDesc.Format ||
      (src->FContainer && src->FContainer->Pool() != D3DPOOL_DEFAULT) || !InsideSurface(src->FDesc, pSourceRect, s) ||
      !InsideSurface(dst->FDesc, pDestRect, d) || s.right - s.left != d.right - d.left ||
      s.bottom - s.top != d.bottom - d.top)
    return D3DERR_INVALIDCALL;
  if (FLost) return D3DERR_DEVICELOST;
  Finish();
  const UINT bytes = d3d9sw::FormatBytes(src->FDesc.Format);
  const std::size_t rowBytes = std::size_t(s.right - s.left) * bytes;
  for (LONG y = 0; y < s.bottom - s.top; ++y)
    std::memmove(dst->FBits + std::size_t(d.top + y) * dst->FPitch + std::size_t(d.left) * bytes,
                 src->FBits + std::size_t(s.top + y) * src->FPitch + std::size_t(s.left) * bytes, rowBytes);
  if (dst->FContainer && (dst->FContainer->FDesc.Usage & D3DUSAGE_AUTOGENMIPMAP)) dst->FContainer->FMipsStale = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) {
  if (!pRenderTarget || !pDestSurface || !(pRenderTarget->FDesc.Usage & D3DUSAGE_RENDERTARGET) ||
      !pDestSurface->FContainer || pDestSurface->FContainer->Pool() != D3DPOOL_SYSTEMMEM ||
      pRenderTarget->FDesc.Format != pDestSurface->FDesc.Format ||
      pRenderTarget->FDesc.Width != pDestSurface->FDesc.Width || pRenderTarget->FDesc.Height != pDestSurface->FDesc.Height)
    return D3DERR_INVALIDCALL;
  if (FLost) return D3DERR_DEVICELOST;
  Finish();  // the target holds every draw so far
  const std::size_t rowBytes = std::size_t(pRenderTarget->FDesc.Width) * d3d9sw::FormatBytes(pRenderTarget->FDesc.Format);
  for (UINT y = 0; y < pRenderTarget->FDesc.Height; ++y)
    std::memcpy(pDestSurface->FBits + std::size_t(y) * pDestSurface->FPitch,
                pRenderTarget->FBits + std::size_t(y) * pRenderTarget->FPitch, rowBytes);
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Targets, viewport and clearing

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) {
  if (RenderTargetIndex != 0 || !pRenderTarget || !(pRenderTarget->FDesc.Usage & D3DUSAGE_RENDERTARGET))
    return D3DERR_INVALIDCALL;
  FRenderTarget = pRenderTarget;
  // As in Direct3D 9, a new render target brings a viewport over all of it.
  FViewport = {0, 0, pRenderTarget->FDesc.Width, pRenderTarget->FDesc.Height, 0.0f, 1.0f};
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) {
  if (RenderTargetIndex != 0 || !ppRenderTarget) return D3DERR_INVALIDCALL;
  *ppRenderTarget = nullptr;
  if (!FRenderTarget) return D3DERR_NOTFOUND;
  AssignOut(ppRenderTarget, FRenderTarget.Get());
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) {
  if (pNewZStencil && !d3d9sw::IsDepthFormat(pNewZStencil->FDesc.Format)) return D3DERR_INVALIDCALL;
  FDepthStencil = pNewZStencil;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) {
  if (!ppZStencilSurface) return D3DERR_INVALIDCALL;
  *ppZStencilSurface = nullptr;
  if (!FDepthStencil) return D3DERR_NOTFOUND;
  AssignOut(ppZStencilSurface, FDepthStencil.Get());
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* pViewport) {
  if (!pViewport) return D3DERR_INVALIDCALL;
  FViewport = *pViewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* pViewport) const {
  if (!pViewport) return D3DERR_INVALIDCALL;
  *pViewport = FViewport;
  return D3D_OK;
}

void IDirect3DDevice9::MarkTargetChanged() {
  if (FRenderTarget && FRenderTarget->FContainer && (FRenderTarget->FContainer->FDesc.Usage & D3DUSAGE_AUTOGENMIPMAP))
    FRenderTarget->FContainer->FMipsStale = true;
}

// Clears the viewport (within each rectangle when given): colour as ARGB, depth and
// stencil in the depth surface's format.
HRESULT IDirect3DDevice9::Clear(DWORD Count, const RECT* pRects, DWORD Flags, DWORD Color, float Z, DWORD Stencil) {
  if ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !FDepthStencil) return D3DERR_INVALIDCALL;
  if ((Flags & D3DCLEAR_TARGET) && !FRenderTarget) return D3DERR_INVALIDCALL;
  if (FLost) return D3D_OK;  // as in Direct3D 9, drawing on a lost device does nothing
  Finish();
  const RECT whole{LONG(FViewport.X), LONG(FViewport.Y), LONG(FViewport.X + FViewport.Width),
                   LONG(FViewport.Y + FViewport.Height)};
  const DWORD rects = pRects ? Count : 1;
  auto clearSurface = [&](IDirect3DSurface9* s, auto&& encode) {
    const UINT bytes = d3d9sw::FormatBytes(s->FDesc.Format);
    std::uint8_t texel[16];
    encode(texel);
    for (DWORD r = 0; r < rects; ++r) {
      RECT c = whole;
      if (pRects) {
        c.left = std::max(c.left, pRects[r].left);
        c.top = std::max(c.top, pRects[r].top);
        c.right = std::min(c.right, pRects[r].right);
        c.bottom = std::min(c.bottom, pRects[r].bottom);
      }
      c.left = std::max<LONG>(c.left, 0);
      c.top = std::max<LONG>(c.top, 0);
      c.right = std::min<LONG>(c.right, LONG(s->FDesc.Width));
      c.bottom = std::min<LONG>(c.bottom, LONG(s->FDesc.Height));
      for (LONG y = c.top; y < c.bottom; ++y) {
        std::uint8_t* row = s->FBits + std::size_t(y) * s->FPitch;
        for (LONG x = c.left; x < c.right; ++x) std::memcpy(row + std::size_t(x) * bytes, texel, bytes);
      }
    }
  };
  if (Flags & D3DCLEAR_TARGET) {
    const bool noAlpha = FRenderTarget->FDesc.Format == D3DFMT_X8R8G8B8;
    const float rgba[4] = {float((Color >> 16) & 0xFF) / 255.0f, float((Color >> 8) & 0xFF) / 255.0f,
                           float(Color & 0xFF) / 255.0f, noAlpha ? 1.0f : float(Color >> 24) / 255.0f};
    const raster::Format format =
        noAlpha ? raster::Format::B8G8R8A8_UNORM : d3d9sw::InfoOf(FRenderTarget->FDesc.Format).Stored;
    clearSurface(FRenderTarget.Get(), [&](std::uint8_t* texel) { raster::EncodeTexel(format, rgba, texel); });
    MarkTargetChanged();
  }
  if (Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) {
    // Depth and stencil are written together: nothing draws with either.
    const D3DFORMAT f = FDepthStencil->FDesc.Format;
    clearSurface(FDepthStencil.Get(), [&](std::uint8_t* texel) {
      const float z = std::clamp(Z, 0.0f, 1.0f);
      if (f == D3DFMT_D16 || f == D3DFMT_D16_LOCKABLE) {
        const auto v = static_cast<std::uint16_t>(raster::FloatToUnorm(z, 0xFFFF));
        std::memcpy(texel, &v, 2);
      } else if (f == D3DFMT_D32F_LOCKABLE) {
        std::memcpy(texel, &z, 4);
      } else {
        const std::uint32_t v = raster::FloatToUnorm(z, 0xFFFFFF) | (Stencil & 0xFF) << 24;
        std::memcpy(texel, &v, 4);
      }
    });
  }
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// States

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  if (State >= DWORD(kD3D9RenderStates)) return D3DERR_INVALIDCALL;
  FRenderStates[State] = Value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) const {
  if (State >= DWORD(kD3D9RenderStates) || !pValue) return D3DERR_INVALIDCALL;
  *pValue = FRenderStates[State];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
  if (Stage >= DWORD(kStages) || Type >= DWORD(kD3D9StageStates)) return D3DERR_INVALIDCALL;
  FStageStates[Stage][Type] = Value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) const {
  if (Stage >= DWORD(kStages) || Type >= DWORD(kD3D9StageStates) || !pValue) return D3DERR_INVALIDCALL;
  *pValue = FStageStates[Stage][Type];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) {
  if (Sampler >= DWORD(kStages) || Type >= DWORD(kD3D9SamplerStates)) return D3DERR_INVALIDCALL;
  FSamplerStates[Sampler][Type] = Value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) const {
  if (Sampler >= DWORD(kStages) || Type >= DWORD(kD3D9SamplerStates) || !pValue) return D3DERR_INVALIDCALL;
  *pValue = FSamplerStates[Sampler][Type];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD Stage, IDirect3DTexture9* pTexture) {
  if (Stage >= DWORD(kStages)) return D3DERR_INVALIDCALL;
  // System-memory textures cannot be drawn from.
  if (pTexture && pTexture->Pool() == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  FTextures[Stage] = pTexture;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetPixelShader(IDirect3DPixelShader9* pShader) {
  return pShader ? D3DERR_INVALIDCALL : D3D_OK;
}
HRESULT IDirect3DDevice9::SetVertexShader(IDirect3DVertexShader9* pShader) {
  return pShader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD FVF) {
  FFVF = FVF;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* pFVF) const {
  if (!pFVF) return D3DERR_INVALIDCALL;
  *pFVF = FFVF;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                          UINT Stride) {
  if (StreamNumber != 0) return D3DERR_INVALIDCALL;
  FStream = pStreamData;
  FStreamOffset = OffsetInBytes;
  FStreamStride = Stride;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* pIndexData) {
  FIndices = pIndexData;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData,
                                          UINT* pOffsetInBytes, UINT* pStride) const {
  if (StreamNumber != 0 || !ppStreamData || !pOffsetInBytes || !pStride) return D3DERR_INVALIDCALL;
  AssignOut(ppStreamData, FStream.Get());
  *pOffsetInBytes = FStreamOffset;
  *pStride = FStreamStride;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetIndices(IDirect3DIndexBuffer9** ppIndexData) const {
  if (!ppIndexData) return D3DERR_INVALIDCALL;
  AssignOut(ppIndexData, FIndices.Get());
  return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene() { return D3D_OK; }
HRESULT IDirect3DDevice9::EndScene() { return D3D_OK; }

// ---------------------------------------------------------------------------------------
// Drawing

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) {
  if (PrimitiveType != D3DPT_POINTLIST && PrimitiveType != D3DPT_LINELIST && PrimitiveType != D3DPT_TRIANGLELIST)
    return D3DERR_INVALIDCALL;
  if (FLost || PrimitiveCount == 0) return D3D_OK;
  const UINT perPrimitive = PrimitiveType == D3DPT_POINTLIST ? 1 : PrimitiveType == D3DPT_LINELIST ? 2 : 3;
  if (!d3d9sw::DrawInput::Describe(*this, perPrimitive, PrimitiveCount * perPrimitive, StartVertex, false, 0,
                                   *FDrawCall))
    return D3DERR_INVALIDCALL;
  FPipeline->Draw(*FDrawCall);
  MarkTargetChanged();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT, UINT,
                                               UINT StartIndex, UINT PrimitiveCount) {
  if (PrimitiveType != D3DPT_TRIANGLELIST && PrimitiveType != D3DPT_LINELIST && PrimitiveType != D3DPT_POINTLIST)
    return D3DERR_INVALIDCALL;
  if (FLost || PrimitiveCount == 0) return D3D_OK;
  if (!FIndices) return D3DERR_INVALIDCALL;
  const UINT perPrimitive = PrimitiveType == D3DPT_POINTLIST ? 1 : PrimitiveType == D3DPT_LINELIST ? 2 : 3;
  if (!d3d9sw::DrawInput::Describe(*this, perPrimitive, PrimitiveCount * perPrimitive, StartIndex, true,
                                   BaseVertexIndex, *FDrawCall))
    return D3DERR_INVALIDCALL;
  FPipeline->Draw(*FDrawCall);
  MarkTargetChanged();
  return D3D_OK;
}

}  // namespace nuvek
