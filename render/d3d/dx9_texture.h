#pragma once

// Direct3D 9 textures. The lockable texture draws from a video texture: in Vista mode it
// is written through a system-memory copy and sent with the device's texture update, in
// Legacy mode it is locked directly (managed, or DEFAULT-pool when dynamic, then lost with
// the device). The system texture lives in system memory only and cannot be drawn from.
// The drawable texture is a render target the canvas can draw into and then sample.

#include "platform/d3d9/d3d9.h"
#include "render/d3d/dx9_context.h"
#include "render/texture.h"

namespace nuvek {

class TDX9LockableTexture : public TCustomLockableTexture {
 public:
  TDX9LockableTexture(TCustomDevice* ADevice, bool AutoSubscribe);
  ~TDX9LockableTexture() override;

  bool Bind(int Channel) override;
  // Legacy mode, DEFAULT pool only: the video texture goes with the device and comes back
  // empty (its content is not sent again).
  bool DeviceRestore() override;
  void DeviceRelease() override;

  TDX9DeviceContext* Context() const { return FContext; }
  IDirect3DTexture9* SysTexture() const { return FSysTexture.Get(); }
  IDirect3DTexture9* VidTexture() const { return FVidTexture.Get(); }
  ComPtr<IDirect3DSurface9> SysSurface() const;
  ComPtr<IDirect3DSurface9> VidSurface() const;

 protected:
  bool DoInitialize() override;
  void DoFinalize() override;
  // A dynamic texture can only be locked whole.
  bool DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) override;
  bool DoUnlock() override;
  // Reads a Direct3D 9 drawable texture back through system memory; other sources take
  // the generic copy.
  bool DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect, const TPoint2i& DestPos) override;

 private:
  bool CreateVidTexture();

  TDX9DeviceContext* FContext = nullptr;
  ComPtr<IDirect3DTexture9> FSysTexture;
  ComPtr<IDirect3DTexture9> FVidTexture;
  DWORD FSysUsage = 0;
  DWORD FVidUsage = 0;
  D3DPOOL FVidPool = D3DPOOL_MANAGED;
};

class TDX9SystemTexture : public TCustomLockableTexture {
 public:
  TDX9SystemTexture(TCustomDevice* ADevice, bool AutoSubscribe);
  ~TDX9SystemTexture() override;

  bool Bind(int Channel) override;  // always false

  TDX9DeviceContext* Context() const { return FContext; }
  IDirect3DTexture9* Texture() const { return FTexture.Get(); }
  ComPtr<IDirect3DSurface9> Surface() const;

 protected:
  bool DoInitialize() override;
  void DoFinalize() override;
  bool DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) override;
  bool DoUnlock() override;

 private:
  TDX9DeviceContext* FContext = nullptr;
  ComPtr<IDirect3DTexture9> FTexture;
};

class TDX9DrawableTexture : public TCustomDrawableTexture {
 public:
  TDX9DrawableTexture(TCustomDevice* ADevice, bool AutoSubscribe);
  ~TDX9DrawableTexture() override;

  bool Bind(int Channel) override;
  // Colour to transparent black, depth to 1.0 and (with Full) stencil to 0.
  bool Clear() override;
  // Legacy mode: everything goes with the device and is made again; Vista keeps it.
  bool DeviceRestore() override;
  void DeviceRelease() override;

  // Binds level 0 and the depth buffer with a viewport over the texture; EndDraw brings
  // back the surfaces and the viewport bound before.
  bool BeginDraw() override;
  void EndDraw() override;

  TDX9DeviceContext* Context() const { return FContext; }
  IDirect3DTexture9* Texture() const { return FTexture.Get(); }
  IDirect3DSurface9* DepthBuffer() const { return FDepthBuffer.Get(); }
  std::uint32_t DepthStencilFormat() const { return FDepthStencilFormat; }

 protected:
  bool DoInitialize() override;
  void DoFinalize() override;
  // Copies on the device from a video-memory Direct3D 9 texture of the same device and format.
  bool DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect, const TPoint2i& DestPos) override;

 private:
  bool CreateResources();
  void ReleaseResources();

  TDX9DeviceContext* FContext = nullptr;
  ComPtr<IDirect3DTexture9> FTexture;
  ComPtr<IDirect3DSurface9> FDepthBuffer;
  std::uint32_t FDepthStencilFormat = 0;
  ComPtr<IDirect3DSurface9> FSavedBackBuffer;
  ComPtr<IDirect3DSurface9> FSavedDepthBuffer;
  D3DVIEWPORT9 FSavedViewport;
  bool FDrawing = false;
};

}  // namespace nuvek
