#include "render/font_manager.h"

namespace nuvek {

namespace {

std::unique_ptr<TFontManager> gFontManager;

bool IsBlank(std::string_view S) {
  for (char c : S)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace

bool IsSafeFontName(std::string_view FontName) {
  for (char c : FontName)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return FontName.find("..") == std::string_view::npos;
}

TFontManager::TFontManager(TCustomDevice* ADevice, TCustomCanvas* ACanvas)
    : FDevice(ADevice), FCanvas(ACanvas) {}

TFontManager::~TFontManager() {
  // Fonts refer to faces, so they go first.
  Fonts.clear();
  Faces.clear();
}

TAFTFont* TFontManager::GetFont(std::string_view FontName, unsigned FontSize) {
  // A font name comes from .ui files: it must not reach outside the font folder.
  if (IsBlank(FontName) || !IsSafeFontName(FontName)) return nullptr;
  std::pair<std::string, unsigned> key{std::string(FontName), FontSize};
  if (auto it = FByName.find(key); it != FByName.end()) return it->second;
  const std::string path = FFontFileDir + key.first + ".ttf";

  TAFTFace* face = nullptr;
  for (const TFTFace& entry : Faces)
    if (entry.FileName == path) face = entry.Face.get();
  if (!face) {
    auto loaded = std::make_unique<TAFTFace>();
    if (!loaded->LoadFromFile(path)) return nullptr;
    face = loaded.get();
    Faces.push_back({path, std::move(loaded)});
  }

  for (const TFTFont& entry : Fonts)
    if (entry.FileName == path && entry.Size == FontSize) {
      FByName.emplace(std::move(key), entry.Font.get());
      return entry.Font.get();
    }
  auto font = std::make_unique<TAFTFont>(FDevice, FCanvas);
  if (!font->Attach(face, FontSize)) return nullptr;
  TAFTFont* result = font.get();
  Fonts.push_back({path, FontSize, std::move(font)});
  FByName.emplace(std::move(key), result);
  return result;
}

TFontManager* GetFontManager(TCustomDevice* Device, TCustomCanvas* Canvas) {
  if (!gFontManager) gFontManager = std::make_unique<TFontManager>(Device, Canvas);
  return gFontManager.get();
}

void FreeFontManager() { gFontManager.reset(); }

}  // namespace nuvek
