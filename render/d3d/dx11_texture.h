#pragma once

// Direct3D 11 textures. The lockable texture keeps its pixels in a system-memory surface
// with its mip levels and uploads them on unlock: a dynamic texture is mapped and
// overwritten in place, a static one is recreated with the levels as initial data. The
// drawable texture is a render target the canvas can draw into and then sample.

#include <memory>

#include "platform/d3d11/d3d11.h"
#include "render/pixel_surface.h"
#include "render/texture.h"

namespace nuvek {

class TDX11DeviceContext;

class TDX11LockableTexture : public TCustomLockableTexture {
 public:
  TDX11LockableTexture(TCustomDevice* ADevice, bool AutoSubscribe);
  ~TDX11LockableTexture() override;

  // False without a resource view (a static texture has none before its first upload).
  bool Bind(int Channel) override;
  bool DeviceRestore() override;
  void DeviceRelease() override;

  TDX11DeviceContext* Context() const { return FContext; }
  TPixelMipMapSurface* Surface() const { return FSurface.get(); }
  ID3D11Texture2D* Texture() const { return FTexture.Get(); }
  ID3D11ShaderResourceView* ResourceView() const { return FResourceView.Get(); }

 protected:
  bool DoInitialize() override;
  void DoFinalize() override;
  bool DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) override;
  bool DoUnlock() override;
  // Reads a Direct3D 11 drawable texture back through a staging copy; other sources take
  // the generic surface copy.
  bool DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect, const TPoint2i& DestPos) override;

 private:
  bool CreateDynamicTexture();
  // Sends the system copy to the device (in place when dynamic, as a new texture when static).
  bool Upload();
  bool UploadDynamic();
  bool UploadStatic();
  void ReleaseTexture();

  TDX11DeviceContext* FContext = nullptr;
  std::unique_ptr<TPixelMipMapSurface> FSurface;
  ComPtr<ID3D11Texture2D> FTexture;
  ComPtr<ID3D11ShaderResourceView> FResourceView;
};

class TDX11DrawableTexture : public TCustomDrawableTexture {
 public:
  TDX11DrawableTexture(TCustomDevice* ADevice, bool AutoSubscribe);
  ~TDX11DrawableTexture() override;

  bool Bind(int Channel) override;
  // Clears colour to transparent black and depth (and stencil) to 1.0 (and 0).
  bool Clear() override;
  bool DeviceRestore() override;
  void DeviceRelease() override;

  // Binds the texture as the render target with a viewport over all of it; EndDraw brings
  // back the render target and viewport bound before.
  bool BeginDraw() override;
  void EndDraw() override;

  TDX11DeviceContext* Context() const { return FContext; }
  ID3D11Texture2D* Texture() const { return FTexture.Get(); }
  ID3D11ShaderResourceView* ResourceView() const { return FResourceView.Get(); }
  ID3D11RenderTargetView* RenderTargetView() const { return FRenderTargetView.Get(); }
  ID3D11Texture2D* DepthStencilTex() const { return FDepthStencilTex.Get(); }
  ID3D11DepthStencilView* DepthStencilView() const { return FDepthStencilView.Get(); }

 protected:
  bool DoInitialize() override;
  void DoFinalize() override;
  // Copies on the device from another Direct3D 11 texture of the same device and format.
  bool DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect, const TPoint2i& DestPos) override;

 private:
  bool CreateResources();
  void ReleaseResources();

  TDX11DeviceContext* FContext = nullptr;
  ComPtr<ID3D11Texture2D> FTexture;
  ComPtr<ID3D11ShaderResourceView> FResourceView;
  ComPtr<ID3D11RenderTargetView> FRenderTargetView;
  ComPtr<ID3D11Texture2D> FDepthStencilTex;
  ComPtr<ID3D11DepthStencilView> FDepthStencilView;
  ComPtr<ID3D11RenderTargetView> FSavedTargetView;
  ComPtr<ID3D11DepthStencilView> FSavedStencilView;
  D3D11_VIEWPORT FSavedViewport;
  bool FViewportSaved = false;
  bool FDrawing = false;
};

}  // namespace nuvek
