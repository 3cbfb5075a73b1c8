#pragma once

// A trivial image codec for tests that cannot use Qt: "NVRAW" followed by width, height
// (32-bit little-endian) and width * height A8R8G8B8 pixels. It registers for the
// extensions it is given (".png" by default, so image-manager fixtures can be named like
// real pictures).

#include <string>
#include <vector>

#include "render/color.h"
#include "render/image_format.h"

namespace nuvek {

class TRawImageFormatHandler : public TCustomImageFormatHandler {
 public:
  explicit TRawImageFormatHandler(TImageFormatManager* AManager, std::vector<std::string> AExtensions = {".png"});

  // Number of LoadFromStream calls.
  int LoadCount = 0;

  bool LoadFromStream(void* Context, const std::string& Extension, std::istream* Stream, TPixelSurface* DestSurface,
                      TAlphaFormatRequest AlphaFormatRequest) override;
  bool SaveToStream(void* Context, const std::string& Extension, std::ostream* Stream, TPixelSurface* SourceSurface,
                    const void* Quality) override;

 protected:
  void RegisterExtensions() override;

 private:
  std::vector<std::string> FExtensions;
};

// Writes a raw image file; every pixel is Color, or Pixels[i] when given.
bool WriteRawImage(const std::string& FileName, int Width, int Height, TIntColor Color,
                   const std::vector<TIntColor>& Pixels = {});

}  // namespace nuvek
