#include "render/pixel_surface.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "base/ascii.h"

namespace nuvek {

namespace {

// Rows are converted through a small fixed buffer so that no width can make the
// conversion allocate.
constexpr int ChunkPixels = 256;

bool IsAlphaTop32(TPixelFormat Format) {
  return Format == TPixelFormat::A8R8G8B8 || Format == TPixelFormat::A8B8G8R8;
}

}  // namespace

// =======================================================================================
// TPixelSurface: memory

TPixelSurface::~TPixelSurface() = default;

void TPixelSurface::DetachBuffer() {
  FOwnedBits.reset();
  FBits = nullptr;
  FPitch = 0;
  FWidth = 0;
  FHeight = 0;
  FBufferSize = 0;
  FPixelFormat = TPixelFormat::Unknown;
  FBytesPerPixel = 0;
}

void TPixelSurface::ReleaseBuffer() { DetachBuffer(); }

// Callers have checked that Pitch * AHeight fits in 32 bits.
void TPixelSurface::SetBufferFields(std::uint8_t* ABits, std::uint32_t APitch, int AWidth, int AHeight,
                                    TPixelFormat AFormat) {
  FBits = ABits;
  FPitch = APitch;
  FWidth = AWidth;
  FHeight = AHeight;
  FBufferSize = APitch * static_cast<std::uint32_t>(AHeight);
  FPixelFormat = AFormat;
  FBytesPerPixel = static_cast<std::uint32_t>(PixelFormatBytes(AFormat));
}

bool TPixelSurface::ReallocateBuffer(int NewWidth, int NewHeight, TPixelFormat NewPixelFormat) {
  const int Bytes = PixelFormatBytes(NewPixelFormat);
  if (NewWidth < 1 || NewHeight < 1 || Bytes < 1) return false;
  const std::uint64_t Pitch = std::uint64_t(NewWidth) * std::uint64_t(Bytes);
  const std::uint64_t Size = Pitch * std::uint64_t(NewHeight);
  if (Size > std::numeric_limits<std::uint32_t>::max() || Size > std::numeric_limits<std::size_t>::max())
    return false;
  std::unique_ptr<std::uint8_t[]> Memory(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(Size)]());
  if (!Memory) return false;
  FOwnedBits = std::move(Memory);
  SetBufferFields(FOwnedBits.get(), static_cast<std::uint32_t>(Pitch), NewWidth, NewHeight, NewPixelFormat);
  return true;
}

bool TPixelSurface::AttachBuffer(void* ABits, std::uint32_t APitch, int AWidth, int AHeight, TPixelFormat AFormat) {
  const int Bytes = PixelFormatBytes(AFormat);
  if (!ABits || AWidth < 1 || AHeight < 1 || Bytes < 1) return false;
  if (std::uint64_t(APitch) < std::uint64_t(AWidth) * std::uint64_t(Bytes)) return false;
  const std::uint64_t Size = std::uint64_t(APitch) * std::uint64_t(AHeight);
  if (Size > std::numeric_limits<std::uint32_t>::max()) return false;
  FOwnedBits.reset();
  SetBufferFields(static_cast<std::uint8_t*>(ABits), APitch, AWidth, AHeight, AFormat);
  return true;
}

std::unique_ptr<TPixelSurface> TPixelSurface::CreateNew() const { return std::make_unique<TPixelSurface>(); }

TPixelFormat TPixelSurface::ApproximatePixelFormat(TPixelFormat NewPixelFormat) {
  return NewPixelFormat == TPixelFormat::Unknown ? TPixelFormat::A8R8G8B8 : NewPixelFormat;
}

bool TPixelSurface::IsEmpty() const {
  return FWidth <= 0 || FHeight <= 0 || !FBits || FPixelFormat == TPixelFormat::Unknown;
}

bool TPixelSurface::SetSize(int NewWidth, int NewHeight, TPixelFormat NewPixelFormat) {
  NewWidth = std::max(NewWidth, 0);
  NewHeight = std::max(NewHeight, 0);
  NewPixelFormat = ApproximatePixelFormat(NewPixelFormat);
  if (NewWidth == FWidth && NewHeight == FHeight && NewPixelFormat == FPixelFormat) return true;
  if (NewWidth > 0 && NewHeight > 0) return ReallocateBuffer(NewWidth, NewHeight, NewPixelFormat);
  ReleaseBuffer();
  return true;
}

std::uint8_t* TPixelSurface::GetScanline(int Index) const {
  if (!FBits || Index < 0 || Index >= FHeight) return nullptr;
  return FBits + std::size_t(Index) * FPitch;
}

std::uint8_t* TPixelSurface::GetPixelPtr(int X, int Y) const {
  if (!FBits || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return nullptr;
  return FBits + std::size_t(Y) * FPitch + std::size_t(X) * FBytesPerPixel;
}

// =======================================================================================
// Pixel access

TIntColor TPixelSurface::GetPixel(int X, int Y) const {
  const std::uint8_t* P = GetPixelPtr(X, Y);
  return P ? PixelToColor(P, FPixelFormat) : 0xFF000000u;
}

void TPixelSurface::SetPixel(int X, int Y, TIntColor Color) {
  if (std::uint8_t* P = GetPixelPtr(X, Y)) ColorToPixel(Color, P, FPixelFormat);
}

TIntColor TPixelSurface::GetPixelUnsafe(int X, int Y) const {
  return PixelToColor(FBits + std::size_t(Y) * FPitch + std::size_t(X) * FBytesPerPixel, FPixelFormat);
}

void TPixelSurface::SetPixelUnsafe(int X, int Y, TIntColor Color) {
  ColorToPixel(Color, FBits + std::size_t(Y) * FPitch + std::size_t(X) * FBytesPerPixel, FPixelFormat);
}

void TPixelSurface::DrawPixel(int X, int Y, TIntColor Color) {
  if (std::uint8_t* P = GetPixelPtr(X, Y))
    ColorToPixel(BlendColors(PixelToColor(P, FPixelFormat), Color, static_cast<int>(ColorAlpha(Color))), P,
                 FPixelFormat);
}

// =======================================================================================
// Copies and conversion

namespace {

// Bytewise for equal formats, else through A8R8G8B8 runs.
void ConvertRow(const std::uint8_t* Source, TPixelFormat SourceFormat, std::uint8_t* Dest, TPixelFormat DestFormat,
                int Count) {
  if (SourceFormat == DestFormat) {
    std::memmove(Dest, Source, std::size_t(Count) * std::size_t(PixelFormatBytes(SourceFormat)));
  } else if (DestFormat == TPixelFormat::A8R8G8B8) {
    PixelsToColors(Source, Dest, SourceFormat, std::size_t(Count));
  } else if (SourceFormat == TPixelFormat::A8R8G8B8) {
    ColorsToPixels(Source, Dest, DestFormat, std::size_t(Count));
  } else {
    const std::size_t SourceBytes = std::size_t(PixelFormatBytes(SourceFormat));
    const std::size_t DestBytes = std::size_t(PixelFormatBytes(DestFormat));
    TIntColor Colors[ChunkPixels];
    for (int Done = 0; Done < Count; Done += ChunkPixels) {
      const int N = std::min(ChunkPixels, Count - Done);
      PixelsToColors(Source + std::size_t(Done) * SourceBytes, Colors, SourceFormat, std::size_t(N));
      ColorsToPixels(Colors, Dest + std::size_t(Done) * DestBytes, DestFormat, std::size_t(N));
    }
  }
}

}  // namespace

bool TPixelSurface::CopyFrom(const TPixelSurface* Source) {
  if (!Source || Source->IsEmpty()) return false;
  if (Source == this) return true;
  if (Size() != Source->Size()) {
    const bool HasOwnFormat = FWidth > 0 && FHeight > 0 && FPixelFormat != TPixelFormat::Unknown;
    if (!SetSize(Source->Size(), HasOwnFormat ? FPixelFormat : Source->FPixelFormat)) return false;
    if (Size() != Source->Size()) return false;
  }
  if (IsEmpty()) return false;
  if (FPixelFormat == Source->FPixelFormat) {
    const std::size_t RowBytes = std::size_t(FWidth) * FBytesPerPixel;
    for (int Y = 0; Y < FHeight; ++Y) std::memcpy(GetScanline(Y), Source->GetScanline(Y), RowBytes);
  } else if (!CopyRect(ZeroPoint2i, Source, ZeroIntRect)) {
    return false;
  }
  FPremultipliedAlpha = Source->FPremultipliedAlpha;
  return true;
}

bool TPixelSurface::CopyRect(const TPoint2i& DestPos, const TPixelSurface* Source, const TIntRect& SourceRect) {
  if (IsEmpty() || FBytesPerPixel == 0 || !Source || Source->IsEmpty()) return false;
  if (Source == this) {
    // Rows of one image may overlap; copy from a snapshot.
    TPixelSurface Snapshot;
    if (!Snapshot.CopyFrom(this)) return false;
    return CopyRect(DestPos, &Snapshot, SourceRect);
  }
  TIntRect Rect = SourceRect.Empty() ? IntRect(ZeroPoint2i, Source->Size()) : SourceRect;
  TPoint2i Pos = DestPos;
  if (!TIntRect::ClipCoords(Source->Size(), Size(), Rect, Pos)) return false;
  for (int Y = 0; Y < Rect.Height; ++Y)
    ConvertRow(Source->GetPixelPtr(Rect.Left, Rect.Top + Y), Source->FPixelFormat, GetPixelPtr(Pos.X, Pos.Y + Y),
               FPixelFormat, Rect.Width);
  return true;
}

bool TPixelSurface::ConvertPixelFormat(TPixelFormat NewPixelFormat) {
  if (IsEmpty() || NewPixelFormat == TPixelFormat::Unknown) return false;
  if (NewPixelFormat == FPixelFormat) return true;
  TPixelSurface Original;
  if (!Original.CopyFrom(this)) return false;
  const TPoint2i OldSize = Size();
  if (!SetSize(OldSize, NewPixelFormat) || Size() != OldSize || IsEmpty()) return false;
  for (int Y = 0; Y < FHeight; ++Y)
    ConvertRow(Original.GetScanline(Y), Original.FPixelFormat, GetScanline(Y), FPixelFormat, FWidth);
  return true;
}

// =======================================================================================
// Whole-surface operations

template <typename Fn>
void TPixelSurface::TransformRows(Fn&& Transform, bool ChannelOrderBlind) {
  if (IsEmpty()) return;
  const bool InPlace = ChannelOrderBlind && IsAlphaTop32(FPixelFormat);
  TIntColor Colors[ChunkPixels];
  for (int Y = 0; Y < FHeight; ++Y) {
    std::uint8_t* Row = GetScanline(Y);
    if (InPlace) {
      Transform(static_cast<void*>(Row), std::size_t(FWidth));
      continue;
    }
    for (int Done = 0; Done < FWidth; Done += ChunkPixels) {
      const int N = std::min(ChunkPixels, FWidth - Done);
      std::uint8_t* P = Row + std::size_t(Done) * FBytesPerPixel;
      PixelsToColors(P, Colors, FPixelFormat, std::size_t(N));
      Transform(static_cast<void*>(Colors), std::size_t(N));
      ColorsToPixels(Colors, P, FPixelFormat, std::size_t(N));
    }
  }
}

void TPixelSurface::Clear(TIntColor Color) {
  if (IsEmpty()) return;
  std::uint8_t Pixel[16] = {};
  ColorToPixel(Color, Pixel, FPixelFormat);
  std::uint8_t* First = GetScanline(0);
  for (int X = 0; X < FWidth; ++X) std::memcpy(First + std::size_t(X) * FBytesPerPixel, Pixel, FBytesPerPixel);
  const std::size_t RowBytes = std::size_t(FWidth) * FBytesPerPixel;
  for (int Y = 1; Y < FHeight; ++Y) std::memcpy(GetScanline(Y), First, RowBytes);
}

void TPixelSurface::Clear() {
  if (IsEmpty()) return;
  const std::size_t RowBytes = std::size_t(FWidth) * FBytesPerPixel;
  for (int Y = 0; Y < FHeight; ++Y) std::memset(GetScanline(Y), 0, RowBytes);
}

void TPixelSurface::ResetAlpha(TAlphaReset Reset) {
  const std::uint32_t Alpha = Reset == TAlphaReset::Opaque ? 0xFF000000u : 0u;
  TransformRows(
      [Alpha](void* Colors, std::size_t Count) {
        auto* P = static_cast<std::uint8_t*>(Colors);
        for (std::size_t I = 0; I < Count; ++I) Store32(P + I * 4, (Load32(P + I * 4) & 0x00FFFFFFu) | Alpha);
      },
      true);
}

bool TPixelSurface::HasAlphaChannel() const {
  if (IsEmpty() || !PixelFormatDescriptor(FPixelFormat).Alpha.Present()) return false;
  bool SomeAbove = false, SomeBelow = false;
  TIntColor Colors[ChunkPixels];
  for (int Y = 0; Y < FHeight; ++Y) {
    const std::uint8_t* Row = GetScanline(Y);
    for (int Done = 0; Done < FWidth; Done += ChunkPixels) {
      const int N = std::min(ChunkPixels, FWidth - Done);
      PixelsToColors(Row + std::size_t(Done) * FBytesPerPixel, Colors, FPixelFormat, std::size_t(N));
      for (int I = 0; I < N; ++I) {
        const std::uint32_t A = ColorAlpha(Colors[I]);
        SomeAbove |= A > 0;
        SomeBelow |= A < 255;
      }
      if (SomeAbove && SomeBelow) return true;
    }
  }
  return false;
}

void TPixelSurface::PremultiplyAlpha() { TransformRows(PremultiplyColors, true); }

void TPixelSurface::UnpremultiplyAlpha() { TransformRows(UnpremultiplyColors, true); }

bool TPixelSurface::ShrinkToHalfFrom(const TPixelSurface* Source) {
  if (!Source || Source->IsEmpty()) return false;
  const int SW = Source->FWidth, SH = Source->FHeight;
  const int NW = std::max(1, SW / 2), NH = std::max(1, SH / 2);
  if (NW == SW && NH == SH) return false;
  if (Source == this) {
    TPixelSurface Snapshot;
    if (!Snapshot.CopyFrom(this)) return false;
    return ShrinkToHalfFrom(&Snapshot);
  }
  if (!SetSize(NW, NH, Source->FPixelFormat) || Size() != TPoint2i(NW, NH) || IsEmpty()) return false;

  // Averaging is per byte lane, so both 32-bit alpha-top layouts can skip decoding.
  const bool Direct = FPixelFormat == Source->FPixelFormat && IsAlphaTop32(FPixelFormat);
  auto Read = [Source, Direct](int X, int Y) {
    return Direct ? Load32(Source->GetPixelPtr(X, Y)) : Source->GetPixel(X, Y);
  };
  for (int Y = 0; Y < NH; ++Y) {
    for (int X = 0; X < NW; ++X) {
      TIntColor C;
      if (SH == 1)
        C = AverageColors(Read(2 * X, 0), Read(2 * X + 1, 0));
      else if (SW == 1)
        C = AverageColors(Read(0, 2 * Y), Read(0, 2 * Y + 1));
      else
        C = AverageFourColors(Read(2 * X, 2 * Y), Read(2 * X + 1, 2 * Y), Read(2 * X, 2 * Y + 1),
                              Read(2 * X + 1, 2 * Y + 1));
      if (Direct)
        Store32(GetPixelPtr(X, Y), C);
      else
        SetPixel(X, Y, C);
    }
  }
  return true;
}

// =======================================================================================
// TPixelMipMapSurface

TPixelMipMapSurface::~TPixelMipMapSurface() = default;

std::unique_ptr<TPixelSurface> TPixelMipMapSurface::CreateNew() const {
  return std::make_unique<TPixelMipMapSurface>();
}

std::unique_ptr<TPixelSurfaces> TPixelMipMapSurface::CreateMipMapList() {
  return std::make_unique<TPixelSurfaces>();
}

TPixelSurfaces& TPixelMipMapSurface::MipMaps() {
  if (!FMipMaps) FMipMaps = CreateMipMapList();
  return *FMipMaps;
}

void TPixelMipMapSurface::ClearMipMaps() { MipMaps().Clear(); }

void TPixelMipMapSurface::GenerateMipMaps() {
  TPixelSurfaces& Levels = MipMaps();
  Levels.Clear();
  const TPixelSurface* Current = this;
  while ((Current->Width() > 1 || Current->Height() > 1) && Current->PixelFormat() != TPixelFormat::Unknown) {
    const int Index = Levels.Add("");
    TPixelSurface* Level = Levels.Item(Index);
    if (!Level || !Level->ShrinkToHalfFrom(Current)) {
      Levels.Remove(Index);
      break;
    }
    Current = Level;
  }
}

// =======================================================================================
// TPixelSurfaces

std::unique_ptr<TPixelSurface> TPixelSurfaces::CreateSurface(const std::string& SurfaceName) {
  return std::make_unique<TPixelSurface>(SurfaceName);
}

int TPixelSurfaces::Insert(std::unique_ptr<TPixelSurface> Surface) {
  if (!Surface) return -1;
  FSearchListDirty = true;
  for (std::size_t I = 0; I < FData.size(); ++I)
    if (!FData[I]) {
      FData[I] = std::move(Surface);
      return static_cast<int>(I);
    }
  if (FData.size() == FData.capacity()) {
    const std::size_t Needed = FData.size() + 1;
    std::size_t Capacity = FData.capacity() + FData.capacity() / 5 + 5;
    if (Capacity < Needed) Capacity = Needed + Needed / 5 + 5;
    FData.reserve(Capacity);
  }
  FData.push_back(std::move(Surface));
  return Count() - 1;
}

int TPixelSurfaces::Add(const std::string& SurfaceName) { return Insert(CreateSurface(SurfaceName)); }

void TPixelSurfaces::Remove(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FData[std::size_t(Index)].reset();
  FSearchListDirty = true;
}

void TPixelSurfaces::Clear() {
  FData.clear();
  FSearchList.clear();
  FSearchListDirty = false;
}

TPixelSurface* TPixelSurfaces::Item(int Index) const {
  return Index >= 0 && Index < Count() ? FData[std::size_t(Index)].get() : nullptr;
}

void TPixelSurfaces::RebuildSearchList() const {
  FSearchList.clear();
  for (std::size_t I = 0; I < FData.size(); ++I)
    if (FData[I]) FSearchList.push_back(static_cast<int>(I));
  std::stable_sort(FSearchList.begin(), FSearchList.end(), [this](int A, int B) {
    return CompareTextNoCase(FData[std::size_t(A)]->Name(), FData[std::size_t(B)]->Name()) < 0;
  });
  FSearchListDirty = false;
}

int TPixelSurfaces::IndexOf(const std::string& SurfaceName) const {
  if (FSearchListDirty) RebuildSearchList();
  const auto It = std::lower_bound(FSearchList.begin(), FSearchList.end(), SurfaceName,
                                   [this](int Index, const std::string& Name) {
                                     return CompareTextNoCase(FData[std::size_t(Index)]->Name(), Name) < 0;
                                   });
  if (It == FSearchList.end() || CompareTextNoCase(FData[std::size_t(*It)]->Name(), SurfaceName) != 0) return -1;
  return *It;
}

}  // namespace nuvek
