#pragma once

// An image the canvas can draw: owned lockable textures on a device plus regions (rectangles
// in texture pixels, each tagged with the index of its texture). Loaded through the device's
// image format manager.

#include <memory>
#include <string>
#include <vector>

#include "render/canvas.h"
#include "render/int_rect_list.h"
#include "render/pixel_format.h"

namespace nuvek {

class TCustomDevice;
class TCustomLockableTexture;

class TAtlasImage : public TCustomCanvasImage {
 public:
  // ADevice is not owned and is required for loading and inserting textures.
  // ASubscribedTextures makes new textures follow the device's restore and release events.
  explicit TAtlasImage(TCustomDevice* ADevice, bool ASubscribedTextures = false);
  ~TAtlasImage() override;

  int GetTextureCount() const override { return TextureCount(); }
  TCustomBaseTexture* GetTexture(int Index) const override;
  const TIntRectList::TItem* GetRegion(int Index) const override { return FRegions.GetItem(Index); }
  // Calls DeviceRestore on every texture; false when any failed.
  virtual bool DeviceRestore();
  virtual void DeviceRelease();

  // Appends a new uninitialized texture from the device's provider; -1 when none was made.
  int InsertTexture();
  // Appends a texture of this size with the image's format and flags, initialized; null
  // (and nothing appended) when initialization fails.
  TCustomLockableTexture* InsertTexture(int InitWidth, int InitHeight);
  int IndexOfTexture(const TCustomBaseTexture* Texture) const;
  void RemoveTexture(int Index);
  void ClearTextures();
  int TextureCount() const { return static_cast<int>(FTextures.size()); }
  TCustomLockableTexture* GetLockableTexture(int Index) const;

  TIntRectList& Regions() { return FRegions; }
  const TIntRectList& Regions() const { return FRegions; }

  // Replace the image's contents with one texture holding the decoded picture and no
  // regions. False (and no textures) when the picture cannot be read or decoded.
  bool LoadFromStream(const std::string& Extension, std::istream* Stream,
                      TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare);
  bool LoadFromFile(const std::string& FileName,
                    TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare);
  bool LoadFromAsset(const std::string& AssetName,
                     TAlphaFormatRequest AlphaFormatRequest = TAlphaFormatRequest::DontCare);

  // Cuts every texture into a grid of PatternSize cells, each region VisibleSize large
  // (PatternSize where a component is 0), stopping after PatternCount regions when above 0.
  void SetupRegionPatterns(const TPoint2i& PatternSize, const TPoint2i& VisibleSize = ZeroPoint2i,
                           int PatternCount = 0);

  TCustomDevice* Device() const { return FDevice; }
  const std::string& Name() const { return FName; }
  void SetName(std::string Value) { FName = std::move(Value); }
  bool MipMapping() const { return FMipMapping; }
  void SetMipMapping(bool Value) { FMipMapping = Value; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value) { FPixelFormat = Value; }
  bool DynamicImage() const { return FDynamicImage; }
  void SetDynamicImage(bool Value) { FDynamicImage = Value; }
  bool PremultipliedAlpha() const { return FPremultipliedAlpha; }
  void SetPremultipliedAlpha(bool Value) { FPremultipliedAlpha = Value; }
  bool SubscribedTextures() const { return FSubscribedTextures; }

 private:
  TCustomDevice* FDevice = nullptr;
  std::string FName;
  std::vector<std::unique_ptr<TCustomLockableTexture>> FTextures;
  TIntRectList FRegions;
  bool FMipMapping = false;
  TPixelFormat FPixelFormat = TPixelFormat::Unknown;
  bool FDynamicImage = false;
  bool FPremultipliedAlpha = false;
  bool FSubscribedTextures = false;
};

}  // namespace nuvek
