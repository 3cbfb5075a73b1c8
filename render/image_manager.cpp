#include "render/image_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "render/atlas_image.h"
#include "render/log.h"
#include "base/ascii.h"

namespace nuvek {

namespace fs = std::filesystem;

namespace {

TImageManager* GManagerInstance = nullptr;
std::unique_ptr<TImageManager> GManagerOwner;

bool HasPngExtension(const fs::path& Path) {
  return CompareTextNoCase(Path.extension().string(), ".png") == 0;
}

// Every PNG below Root, in a fixed order (sorted by path) so the choice of substitute is
// reproducible.
std::vector<fs::path> FindPngFiles(const fs::path& Root) {
  std::vector<fs::path> Files;
  std::error_code Error;
  fs::recursive_directory_iterator It(Root, fs::directory_options::skip_permission_denied, Error), End;
  for (; !Error && It != End; It.increment(Error)) {
    std::error_code FileError;
    if (It->is_regular_file(FileError) && HasPngExtension(It->path())) Files.push_back(It->path());
  }
  std::sort(Files.begin(), Files.end());
  return Files;
}

}  // namespace

TImageManager::TImageManager(TCustomDevice* ADevice, TCustomCanvas* ACanvas) : FDevice(ADevice), FCanvas(ACanvas) {}

TImageManager::~TImageManager() {
  if (GManagerInstance == this) GManagerInstance = nullptr;
}

bool TImageManager::SetRoot(const std::string& Value) {
  std::error_code Error;
  if (Value == FRoot || !fs::is_directory(Value, Error)) return true;
  FRoot = Value;
  FImageFileMap.clear();
  FAtlasImageMap.clear();
  for (const fs::path& File : FindPngFiles(Value)) {
    const std::string Key = File.filename().string();
    if (Key == DefaultImageName && !FDefaultImage) {
      auto Image = std::make_unique<TAtlasImage>(FDevice, true);
      Image->LoadFromFile(File.string(), TAlphaFormatRequest::DontCare);
      Image->SetName(DefaultImageName);
      FDefaultImage = std::move(Image);
      continue;
    }
    if (!FImageFileMap.emplace(Key, File.string()).second) {
      LogText("Duplicate image name \"" + Key + "\" under " + Value + ".");
      return false;
    }
  }
  return true;
}

TAtlasImage* TImageManager::GetImage(const std::string& AKey, bool AUseDefault) {
  if (auto Loaded = FAtlasImageMap.find(AKey); Loaded != FAtlasImageMap.end()) return Loaded->second.get();
  auto File = FImageFileMap.find(AKey);
  if (File == FImageFileMap.end()) return AUseDefault ? FDefaultImage.get() : nullptr;
  auto Image = std::make_unique<TAtlasImage>(FDevice, true);
  // Stored even when loading fails: the key is not retried on every paint.
  Image->LoadFromFile(File->second, TAlphaFormatRequest::DontCare);
  Image->SetName(AKey);
  TAtlasImage* Result = Image.get();
  FAtlasImageMap.emplace(AKey, std::move(Image));
  return Result;
}

TImageManager* GetImageManager(TCustomDevice* Device, TCustomCanvas* Canvas) {
  if (!GManagerInstance) {
    GManagerOwner = std::make_unique<TImageManager>(Device, Canvas);
    GManagerInstance = GManagerOwner.get();
  }
  return GManagerInstance;
}

void ReleaseImageManager() { GManagerOwner.reset(); }

}  // namespace nuvek
