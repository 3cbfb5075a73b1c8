#include "render/atlas_image.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "render/device.h"
#include "render/image_format.h"
#include "render/pixel_surface.h"
#include "render/texture.h"

namespace nuvek {

TAtlasImage::TAtlasImage(TCustomDevice* ADevice, bool ASubscribedTextures)
    : FDevice(ADevice), FSubscribedTextures(ASubscribedTextures) {}

TAtlasImage::~TAtlasImage() = default;

TCustomBaseTexture* TAtlasImage::GetTexture(int Index) const { return GetLockableTexture(Index); }

TCustomLockableTexture* TAtlasImage::GetLockableTexture(int Index) const {
  return Index >= 0 && Index < TextureCount() ? FTextures[Index].get() : nullptr;
}

bool TAtlasImage::DeviceRestore() {
  bool Result = true;
  for (auto& Texture : FTextures)
    if (Texture && !Texture->DeviceRestore()) Result = false;
  return Result;
}

void TAtlasImage::DeviceRelease() {
  for (auto& Texture : FTextures)
    if (Texture) Texture->DeviceRelease();
}

int TAtlasImage::InsertTexture() {
  auto* Provider = FDevice ? dynamic_cast<TGraphicsDeviceProvider*>(FDevice->Provider()) : nullptr;
  if (!Provider) return -1;
  std::unique_ptr<TCustomLockableTexture> Texture = Provider->CreateLockableTexture(FDevice, FSubscribedTextures);
  if (!Texture) return -1;
  FTextures.push_back(std::move(Texture));
  return TextureCount() - 1;
}

TCustomLockableTexture* TAtlasImage::InsertTexture(int InitWidth, int InitHeight) {
  auto* Provider = FDevice ? dynamic_cast<TGraphicsDeviceProvider*>(FDevice->Provider()) : nullptr;
  if (!Provider) return nullptr;
  std::unique_ptr<TCustomLockableTexture> Texture = Provider->CreateLockableTexture(FDevice, FSubscribedTextures);
  if (!Texture) return nullptr;
  Texture->SetWidth(InitWidth);
  Texture->SetHeight(InitHeight);
  Texture->SetPixelFormat(FPixelFormat);
  Texture->SetPremultipliedAlpha(FPremultipliedAlpha);
  Texture->SetMipMapping(FMipMapping);
  Texture->SetDynamicTexture(FDynamicImage);
  if (!Texture->Initialize()) return nullptr;
  FTextures.push_back(std::move(Texture));
  return FTextures.back().get();
}

int TAtlasImage::IndexOfTexture(const TCustomBaseTexture* Texture) const {
  for (int I = 0; I < TextureCount(); ++I)
    if (FTextures[I].get() == Texture) return I;
  return -1;
}

void TAtlasImage::ClearTextures() { FTextures.clear(); }

void TAtlasImage::RemoveTexture(int Index) {
  if (Index < 0 || Index >= TextureCount()) return;
  FTextures.erase(FTextures.begin() + Index);
}

bool TAtlasImage::LoadFromStream(const std::string& Extension, std::istream* Stream,
                                 TAlphaFormatRequest AlphaFormatRequest) {
  TCustomImageFormatManager* Manager = FDevice ? FDevice->ImageFormatManager() : nullptr;
  if (!Manager) return false;
  ClearTextures();
  FRegions.Clear();

  TPixelSurface Surface;
  if (!Manager->LoadFromStream(Extension, Stream, &Surface, AlphaFormatRequest) || Surface.IsEmpty()) return false;
  if (FPixelFormat == TPixelFormat::Unknown) FPixelFormat = Surface.PixelFormat();
  FPremultipliedAlpha = Surface.PremultipliedAlpha();

  TCustomLockableTexture* Texture = InsertTexture(Surface.Width(), Surface.Height());
  if (!Texture) return false;
  TLockedPixels Pixels;
  if (!Texture->Lock(Pixels)) return false;

  // The texture may have been given another size or format than asked for; copy only what
  // both have.
  const int Rows = std::min(Pixels.LockedRect.Height, Surface.Height());
  const int Columns = std::min(Pixels.LockedRect.Width, Surface.Width());
  const TPixelFormat From = Surface.PixelFormat();
  const TPixelFormat To = Pixels.PixelFormat;
  std::vector<TIntColor> Row;
  for (int Y = 0; Y < Rows; ++Y) {
    const void* Source = Surface.GetScanline(Y);
    void* Dest = Pixels.Scanline(Y);
    if (CanCopyPixelFormat(From, To)) {
      std::memcpy(Dest, Source, std::size_t(Columns) * Surface.BytesPerPixel());
    } else if (From == TPixelFormat::A8R8G8B8) {
      ColorsToPixels(static_cast<const TIntColor*>(Source), Dest, To, Columns);
    } else {
      Row.resize(Columns);
      PixelsToColors(Source, Row.data(), From, Columns);
      ColorsToPixels(Row.data(), Dest, To, Columns);
    }
  }
  Texture->Unlock();
  return true;
}

bool TAtlasImage::LoadFromFile(const std::string& FileName, TAlphaFormatRequest AlphaFormatRequest) {
  ClearTextures();
  std::ifstream Stream(FileName, std::ios::binary);
  if (!Stream.is_open()) return false;
  return LoadFromStream(ExtractFileExtension(FileName), &Stream, AlphaFormatRequest);
}

bool TAtlasImage::LoadFromAsset(const std::string& AssetName, TAlphaFormatRequest AlphaFormatRequest) {
  ClearTextures();
  TAssetStream Stream(AssetName);
  return LoadFromStream(ExtractFileExtension(AssetName), &Stream, AlphaFormatRequest);
}

void TAtlasImage::SetupRegionPatterns(const TPoint2i& PatternSize, const TPoint2i& VisibleSize, int PatternCount) {
  FRegions.Clear();
  if (PatternSize.X <= 0 || PatternSize.Y <= 0) return;
  const int RegionWidth = VisibleSize.X > 0 ? VisibleSize.X : PatternSize.X;
  const int RegionHeight = VisibleSize.Y > 0 ? VisibleSize.Y : PatternSize.Y;
  for (int T = 0; T < TextureCount(); ++T) {
    const TCustomLockableTexture* Texture = FTextures[T].get();
    if (!Texture) continue;
    void* Data = reinterpret_cast<void*>(static_cast<std::intptr_t>(T));
    const int Cols = Texture->Width() / PatternSize.X;
    const int Count = Cols * (Texture->Height() / PatternSize.Y);
    if (Count <= 0) {
      if (PatternCount > 0 && FRegions.Count() >= PatternCount) return;
      FRegions.Add(IntRect(0, 0, Texture->Width(), Texture->Height()), Data);
      continue;
    }
    for (int I = 0; I < Count; ++I) {
      if (PatternCount > 0 && FRegions.Count() >= PatternCount) return;
      FRegions.Add(IntRect(I % Cols * PatternSize.X, I / Cols * PatternSize.Y, RegionWidth, RegionHeight), Data);
    }
  }
}

}  // namespace nuvek
