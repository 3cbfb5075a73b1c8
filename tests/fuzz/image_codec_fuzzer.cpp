// Feeds arbitrary bytes, as a picture of one of the codecs' formats (chosen by the first
// byte), through the Qt codec bridge into an atlas image on a recording device, cuts it
// into regions and draws it. Undecodable input must be refused, never crash or allocate
// without bound.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "render/atlas_image.h"
#include "render/d3d/fm_bridge.h"
#include "tests/support/recording_backend.h"

namespace {

struct TCodecs {
  nuvek::TFMBridge Bridge;
  nuvek::TRecordingProvider Provider{Bridge.GetManager()};
  nuvek::TRecordingDevice Device{&Provider};
  nuvek::TRecordingCanvas Canvas{&Device};
  TCodecs() {
    Device.Initialize();
    Canvas.Initialize();
    Canvas.Recording = false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static TCodecs codecs;
  static const char* const kExtensions[] = {".png", ".bmp", ".jpg", ".gif", ".ico", ".ppm", ".pgm",
                                            ".pbm", ".xpm", ".xbm", ".cur", ".svg", ".webp", ".tga"};
  if (Size < 1) return 0;
  const std::string extension = kExtensions[Data[0] % std::size(kExtensions)];
  std::istringstream in(std::string(reinterpret_cast<const char*>(Data + 1), Size - 1));
  nuvek::TAtlasImage image(&codecs.Device);
  if (!image.LoadFromStream(extension, &in)) return 0;
  image.SetupRegionPatterns({16, 16}, {12, 12}, 64);
  if (codecs.Canvas.BeginScene()) {
    const nuvek::TColorRect white{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    for (int i = 0; i < image.Regions().Count() && i < 4; ++i) {
      codecs.Canvas.UseImageRegion(&image, i);
      codecs.Canvas.TexQuad({{0, 0}, {16, 0}, {16, 16}, {0, 16}}, white);
    }
    codecs.Canvas.EndScene();
  }
  return 0;
}
