#include <algorithm>
#include <cstring>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/formats.h"
#include "platform/raster/format_info.h"

namespace nuvek {

IDirect3DResource9::IDirect3DResource9(IDirect3DDevice9* device, D3DPOOL pool) : FDevice(device), FPool(pool) {
  if (FPool == D3DPOOL_DEFAULT) ++FDevice->FDefaultResources;
}

IDirect3DResource9::~IDirect3DResource9() {
  if (FPool == D3DPOOL_DEFAULT) --FDevice->FDefaultResources;
}

// ---------------------------------------------------------------------------------------
// Buffers

template <class TDesc>
HRESULT IDirect3DBuffer9<TDesc>::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) {
  if (!ppbData || !FMemory.Data() || OffsetToLock > FDesc.Size ||
      (SizeToLock > 0 && SizeToLock > FDesc.Size - OffsetToLock))
    return D3DERR_INVALIDCALL;
  if ((Flags & D3DLOCK_DISCARD) && (FDesc.Usage & D3DUSAGE_DYNAMIC)) {
    // Past the memory renaming may take, the queued draws finish first.
    if (!FMemory.Discard()) {
      FDevice->Flush();
      FMemory.Restart();
    }
  } else if (!(Flags & (D3DLOCK_NOOVERWRITE | D3DLOCK_READONLY)) && FMemory.Held()) {
    FDevice->Flush();
  }
  *ppbData = FMemory.Data() + OffsetToLock;
  return D3D_OK;
}

template class IDirect3DBuffer9<D3DVERTEXBUFFER_DESC>;
template class IDirect3DBuffer9<D3DINDEXBUFFER_DESC>;

// ---------------------------------------------------------------------------------------
// Surfaces

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* pDesc) const {
  if (!pDesc) return D3DERR_INVALIDCALL;
  *pDesc = FDesc;
  return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
  if (FContainer) return FContainer->LockRect(FLevel, pLockedRect, pRect, Flags);
  if (!pLockedRect || !FBits) return D3DERR_INVALIDCALL;
  const UINT bytes = d3d9sw::FormatBytes(FDesc.Format);
  std::size_t offset = 0;
  if (pRect) {
    if (pRect->left < 0 || pRect->top < 0 || pRect->right > LONG(FDesc.Width) || pRect->bottom > LONG(FDesc.Height) ||
        pRect->left >= pRect->right || pRect->top >= pRect->bottom)
      return D3DERR_INVALIDCALL;
    offset = std::size_t(pRect->top) * FPitch + std::size_t(pRect->left) * bytes;
  }
  pLockedRect->pBits = FBits + offset;
  pLockedRect->Pitch = INT(FPitch);
  return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect() { return FContainer ? FContainer->UnlockRect(FLevel) : D3D_OK; }

// ---------------------------------------------------------------------------------------
// Textures

DWORD IDirect3DTexture9::GetLevelCount() const {
  return (FDesc.Usage & D3DUSAGE_AUTOGENMIPMAP) ? 1 : DWORD(FLevels.size());
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) const {
  if (!pDesc || Level >= GetLevelCount()) return D3DERR_INVALIDCALL;
  *pDesc = FDesc;
  pDesc->Width = FLevels[Level].Width;
  pDesc->Height = FLevels[Level].Height;
  return D3D_OK;
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) {
  if (!ppSurfaceLevel || Level >= GetLevelCount()) return D3DERR_INVALIDCALL;
  auto* s = new IDirect3DSurface9();
  s->FContainer = this;
  s->FLevel = Level;
  GetLevelDesc(Level, &s->FDesc);
  s->FBits = FLevels[Level].Bits;
  s->FPitch = FLevels[Level].Pitch;
  *ppSurfaceLevel = s;
  return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
  if (!pLockedRect || Level >= GetLevelCount()) return D3DERR_INVALIDCALL;
  if (FPool == D3DPOOL_DEFAULT && FDevice->FLost) return D3DERR_DEVICELOST;
  // Only the processor-visible pools and dynamic textures can be locked.
  if (FPool == D3DPOOL_DEFAULT && !(FDesc.Usage & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
  if ((Flags & D3DLOCK_DISCARD) && !(FDesc.Usage & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
  const auto& l = FLevels[Level];
  std::size_t offset = 0;
  if (pRect) {
    if (pRect->left < 0 || pRect->top < 0 || pRect->right > LONG(l.Width) || pRect->bottom > LONG(l.Height) ||
        pRect->left >= pRect->right || pRect->top >= pRect->bottom)
      return D3DERR_INVALIDCALL;
    offset = std::size_t(pRect->top) * l.Pitch + std::size_t(pRect->left) * d3d9sw::FormatBytes(FDesc.Format);
  }
  // Queued draws may still read the texture.
  FDevice->Finish();
  pLockedRect->pBits = l.Bits + offset;
  pLockedRect->Pitch = INT(l.Pitch);
  ++FLocks;
  return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT Level) {
  if (Level >= GetLevelCount() || FLocks == 0) return D3DERR_INVALIDCALL;
  --FLocks;
  if (Level == 0) FMipsStale = (FDesc.Usage & D3DUSAGE_AUTOGENMIPMAP) != 0;
  return D3D_OK;
}

// Each level is the box average of the one above it (a lone row or column averages
// pairs), computed in floats through the format's own decode and encode.
void IDirect3DTexture9::GenerateMipSubLevels() {
  FMipsStale = false;
  const raster::Format format = d3d9sw::InfoOf(FDesc.Format).Stored;
  const UINT bytes = raster::FormatBytes(format);
  for (std::size_t i = 1; i < FLevels.size(); ++i) {
    const Level& src = FLevels[i - 1];
    const Level& dst = FLevels[i];
    for (UINT y = 0; y < dst.Height; ++y)
      for (UINT x = 0; x < dst.Width; ++x) {
        float sum[4] = {}, texel[4];
        const UINT x0 = std::min(2 * x, src.Width - 1), x1 = std::min(2 * x + 1, src.Width - 1);
        const UINT y0 = std::min(2 * y, src.Height - 1), y1 = std::min(2 * y + 1, src.Height - 1);
        for (const auto& [sx, sy] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
          raster::DecodeTexel(format, src.Bits + std::size_t(sy) * src.Pitch + std::size_t(sx) * bytes, texel);
          for (int c = 0; c < 4; ++c) sum[c] += texel[c];
        }
        for (float& c : sum) c *= 0.25f;
        raster::EncodeTexel(format, sum, dst.Bits + std::size_t(y) * dst.Pitch + std::size_t(x) * bytes);
      }
  }
}

}  // namespace nuvek
