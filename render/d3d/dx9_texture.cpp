#include "render/d3d/dx9_texture.h"

#include <cstring>

#include "render/device.h"
#include "render/pixel_surface.h"
#include "render/float_exceptions.h"

namespace nuvek {

namespace {

TDX9DeviceContext* DX9ContextOf(TCustomDevice* Device) {
  auto* context = Device ? dynamic_cast<TDX9DeviceContext*>(Device->Context()) : nullptr;
  return context && context->Direct3DDevice() ? context : nullptr;
}

ComPtr<IDirect3DSurface9> LevelZero(IDirect3DTexture9* Texture) {
  ComPtr<IDirect3DSurface9> surface;
  if (Texture) {
    TFloatExceptionMask mask;
    Texture->GetSurfaceLevel(0, surface.GetAddressOf());
  }
  return surface;
}

// Locks Rect of level 0 (the whole level with discard for dynamic textures) into LockedPixels.
bool LockLevelZero(IDirect3DTexture9* Texture, const TIntRect& Rect, bool Discard, TPixelFormat Format,
                   int BytesPerPixel, TLockedPixels& LockedPixels) {
  if (!Texture) return false;
  TFloatExceptionMask mask;
  const RECT r{Rect.Left, Rect.Top, Rect.Right(), Rect.Bottom()};
  D3DLOCKED_RECT locked;
  if (FAILED(Texture->LockRect(0, &locked, Discard ? nullptr : &r, Discard ? D3DLOCK_DISCARD : 0))) return false;
  LockedPixels.Bits = locked.pBits;
  LockedPixels.Pitch = locked.Pitch;
  LockedPixels.BytesPerPixel = BytesPerPixel;
  LockedPixels.PixelFormat = Format;
  LockedPixels.LockedRect = Rect;
  return true;
}

bool SetTexture(TDX9DeviceContext* Context, IDirect3DTexture9* Texture, int Channel) {
  if (!Context || !Context->Direct3DDevice() || !Texture || Channel < 0) return false;
  TFloatExceptionMask mask;
  return SUCCEEDED(Context->Direct3DDevice()->SetTexture(DWORD(Channel), Texture));
}

}  // namespace

// =======================================================================================
// TDX9LockableTexture

TDX9LockableTexture::TDX9LockableTexture(TCustomDevice* ADevice, bool AutoSubscribe)
    : TCustomLockableTexture(ADevice, AutoSubscribe) {}

TDX9LockableTexture::~TDX9LockableTexture() { Finalize(); }

ComPtr<IDirect3DSurface9> TDX9LockableTexture::SysSurface() const { return LevelZero(FSysTexture.Get()); }
ComPtr<IDirect3DSurface9> TDX9LockableTexture::VidSurface() const { return LevelZero(FVidTexture.Get()); }

bool TDX9LockableTexture::DoInitialize() {
  TDX9DeviceContext* context = DX9ContextOf(Device());
  if (!context) return false;
  const bool vista = context->Support() == TD3D9Support::Vista;
  FVidUsage = MipMapping() ? D3DUSAGE_AUTOGENMIPMAP : 0;
  FSysUsage = 0;
  if (vista) {
    FVidPool = D3DPOOL_DEFAULT;
    if (DynamicTexture()) {
      FVidUsage |= D3DUSAGE_DYNAMIC;
      FSysUsage |= D3DUSAGE_DYNAMIC;
    }
  } else {
    FVidPool = DynamicTexture() ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
    if (DynamicTexture()) FVidUsage |= D3DUSAGE_DYNAMIC;
  }
  TPixelFormat format = PixelFormat() == TPixelFormat::Unknown ? TPixelFormat::A8R8G8B8 : PixelFormat();
  {
    TFloatExceptionMask mask;
    format = vista ? context->FindTextureFormatEx(format, FSysUsage, FVidUsage)
                   : context->FindTextureFormat(format, FVidUsage);
  }
  if (format == TPixelFormat::Unknown) return false;
  SetPixelFormat(format);
  SetBytesPerPixel(PixelFormatBytes(format));
  FContext = context;
  bool ok = true;
  if (vista) {
    TFloatExceptionMask mask;
    ok = SUCCEEDED(context->Direct3DDevice()->CreateTexture(
        UINT(Width()), UINT(Height()), 1, FSysUsage, D3DFORMAT(TDX9DeviceContext::NativeToFormat(format)),
        D3DPOOL_SYSTEMMEM, FSysTexture.ReleaseAndGetAddressOf(), nullptr));
  }
  if (!ok || !CreateVidTexture()) {
    DoFinalize();
    return false;
  }
  return true;
}

bool TDX9LockableTexture::CreateVidTexture() {
  IDirect3DDevice9* device = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!device) return false;
  TFloatExceptionMask mask;
  // With mip mapping the device generates the full chain from level 0.
  const UINT levels = MipMapping() ? 0 : 1;
  return SUCCEEDED(device->CreateTexture(UINT(Width()), UINT(Height()), levels, FVidUsage,
                                         D3DFORMAT(TDX9DeviceContext::NativeToFormat(PixelFormat())), FVidPool,
                                         FVidTexture.ReleaseAndGetAddressOf(), nullptr));
}

void TDX9LockableTexture::DoFinalize() {
  TFloatExceptionMask mask;
  FVidTexture = nullptr;
  FSysTexture = nullptr;
  FContext = nullptr;
}

bool TDX9LockableTexture::DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) {
  const bool dynamic = DynamicTexture();
  if (dynamic && Rect != IntRect(ZeroPoint2i, Size())) return false;
  IDirect3DTexture9* texture = FContext && FContext->Support() == TD3D9Support::Vista ? FSysTexture.Get()
                                                                                      : FVidTexture.Get();
  return LockLevelZero(texture, Rect, dynamic, PixelFormat(), BytesPerPixel(), LockedPixels);
}

bool TDX9LockableTexture::DoUnlock() {
  if (!FContext) return false;
  TFloatExceptionMask mask;
  if (FContext->Support() != TD3D9Support::Vista) return FVidTexture && SUCCEEDED(FVidTexture->UnlockRect(0));
  if (!FSysTexture || FAILED(FSysTexture->UnlockRect(0)) || !FVidTexture) return false;
  return SUCCEEDED(FContext->Direct3DDevice()->UpdateTexture(FSysTexture.Get(), FVidTexture.Get()));
}

bool TDX9LockableTexture::DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect, const TPoint2i& DestPos) {
  auto* drawable = dynamic_cast<TDX9DrawableTexture*>(Source);
  if (!drawable) return TCustomLockableTexture::DoCopyRect(Source, SourceRect, DestPos);
  IDirect3DDevice9* device = FContext ? FContext->Direct3DDevice() : nullptr;
  const ComPtr<IDirect3DSurface9> target = LevelZero(drawable->Texture());
  if (!device || !target) return false;
  TPixelSurface rows;
  {
    TFloatExceptionMask mask;
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    ComPtr<IDirect3DTexture9> readBack;
    if (FAILED(device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM,
                                     readBack.GetAddressOf(), nullptr)))
      return false;
    const ComPtr<IDirect3DSurface9> copy = LevelZero(readBack.Get());
    D3DLOCKED_RECT locked;
    if (!copy || FAILED(device->GetRenderTargetData(target.Get(), copy.Get())) ||
        FAILED(readBack->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
      return false;
    // The read-back is in the source's format; the surface copy converts it to ours.
    const TPixelFormat sourceFormat = drawable->PixelFormat();
    bool ok = rows.SetSize(SourceRect.Width, SourceRect.Height, sourceFormat) && rows.PixelFormat() == sourceFormat;
    if (ok) {
      const std::size_t bytes = std::size_t(rows.BytesPerPixel());
      for (int y = 0; y < SourceRect.Height; ++y)
        std::memcpy(rows.GetScanline(y),
                    static_cast<const std::uint8_t*>(locked.pBits) + std::size_t(SourceRect.Top + y) * locked.Pitch +
                        std::size_t(SourceRect.Left) * bytes,
                    std::size_t(SourceRect.Width) * bytes);
    }
    readBack->UnlockRect(0);
    if (!ok) return false;
  }
  // Locked whole, as the generic copy does, so dynamic textures take it too.
  std::unique_ptr<TPixelSurface> dest;
  if (!Lock(dest)) return false;
  return dest->CopyRect(DestPos, &rows, ZeroIntRect);
}

bool TDX9LockableTexture::Bind(int Channel) { return SetTexture(FContext, FVidTexture.Get(), Channel); }

void TDX9LockableTexture::DeviceRelease() {
  if (!FContext || FContext->Support() != TD3D9Support::Legacy || FVidPool != D3DPOOL_DEFAULT) return;
  if (State() != TTextureState::Initialized) return;
  TFloatExceptionMask mask;
  FVidTexture = nullptr;
  SetState(TTextureState::Lost);
}

bool TDX9LockableTexture::DeviceRestore() {
  if (!FContext || FContext->Support() != TD3D9Support::Legacy || FVidPool != D3DPOOL_DEFAULT) return true;
  if (State() != TTextureState::Lost) return true;
  const bool ok = CreateVidTexture();
  SetState(ok ? TTextureState::Initialized : TTextureState::NotRecovered);
  return ok;
}

// =======================================================================================
// TDX9SystemTexture

TDX9SystemTexture::TDX9SystemTexture(TCustomDevice* ADevice, bool AutoSubscribe)
    : TCustomLockableTexture(ADevice, AutoSubscribe) {}

TDX9SystemTexture::~TDX9SystemTexture() { Finalize(); }

ComPtr<IDirect3DSurface9> TDX9SystemTexture::Surface() const { return LevelZero(FTexture.Get()); }

bool TDX9SystemTexture::DoInitialize() {
  TDX9DeviceContext* context = DX9ContextOf(Device());
  if (!context) return false;
  TPixelFormat format = PixelFormat() == TPixelFormat::Unknown ? TPixelFormat::A8R8G8B8 : PixelFormat();
  TFloatExceptionMask mask;
  format = context->FindTextureFormat(format, 0);
  if (format == TPixelFormat::Unknown) return false;
  SetPixelFormat(format);
  SetBytesPerPixel(PixelFormatBytes(format));
  if (FAILED(context->Direct3DDevice()->CreateTexture(UINT(Width()), UINT(Height()), 1, 0,
                                                      D3DFORMAT(TDX9DeviceContext::NativeToFormat(format)),
                                                      D3DPOOL_SYSTEMMEM, FTexture.ReleaseAndGetAddressOf(), nullptr)))
    return false;
  FContext = context;
  return true;
}

void TDX9SystemTexture::DoFinalize() {
  TFloatExceptionMask mask;
  FTexture = nullptr;
  FContext = nullptr;
}

bool TDX9SystemTexture::DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) {
  return LockLevelZero(FTexture.Get(), Rect, false, PixelFormat(), BytesPerPixel(), LockedPixels);
}

bool TDX9SystemTexture::DoUnlock() {
  TFloatExceptionMask mask;
  return FTexture && SUCCEEDED(FTexture->UnlockRect(0));
}

bool TDX9SystemTexture::Bind(int) { return false; }

// =======================================================================================
// TDX9DrawableTexture

TDX9DrawableTexture::TDX9DrawableTexture(TCustomDevice* ADevice, bool AutoSubscribe)
    : TCustomDrawableTexture(ADevice, AutoSubscribe) {}

TDX9DrawableTexture::~TDX9DrawableTexture() {
  if (FDrawing) EndDraw();
  Finalize();
}

bool TDX9DrawableTexture::DoInitialize() {
  TDX9DeviceContext* context = DX9ContextOf(Device());
  if (!context) return false;
  TPixelFormat format = PixelFormat() == TPixelFormat::Unknown ? TPixelFormat::A8R8G8B8 : PixelFormat();
  const DWORD usage = D3DUSAGE_RENDERTARGET | (MipMapping() ? D3DUSAGE_AUTOGENMIPMAP : 0);
  {
    TFloatExceptionMask mask;
    format = context->FindTextureFormat(format, usage);
    FDepthStencilFormat = context->FindDepthStencilFormat(DepthStencil());
  }
  if (format == TPixelFormat::Unknown) return false;
  if (DepthStencil() != TDepthStencil::None && FDepthStencilFormat == 0) return false;
  SetPixelFormat(format);
  FContext = context;
  if (!CreateResources()) {
    ReleaseResources();
    FContext = nullptr;
    return false;
  }
  return true;
}

void TDX9DrawableTexture::DoFinalize() {
  if (FDrawing) EndDraw();
  ReleaseResources();
  FContext = nullptr;
}

bool TDX9DrawableTexture::CreateResources() {
  IDirect3DDevice9* device = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!device || Width() < 1 || Height() < 1) return false;
  TFloatExceptionMask mask;
  const DWORD usage = D3DUSAGE_RENDERTARGET | (MipMapping() ? D3DUSAGE_AUTOGENMIPMAP : 0);
  if (FAILED(device->CreateTexture(UINT(Width()), UINT(Height()), MipMapping() ? 0 : 1, usage,
                                   D3DFORMAT(TDX9DeviceContext::NativeToFormat(PixelFormat())), D3DPOOL_DEFAULT,
                                   FTexture.ReleaseAndGetAddressOf(), nullptr)))
    return false;
  if (DepthStencil() == TDepthStencil::None) return true;
  return SUCCEEDED(device->CreateDepthStencilSurface(UINT(Width()), UINT(Height()), D3DFORMAT(FDepthStencilFormat),
                                                     D3DMULTISAMPLE_NONE, 0, 1, FDepthBuffer.ReleaseAndGetAddressOf(),
                                                     nullptr));
}

void TDX9DrawableTexture::ReleaseResources() {
  TFloatExceptionMask mask;
  FDepthBuffer = nullptr;
  FTexture = nullptr;
}

bool TDX9DrawableTexture::BeginDraw() {
  IDirect3DDevice9* device = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!device || !FTexture || FDrawing) return false;
  TFloatExceptionMask mask;
  const ComPtr<IDirect3DSurface9> surface = LevelZero(FTexture.Get());
  if (!surface) return false;
  device->GetRenderTarget(0, FSavedBackBuffer.ReleaseAndGetAddressOf());
  // A device without a depth surface answers "not found": that counts as none.
  if (FAILED(device->GetDepthStencilSurface(FSavedDepthBuffer.ReleaseAndGetAddressOf()))) FSavedDepthBuffer = nullptr;
  device->GetViewport(&FSavedViewport);
  if (FAILED(device->SetRenderTarget(0, surface.Get()))) {
    FSavedBackBuffer = nullptr;
    FSavedDepthBuffer = nullptr;
    return false;
  }
  device->SetDepthStencilSurface(FDepthBuffer.Get());
  const D3DVIEWPORT9 viewport{0, 0, DWORD(Width()), DWORD(Height()), 0.0f, 1.0f};
  device->SetViewport(&viewport);
  FDrawing = true;
  return true;
}

void TDX9DrawableTexture::EndDraw() {
  IDirect3DDevice9* device = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!FDrawing || !device) return;
  FDrawing = false;
  TFloatExceptionMask mask;
  if (FSavedBackBuffer) device->SetRenderTarget(0, FSavedBackBuffer.Get());
  device->SetDepthStencilSurface(FSavedDepthBuffer.Get());
  device->SetViewport(&FSavedViewport);
  FSavedBackBuffer = nullptr;
  FSavedDepthBuffer = nullptr;
}

bool TDX9DrawableTexture::DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect, const TPoint2i& DestPos) {
  IDirect3DTexture9* sourceTexture = nullptr;
  if (auto* lockable = dynamic_cast<TDX9LockableTexture*>(Source))
    sourceTexture = lockable->VidTexture();
  else if (auto* drawable = dynamic_cast<TDX9DrawableTexture*>(Source))
    sourceTexture = drawable->Texture();
  IDirect3DDevice9* device = FContext ? FContext->Direct3DDevice() : nullptr;
  // Only video-memory textures of the same device and format copy on the device.
  if (!sourceTexture || sourceTexture->Pool() != D3DPOOL_DEFAULT || !device || !FTexture ||
      Source->Device() != Device() || Source->PixelFormat() != PixelFormat())
    return TCustomDrawableTexture::DoCopyRect(Source, SourceRect, DestPos);
  TFloatExceptionMask mask;
  const ComPtr<IDirect3DSurface9> from = LevelZero(sourceTexture), to = LevelZero(FTexture.Get());
  const RECT source{SourceRect.Left, SourceRect.Top, SourceRect.Right(), SourceRect.Bottom()};
  const RECT dest{DestPos.X, DestPos.Y, DestPos.X + SourceRect.Width, DestPos.Y + SourceRect.Height};
  return from && to && SUCCEEDED(device->StretchRect(from.Get(), &source, to.Get(), &dest, D3DTEXF_POINT));
}

bool TDX9DrawableTexture::Bind(int Channel) { return SetTexture(FContext, FTexture.Get(), Channel); }

bool TDX9DrawableTexture::Clear() {
  IDirect3DDevice9* device = FContext ? FContext->Direct3DDevice() : nullptr;
  if (!device || !FTexture) return false;
  const bool wasDrawing = FDrawing;
  if (!wasDrawing && !BeginDraw()) return false;
  DWORD flags = D3DCLEAR_TARGET;
  if (FDepthBuffer) flags |= D3DCLEAR_ZBUFFER;
  if (FDepthBuffer && DepthStencil() == TDepthStencil::Full) flags |= D3DCLEAR_STENCIL;
  bool ok;
  {
    TFloatExceptionMask mask;
    ok = SUCCEEDED(device->Clear(0, nullptr, flags, 0, 1.0f, 0));
  }
  if (!wasDrawing) EndDraw();
  return ok;
}

void TDX9DrawableTexture::DeviceRelease() {
  if (!FContext || FContext->Support() != TD3D9Support::Legacy || State() != TTextureState::Initialized) return;
  if (FDrawing) EndDraw();
  ReleaseResources();
  SetState(TTextureState::Lost);
}

bool TDX9DrawableTexture::DeviceRestore() {
  if (!FContext || FContext->Support() != TD3D9Support::Legacy || State() != TTextureState::Lost) return true;
  const bool ok = CreateResources();
  if (!ok) ReleaseResources();
  SetState(ok ? TTextureState::Initialized : TTextureState::NotRecovered);
  return ok;
}

}  // namespace nuvek
