#include "render/texture.h"

#include <cstring>

#include "render/device.h"

namespace nuvek {

// ---------------------------------------------------------------------------------------
// TCustomBaseTexture
// ---------------------------------------------------------------------------------------

TCustomBaseTexture::TCustomBaseTexture(TCustomDevice* ADevice, bool AutoSubscribe) : FDevice(ADevice) {
  if (!AutoSubscribe) return;
  SubscribeToDevice(
      FDevice, [this] { return DeviceRestore(); }, [this] { DeviceRelease(); },
      "Cannot restore texture to working status on device recovery.", DeviceRestoreHandle, DeviceReleaseHandle);
}

TCustomBaseTexture::~TCustomBaseTexture() {
  Finalize();
  UnsubscribeFromDevice(FDevice, DeviceRestoreHandle, DeviceReleaseHandle);
}

bool TCustomBaseTexture::Initialize() {
  if (FState != TTextureState::NotInitialized) return false;
  const bool Result = DoInitialize();
  if (Result) FState = TTextureState::Initialized;
  return Result;
}

void TCustomBaseTexture::Finalize() {
  if (FState == TTextureState::NotInitialized) return;
  DoFinalize();
  FState = TTextureState::NotInitialized;
}

bool TCustomBaseTexture::CopyRect(const TPoint2i& DestPos, TCustomBaseTexture* Source, const TIntRect& SourceRect) {
  if (!Source || FState != TTextureState::Initialized || Source->State() != TTextureState::Initialized)
    return false;
  TIntRect Rect = SourceRect.Empty() ? IntRect(ZeroPoint2i, Source->Size()) : SourceRect;
  TPoint2i Pos = DestPos;
  if (!TIntRect::ClipCoords(Source->Size(), Size(), Rect, Pos)) return false;
  return DoCopyRect(Source, Rect, Pos);
}

bool TCustomBaseTexture::CopyFrom(TCustomBaseTexture* Source) { return CopyRect(ZeroPoint2i, Source, ZeroIntRect); }

bool TCustomBaseTexture::Bind(int) { return false; }
bool TCustomBaseTexture::Clear() { return false; }
bool TCustomBaseTexture::DeviceRestore() { return true; }
void TCustomBaseTexture::DeviceRelease() {}
bool TCustomBaseTexture::DoInitialize() { return true; }
void TCustomBaseTexture::DoFinalize() {}
bool TCustomBaseTexture::DoCopyRect(TCustomBaseTexture*, const TIntRect&, const TPoint2i&) { return false; }

void TCustomBaseTexture::SetPixelFormat(TPixelFormat Value) {
  if (Settable()) FPixelFormat = Value;
}
void TCustomBaseTexture::SetWidth(int Value) {
  if (Settable()) FWidth = Value;
}
void TCustomBaseTexture::SetHeight(int Value) {
  if (Settable()) FHeight = Value;
}
void TCustomBaseTexture::SetSize(const TPoint2i& Value) {
  SetWidth(Value.X);
  SetHeight(Value.Y);
}
void TCustomBaseTexture::SetMipMapping(bool Value) {
  if (Settable()) FMipMapping = Value;
}
void TCustomBaseTexture::SetPremultipliedAlpha(bool Value) {
  if (Settable()) FPremultipliedAlpha = Value;
}

// ---------------------------------------------------------------------------------------
// TLockedPixelsSurfaceWrapper
// ---------------------------------------------------------------------------------------

TCustomLockableTexture::TLockedPixelsSurfaceWrapper::TLockedPixelsSurfaceWrapper(
    TCustomLockableTexture* ALockedTexture, const TLockedPixels& ALockedPixels)
    : FLockedPixels(ALockedPixels), FLockedTexture(ALockedTexture) {
  ReleaseBuffer();
}

TCustomLockableTexture::TLockedPixelsSurfaceWrapper::~TLockedPixelsSurfaceWrapper() {
  if (TCustomLockableTexture* Texture = FLockedTexture) {
    Detach();
    Texture->FLockSurface = nullptr;
    Texture->Unlock();
  }
  Detach();
}

void TCustomLockableTexture::TLockedPixelsSurfaceWrapper::Detach() {
  FLockedTexture = nullptr;
  FLockedPixels.Reset();
  ReleaseBuffer();
}

void TCustomLockableTexture::TLockedPixelsSurfaceWrapper::ReleaseBuffer() {
  // Never frees: the memory belongs to the texture. A detached wrapper is an empty surface.
  const TLockedPixels& P = FLockedPixels;
  if (!P.Bits || P.Pitch <= 0 ||
      !AttachBuffer(P.Bits, static_cast<std::uint32_t>(P.Pitch), P.LockedRect.Width, P.LockedRect.Height,
                    P.PixelFormat))
    DetachBuffer();
}

bool TCustomLockableTexture::TLockedPixelsSurfaceWrapper::ReallocateBuffer(int NewWidth, int NewHeight,
                                                                            TPixelFormat NewPixelFormat) {
  return FLockedPixels.Bits && NewWidth == FLockedPixels.LockedRect.Width &&
         NewHeight == FLockedPixels.LockedRect.Height && NewPixelFormat == FLockedPixels.PixelFormat;
}

TPixelFormat TCustomLockableTexture::TLockedPixelsSurfaceWrapper::ApproximatePixelFormat(TPixelFormat) {
  return FLockedPixels.PixelFormat;
}

// ---------------------------------------------------------------------------------------
// TCustomLockableTexture
// ---------------------------------------------------------------------------------------

TCustomLockableTexture::~TCustomLockableTexture() {
  // A surface still held by someone must not point into freed texture memory.
  if (FLockSurface) FLockSurface->Detach();
  FLockSurface = nullptr;
}

TIntRect TCustomLockableTexture::EffectiveRect(const TIntRect& Rect) const {
  return Rect.Empty() ? IntRect(ZeroPoint2i, Size()) : Rect;
}

bool TCustomLockableTexture::Lock(const TIntRect& Rect, TLockedPixels& LockedPixels) {
  LockedPixels.Reset();
  if (FLocked || FLockSurface) return false;
  const TIntRect R = EffectiveRect(Rect);
  if (R.Left < 0 || R.Top < 0 || std::int64_t(R.Left) + R.Width > Width() ||
      std::int64_t(R.Top) + R.Height > Height() || R.Empty())
    return false;
  if (!DoLock(R, LockedPixels)) {
    LockedPixels.Reset();
    return false;
  }
  FLocked = true;
  return true;
}

bool TCustomLockableTexture::Lock(TLockedPixels& LockedPixels) { return Lock(ZeroIntRect, LockedPixels); }

bool TCustomLockableTexture::Lock(const TIntRect& Rect, std::unique_ptr<TPixelSurface>& Surface) {
  Surface.reset();
  TLockedPixels Pixels;
  if (!Lock(Rect, Pixels)) return false;
  auto Wrapper = std::make_unique<TLockedPixelsSurfaceWrapper>(this, Pixels);
  FLockSurface = Wrapper.get();
  Surface = std::move(Wrapper);
  return true;
}

bool TCustomLockableTexture::Lock(std::unique_ptr<TPixelSurface>& Surface) { return Lock(ZeroIntRect, Surface); }

bool TCustomLockableTexture::Unlock() {
  if (!FLocked) return false;
  if (FLockSurface) {
    // The holder keeps an empty surface; destroying it later does nothing.
    FLockSurface->Detach();
    FLockSurface = nullptr;
  }
  const bool Result = DoUnlock();
  FLocked = false;
  return Result;
}

bool TCustomLockableTexture::CopyFromSurfaceRect(const TPoint2i& DestPos, TPixelSurface* Source,
                                                 const TIntRect& SourceRect) {
  if (!Source || State() != TTextureState::Initialized) return false;
  TIntRect Rect = SourceRect.Empty() ? IntRect(ZeroPoint2i, Source->Size()) : SourceRect;
  TPoint2i Pos = DestPos;
  if (!TIntRect::ClipCoords(Source->Size(), Size(), Rect, Pos)) return false;
  std::unique_ptr<TPixelSurface> Surface;
  if (!Lock(IntRect(Pos, Rect.Size()), Surface)) return false;
  const bool Result = Surface->CopyRect(ZeroPoint2i, Source, Rect);
  Surface.reset();
  return Result;
}

bool TCustomLockableTexture::CopyFromSurface(TPixelSurface* Source) {
  if (!Source || State() != TTextureState::Initialized) return false;
  std::unique_ptr<TPixelSurface> Surface;
  if (!Lock(Surface)) return false;
  return Surface->CopyFrom(Source);
}

bool TCustomLockableTexture::CopyToSurfaceRect(const TPoint2i& DestPos, TPixelSurface* Dest,
                                               const TIntRect& SourceRect) {
  if (!Dest || State() != TTextureState::Initialized) return false;
  TIntRect Rect = EffectiveRect(SourceRect);
  TPoint2i Pos = DestPos;
  if (!TIntRect::ClipCoords(Size(), Dest->Size(), Rect, Pos)) return false;
  std::unique_ptr<TPixelSurface> Surface;
  if (!Lock(Rect, Surface)) return false;
  return Dest->CopyRect(Pos, Surface.get(), ZeroIntRect);
}

bool TCustomLockableTexture::CopyToSurface(TPixelSurface* Dest) {
  if (!Dest || State() != TTextureState::Initialized) return false;
  std::unique_ptr<TPixelSurface> Surface;
  if (!Lock(Surface)) return false;
  return Dest->CopyFrom(Surface.get());
}

bool TCustomLockableTexture::DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect,
                                        const TPoint2i& DestPos) {
  auto* LockableSource = dynamic_cast<TCustomLockableTexture*>(Source);
  if (!LockableSource) return TCustomBaseTexture::DoCopyRect(Source, SourceRect, DestPos);
  std::unique_ptr<TPixelSurface> SourceSurface, DestSurface;
  if (!LockableSource->Lock(SourceSurface)) return false;
  if (!Lock(DestSurface)) return false;
  return DestSurface->CopyRect(DestPos, SourceSurface.get(), SourceRect);
}

bool TCustomLockableTexture::Clear() {
  TLockedPixels Pixels;
  if (!Lock(Pixels)) return false;
  const std::size_t RowBytes = std::size_t(Pixels.LockedRect.Width) * Pixels.BytesPerPixel;
  for (int Y = 0; Y < Pixels.LockedRect.Height; ++Y) std::memset(Pixels.Scanline(Y), 0, RowBytes);
  Unlock();
  return true;
}

bool TCustomLockableTexture::LockSurfacePixels(TPixelSurface* Surface, const TIntRect& Rect,
                                               TLockedPixels& LockedPixels) {
  LockedPixels.Reset();
  if (!Surface || Surface->IsEmpty()) return false;
  const TIntRect R = (Rect.Empty() || Rect == IntRect(ZeroPoint2i, Size())) ? IntRect(ZeroPoint2i, Size()) : Rect;
  // The rectangle must lie in the surface and a texel must be a surface pixel, or writes
  // through the locked pixels would run past the surface's memory.
  if (R.Empty() || R.Left < 0 || R.Top < 0 || std::int64_t(R.Left) + R.Width > Surface->Width() ||
      std::int64_t(R.Top) + R.Height > Surface->Height())
    return false;
  const int Bpp = FBytesPerPixel > 0 ? FBytesPerPixel : int(Surface->BytesPerPixel());
  if (Bpp != int(Surface->BytesPerPixel())) return false;
  LockedPixels.Bits = Surface->GetPixelPtr(R.Left, R.Top);
  LockedPixels.Pitch = int(Surface->Pitch());
  LockedPixels.BytesPerPixel = Bpp;
  LockedPixels.PixelFormat = PixelFormat();
  LockedPixels.LockedRect = R;
  return LockedPixels.Bits != nullptr;
}

void TCustomLockableTexture::SetDynamicTexture(bool Value) {
  if (State() == TTextureState::NotInitialized) FDynamicTexture = Value;
}

// ---------------------------------------------------------------------------------------
// TCustomDrawableTexture
// ---------------------------------------------------------------------------------------

void TCustomDrawableTexture::SetDepthStencil(TDepthStencil Value) {
  if (State() == TTextureState::NotInitialized) FDepthStencil = Value;
}

void TCustomDrawableTexture::SetMultisamples(int Value) {
  if (State() == TTextureState::NotInitialized) FMultisamples = Value;
}

}  // namespace nuvek
