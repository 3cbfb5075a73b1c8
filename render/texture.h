#pragma once

// Textures hold pixels on a device. Lockable textures can be filled from and read into
// system-memory surfaces; drawable textures can be rendered into. Backends derive from the
// lockable and drawable classes and implement the Do* slots.
//
// C++ runs a base destructor after the derived parts are gone: a backend whose DoFinalize
// frees resources calls Finalize() in its own destructor (the base destructor finalizes
// only its own state).

#include <cstdint>
#include <memory>

#include "render/geometry.h"
#include "render/pixel_format.h"
#include "render/pixel_surface.h"

namespace nuvek {

class TCustomDevice;

enum class TTextureState { NotInitialized, Initialized, Lost, NotRecovered };

class TCustomBaseTexture {
 public:
  // Stores the device (not owned). With AutoSubscribe and a device, subscribes to the
  // device's restore and release notifiers; a failed restore is logged.
  TCustomBaseTexture(TCustomDevice* ADevice, bool AutoSubscribe);
  virtual ~TCustomBaseTexture();
  TCustomBaseTexture(const TCustomBaseTexture&) = delete;
  TCustomBaseTexture& operator=(const TCustomBaseTexture&) = delete;

  // False unless NotInitialized; otherwise DoInitialize's result, Initialized on success.
  bool Initialize();
  // Unless NotInitialized: DoFinalize, then NotInitialized.
  void Finalize();

  // Copies SourceRect (empty = whole source) of Source to DestPos, clipped against both
  // textures. Both must be Initialized.
  bool CopyRect(const TPoint2i& DestPos, TCustomBaseTexture* Source, const TIntRect& SourceRect);
  bool CopyFrom(TCustomBaseTexture* Source);

  // Makes the texture the shader input of Channel.
  virtual bool Bind(int Channel);
  virtual bool Clear();
  // Called from the device's notifiers: recreate / drop device resources.
  virtual bool DeviceRestore();
  virtual void DeviceRelease();

  TCustomDevice* Device() const { return FDevice; }
  TTextureState State() const { return FState; }

  // The setters take effect only while NotInitialized; later assignments are ignored.
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  TPoint2i Size() const { return Point2i(FWidth, FHeight); }
  void SetSize(const TPoint2i& Value);
  bool MipMapping() const { return FMipMapping; }
  void SetMipMapping(bool Value);
  // The texels hold premultiplied alpha; the canvas picks its blending from it.
  bool PremultipliedAlpha() const { return FPremultipliedAlpha; }
  void SetPremultipliedAlpha(bool Value);

 protected:
  virtual bool DoInitialize();
  virtual void DoFinalize();
  // Called by CopyRect with an already clipped, non-empty rectangle.
  virtual bool DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect,
                          const TPoint2i& DestPos);

  // Backends record lost / recovered states in DeviceRelease and DeviceRestore.
  void SetState(TTextureState Value) { FState = Value; }

 private:
  bool Settable() const { return FState == TTextureState::NotInitialized; }

  TCustomDevice* FDevice = nullptr;
  std::uint32_t DeviceRestoreHandle = 0;
  std::uint32_t DeviceReleaseHandle = 0;
  TTextureState FState = TTextureState::NotInitialized;
  TPixelFormat FPixelFormat = TPixelFormat::Unknown;
  int FWidth = 0;
  int FHeight = 0;
  bool FMipMapping = false;
  bool FPremultipliedAlpha = false;
};

// One locked rectangle of texture memory.
struct TLockedPixels {
  void* Bits = nullptr;  // first locked pixel
  int Pitch = 0;         // bytes per row
  int BytesPerPixel = 0;
  TPixelFormat PixelFormat = TPixelFormat::Unknown;
  TIntRect LockedRect = ZeroIntRect;  // in texture pixels

  void Reset() { *this = TLockedPixels{}; }
  // Address of row Y of the locked rectangle; no bounds check.
  std::uint8_t* Scanline(int Y) const { return static_cast<std::uint8_t*>(Bits) + std::ptrdiff_t(Y) * Pitch; }
};

class TCustomLockableTexture : public TCustomBaseTexture {
 public:
  // Presents locked texture memory as a surface. It cannot be resized; destroying it
  // unlocks the texture. When the texture is unlocked or destroyed first, the wrapper is
  // detached and becomes an empty surface.
  class TLockedPixelsSurfaceWrapper : public TPixelSurface {
   public:
    TLockedPixelsSurfaceWrapper(TCustomLockableTexture* ALockedTexture,
                                const TLockedPixels& ALockedPixels);
    ~TLockedPixelsSurfaceWrapper() override;

    const TLockedPixels& LockedPixels() const { return FLockedPixels; }
    TCustomLockableTexture* LockedTexture() const { return FLockedTexture; }

    void ReleaseBuffer() override;
    bool ReallocateBuffer(int NewWidth, int NewHeight, TPixelFormat NewPixelFormat) override;
    TPixelFormat ApproximatePixelFormat(TPixelFormat NewPixelFormat) override;

   private:
    friend class TCustomLockableTexture;
    void Detach();

    TLockedPixels FLockedPixels;
    TCustomLockableTexture* FLockedTexture = nullptr;
  };

  using TCustomBaseTexture::TCustomBaseTexture;
  ~TCustomLockableTexture() override;

  // Rect must lie inside the texture; an empty Rect means the whole texture. Fails (and
  // resets LockedPixels) when already locked.
  bool Lock(const TIntRect& Rect, TLockedPixels& LockedPixels);
  bool Lock(TLockedPixels& LockedPixels);
  // The same, handing out the locked memory as a surface that unlocks when destroyed.
  bool Lock(const TIntRect& Rect, std::unique_ptr<TPixelSurface>& Surface);
  bool Lock(std::unique_ptr<TPixelSurface>& Surface);
  // False when not locked; otherwise DoUnlock's result. The texture is unlocked in any case.
  bool Unlock();
  bool Locked() const { return FLocked; }

  // Surface copies; all need an Initialized texture and clip against both parties, so
  // memory outside either is never touched. An empty SourceRect means the whole source.
  bool CopyFromSurfaceRect(const TPoint2i& DestPos, TPixelSurface* Source, const TIntRect& SourceRect);
  // Succeeds only when Source has the texture's size.
  bool CopyFromSurface(TPixelSurface* Source);
  bool CopyToSurfaceRect(const TPoint2i& DestPos, TPixelSurface* Dest, const TIntRect& SourceRect);
  // Resizes Dest to the texture's size.
  bool CopyToSurface(TPixelSurface* Dest);

  // Fills the whole texture with zero bytes.
  bool Clear() override;

  int BytesPerPixel() const { return FBytesPerPixel; }
  // The texture will be rewritten often; settable only while NotInitialized.
  bool DynamicTexture() const { return FDynamicTexture; }
  void SetDynamicTexture(bool Value);

 protected:
  // DoLock fills LockedPixels for an in-bounds, non-empty Rect (Lock has already turned an
  // empty rectangle into the whole texture); DoUnlock uploads what was written.
  virtual bool DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) = 0;
  virtual bool DoUnlock() = 0;
  bool DoCopyRect(TCustomBaseTexture* Source, const TIntRect& SourceRect,
                  const TPoint2i& DestPos) override;

  // For backends that keep a system-memory copy of the texture: points LockedPixels at
  // Rect of Surface (empty Rect = the whole texture). Fails with a missing or empty
  // surface, or a rectangle outside it.
  bool LockSurfacePixels(TPixelSurface* Surface, const TIntRect& Rect, TLockedPixels& LockedPixels);

  void SetBytesPerPixel(int Value) { FBytesPerPixel = Value; }

 private:
  // The whole texture for an empty rectangle, else Rect itself.
  TIntRect EffectiveRect(const TIntRect& Rect) const;

  TLockedPixelsSurfaceWrapper* FLockSurface = nullptr;  // owned by whoever holds the surface
  bool FLocked = false;
  int FBytesPerPixel = 0;
  bool FDynamicTexture = false;
};

class TCustomDrawableTexture : public TCustomBaseTexture {
 public:
  using TCustomBaseTexture::TCustomBaseTexture;

  // Settable only while NotInitialized.
  TDepthStencil DepthStencil() const { return FDepthStencil; }
  void SetDepthStencil(TDepthStencil Value);
  int Multisamples() const { return FMultisamples; }
  void SetMultisamples(int Value);

  // Make the texture the render target / restore the previous one.
  virtual bool BeginDraw() = 0;
  virtual void EndDraw() = 0;

 private:
  TDepthStencil FDepthStencil = TDepthStencil::None;
  int FMultisamples = 0;
};

}  // namespace nuvek
