#pragma once

// The process's store of fonts: turns a font name and pixel size into a TAFTFont loaded
// from FontFileDir + name + ".ttf". Every file is opened once and every (file, size) pair
// is one font object; the manager owns all faces and fonts.

#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/font.h"

namespace nuvek {

class TFontManager {
 public:
  TFontManager(TCustomDevice* ADevice, TCustomCanvas* ACanvas);
  ~TFontManager();
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  // Null for a blank name, a name that could leave the font folder (a path separator,
  // "..", a NUL character), a file FreeType cannot open, or a size the font refuses.
  // FontName is UTF-8, like every file name.
  TAFTFont* GetFont(std::string_view FontName, unsigned FontSize);

  // Used unchanged as a prefix, so it must end with a path separator.
  const std::string& FontFileDir() const { return FFontFileDir; }
  void SetFontFileDir(const std::string& Value) {
    FFontFileDir = Value;
    FByName.clear();
  }

  TCustomDevice* Device() const { return FDevice; }
  TCustomCanvas* Canvas() const { return FCanvas; }

 private:
  struct TFTFace {
    std::string FileName;
    std::unique_ptr<TAFTFace> Face;
  };
  struct TFTFont {
    std::string FileName;
    unsigned Size = 0;
    std::unique_ptr<TAFTFont> Font;
  };

  TCustomDevice* FDevice = nullptr;
  TCustomCanvas* FCanvas = nullptr;
  std::vector<TFTFace> Faces;
  std::vector<TFTFont> Fonts;
  // (name, size) of earlier requests, so that painting every frame skips the path search.
  std::map<std::pair<std::string, unsigned>, TAFTFont*> FByName;
  std::string FFontFileDir;
};

// The one font manager of the process: created by the first call (with these arguments),
// returned by every later one; destroying it forgets it.
TFontManager* GetFontManager(TCustomDevice* Device, TCustomCanvas* Canvas);
// Destroys the process's font manager, if any.
void FreeFontManager();

// True for a font name that stays inside the font folder once ".ttf" is appended.
bool IsSafeFontName(std::string_view FontName);

}  // namespace nuvek
