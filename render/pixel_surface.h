#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/color.h"
#include "render/geometry.h"
#include "render/pixel_format.h"

namespace nuvek {

class TPixelSurfaces;

// Abstract pixel access.
class TConceptualPixelSurface {
 public:
  virtual ~TConceptualPixelSurface() = default;

  virtual TIntColor GetPixel(int X, int Y) const = 0;
  virtual void SetPixel(int X, int Y, TIntColor Color) = 0;
  // Callers guarantee that (X, Y) lies inside the surface.
  virtual TIntColor GetPixelUnsafe(int X, int Y) const = 0;
  virtual void SetPixelUnsafe(int X, int Y, TIntColor Color) = 0;
  // Blends Color over the pixel by Color's alpha.
  virtual void DrawPixel(int X, int Y, TIntColor Color) = 0;

  void DrawPixel(const TPoint2i& Position, TIntColor Color) { DrawPixel(Position.X, Position.Y, Color); }
  void DrawPixelUnsafe(int X, int Y, TIntColor Color) {
    SetPixelUnsafe(X, Y, BlendColors(GetPixelUnsafe(X, Y), Color, static_cast<int>(ColorAlpha(Color))));
  }
  void DrawPixelUnsafe(const TPoint2i& Position, TIntColor Color) { DrawPixelUnsafe(Position.X, Position.Y, Color); }
};

// A system-memory image. Rows are Pitch bytes apart (width * bytes per pixel for memory the
// surface allocates itself; a subclass may present foreign memory with a larger pitch).
// No operation reads or writes outside Width x Height pixels, whatever it is given, and
// failures return false without throwing.
class TPixelSurface : public TConceptualPixelSurface {
 public:
  TPixelSurface() = default;
  explicit TPixelSurface(std::string AName) : FName(std::move(AName)) {}
  ~TPixelSurface() override;
  TPixelSurface(const TPixelSurface&) = delete;
  TPixelSurface& operator=(const TPixelSurface&) = delete;

  using TConceptualPixelSurface::DrawPixel;

  // Outside the surface GetPixel returns opaque black and SetPixel / DrawPixel do nothing.
  TIntColor GetPixel(int X, int Y) const override;
  void SetPixel(int X, int Y, TIntColor Color) override;
  TIntColor GetPixelUnsafe(int X, int Y) const override;
  void SetPixelUnsafe(int X, int Y, TIntColor Color) override;
  void DrawPixel(int X, int Y, TIntColor Color) override;

  // Frees the memory and zeroes size, format, bytes per pixel, pitch and buffer size.
  virtual void ReleaseBuffer();
  // Stores size and format and resizes the memory (content undefined afterwards). False,
  // leaving the surface as it was, for sizes below 1, formats without whole bytes, byte
  // counts beyond 32 bits, or when memory runs out.
  virtual bool ReallocateBuffer(int NewWidth, int NewHeight, TPixelFormat NewPixelFormat);
  // A new empty surface of the same class.
  virtual std::unique_ptr<TPixelSurface> CreateNew() const;
  // The format the surface really uses when asked for NewPixelFormat.
  virtual TPixelFormat ApproximatePixelFormat(TPixelFormat NewPixelFormat);
  // Converts every pixel to the new format. False for an empty surface or Unknown.
  virtual bool ConvertPixelFormat(TPixelFormat NewPixelFormat);

  const std::string& Name() const { return FName; }
  bool PremultipliedAlpha() const { return FPremultipliedAlpha; }
  void SetPremultipliedAlpha(bool Value) { FPremultipliedAlpha = Value; }
  std::uint8_t* Bits() const { return FBits; }
  std::uint32_t Pitch() const { return FPitch; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TPoint2i Size() const { return {FWidth, FHeight}; }
  std::uint32_t BufferSize() const { return FBufferSize; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  std::uint32_t BytesPerPixel() const { return FBytesPerPixel; }

  bool IsEmpty() const;
  // Negative sizes count as 0; a zero size releases the memory.
  bool SetSize(int NewWidth, int NewHeight, TPixelFormat NewPixelFormat = TPixelFormat::A8R8G8B8);
  bool SetSize(const TPoint2i& NewSize, TPixelFormat NewPixelFormat = TPixelFormat::A8R8G8B8) {
    return SetSize(NewSize.X, NewSize.Y, NewPixelFormat);
  }

  // Null outside the surface.
  std::uint8_t* GetScanline(int Index) const;
  std::uint8_t* GetPixelPtr(int X, int Y) const;

  // Takes Source's size (keeping this surface's format when it has one), pixels and
  // premultiplied flag.
  bool CopyFrom(const TPixelSurface* Source);
  // Copies SourceRect (empty: the whole source) of Source to DestPos, clipped to both.
  bool CopyRect(const TPoint2i& DestPos, const TPixelSurface* Source, const TIntRect& SourceRect);
  // Becomes Source shrunk to half size (at least 1) by averaging 2 x 2 blocks.
  bool ShrinkToHalfFrom(const TPixelSurface* Source);

  void Clear(TIntColor Color);
  void Clear();  // zero bytes
  enum class TAlphaReset { Transparent, Opaque };
  void ResetAlpha(TAlphaReset Reset = TAlphaReset::Opaque);
  // True when some pixel has alpha above 0 and some pixel alpha below 255.
  bool HasAlphaChannel() const;
  // Leave the PremultipliedAlpha flag for the caller to set.
  void PremultiplyAlpha();
  void UnpremultiplyAlpha();

 protected:
  // For subclasses that present memory they do not own (locked textures): checks that
  // Pitch covers a row and the byte count fits, then takes the fields. The memory is not
  // freed by this class; ReleaseBuffer of such a subclass should call DetachBuffer.
  bool AttachBuffer(void* ABits, std::uint32_t APitch, int AWidth, int AHeight, TPixelFormat AFormat);
  // Forgets the buffer fields (freeing owned memory) and leaves an empty surface.
  void DetachBuffer();

 private:
  // Applies Fn(colours, count) to every row, decoding and encoding unless the format is
  // A8R8G8B8 or A8B8G8R8 and Fn is channel-order blind.
  void SetBufferFields(std::uint8_t* ABits, std::uint32_t APitch, int AWidth, int AHeight, TPixelFormat AFormat);
  template <typename Fn>
  void TransformRows(Fn&& Transform, bool ChannelOrderBlind);

  std::string FName;
  bool FPremultipliedAlpha = false;
  std::uint8_t* FBits = nullptr;
  std::unique_ptr<std::uint8_t[]> FOwnedBits;
  std::uint32_t FPitch = 0;
  int FWidth = 0;
  int FHeight = 0;
  std::uint32_t FBufferSize = 0;
  TPixelFormat FPixelFormat = TPixelFormat::Unknown;
  std::uint32_t FBytesPerPixel = 0;
};

// A surface with its chain of smaller levels: level 0 is the surface itself, MipMaps()
// item i is level i + 1.
class TPixelMipMapSurface : public TPixelSurface {
 public:
  TPixelMipMapSurface() = default;
  explicit TPixelMipMapSurface(std::string AName) : TPixelSurface(std::move(AName)) {}
  ~TPixelMipMapSurface() override;

  std::unique_ptr<TPixelSurface> CreateNew() const override;

  // Rebuilds the levels down to 1 x 1.
  void GenerateMipMaps();
  void ClearMipMaps();
  // The level list, made through CreateMipMapList on first use.
  TPixelSurfaces& MipMaps();

 protected:
  virtual std::unique_ptr<TPixelSurfaces> CreateMipMapList();

 private:
  std::unique_ptr<TPixelSurfaces> FMipMaps;
};

// An owning list of surfaces that may contain null holes, with lookup by name (ignoring
// ASCII letter case).
class TPixelSurfaces {
 public:
  TPixelSurfaces() = default;
  virtual ~TPixelSurfaces() = default;
  TPixelSurfaces(const TPixelSurfaces&) = delete;
  TPixelSurfaces& operator=(const TPixelSurfaces&) = delete;

  // Takes ownership; fills the first hole, else appends. Returns the index (-1 for null).
  int Insert(std::unique_ptr<TPixelSurface> Surface);
  int Add(const std::string& SurfaceName);
  // Frees the surface and leaves a hole; the count stays.
  void Remove(int Index);
  void Clear();
  int Count() const { return static_cast<int>(FData.size()); }
  // Null out of range or for a hole.
  TPixelSurface* Item(int Index) const;
  TPixelSurface* operator[](int Index) const { return Item(Index); }
  int IndexOf(const std::string& SurfaceName) const;
  TPixelSurface* Surface(const std::string& SurfaceName) const { return Item(IndexOf(SurfaceName)); }

 protected:
  virtual std::unique_ptr<TPixelSurface> CreateSurface(const std::string& SurfaceName);

 private:
  void RebuildSearchList() const;

  std::vector<std::unique_ptr<TPixelSurface>> FData;
  mutable std::vector<int> FSearchList;
  mutable bool FSearchListDirty = false;
};

}  // namespace nuvek
