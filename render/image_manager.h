#pragma once

// The store the controls take their images from: scans a root folder for PNG files once,
// keys them by bare file name (case-sensitive), loads each image on first request and keeps
// it. One instance per process, through GetImageManager.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace nuvek {

class TAtlasImage;
class TCustomCanvas;
class TCustomDevice;

class TImageManager {
 public:
  // The file name of the missing-image substitute.
  static constexpr const char* DefaultImageName = "sys_miss.png";

  // Neither is owned. The canvas is kept for callers only.
  TImageManager(TCustomDevice* ADevice, TCustomCanvas* ACanvas);
  ~TImageManager();
  TImageManager(const TImageManager&) = delete;
  TImageManager& operator=(const TImageManager&) = delete;

  const std::string& Root() const { return FRoot; }
  // Scans Value (recursively) for "*.png". Nothing happens for the current root or a path
  // that is not an existing folder. Two files with the same name stop the scan: the ones
  // found before stay registered, the duplicate is logged and the result is false.
  bool SetRoot(const std::string& Value);

  // The image of AKey, loaded on first use (stored even when loading fails, then without
  // textures); for an unknown key the substitute when AUseDefault, else null. The image
  // belongs to the manager.
  TAtlasImage* GetImage(const std::string& AKey, bool AUseDefault = true);

  TCustomDevice* Device() const { return FDevice; }
  TCustomCanvas* Canvas() const { return FCanvas; }
  TAtlasImage* DefaultImage() const { return FDefaultImage.get(); }
  // Every PNG found under the root: file name to full path.
  const std::map<std::string, std::string>& ImageFiles() const { return FImageFileMap; }

 private:
  TCustomDevice* FDevice = nullptr;
  TCustomCanvas* FCanvas = nullptr;
  std::unique_ptr<TAtlasImage> FDefaultImage;
  std::map<std::string, std::string> FImageFileMap;
  std::unordered_map<std::string, std::unique_ptr<TAtlasImage>> FAtlasImageMap;
  std::string FRoot;
};

// The process's image manager, created on the first call (later arguments are ignored).
TImageManager* GetImageManager(TCustomDevice* Device, TCustomCanvas* Canvas);
// Destroys it; the next GetImageManager creates a new one.
void ReleaseImageManager();

}  // namespace nuvek
