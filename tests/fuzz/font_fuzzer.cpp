// Loads arbitrary bytes as a TrueType font file and prints with it in every style (plain,
// bold, italic, underlined, outlined) on a recording canvas, measuring as the controls do.
// A font FreeType refuses is simply not loaded; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "render/font.h"
#include "tests/support/recording_backend.h"

namespace {

struct TPrinting {
  nuvek::TRecordingBackend Backend;
  std::string Path;
  TPrinting() {
    Backend.Canvas->Recording = false;
    char dir[] = "/tmp/nuvek-font-fuzz-XXXXXX";
    if (!::mkdtemp(dir)) std::abort();
    Path = std::string(dir) + "/input.ttf";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static TPrinting printing;
  if (std::FILE* f = std::fopen(printing.Path.c_str(), "wb")) {
    std::fwrite(Data, 1, Size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  nuvek::TAFTFace face;
  if (!face.LoadFromFile(printing.Path)) return 0;
  nuvek::TAFTFont font(printing.Backend.Device.get(), printing.Backend.Canvas.get());
  const unsigned size = 4 + static_cast<unsigned>(Size % 40);
  if (!font.Attach(&face, size)) return 0;
  const std::u16string text = u"Ag jÉ 名前 \t\r\n\u00a0x";
  nuvek::TCustomCanvas& canvas = *printing.Backend.Canvas;
  if (!canvas.BeginScene()) return 0;
  for (int style = 0; style < 8; ++style)
    font.Print(2, 2, text, style & 1, style & 2, style & 4);
  font.Print(0, 0, nuvek::TATextHAlign::thaCenter, true, text);
  font.Print({1, 1}, {60, 20}, text, {0xFFFFFFFF, 0xFF000000}, 1.0f, nuvek::thaRight, nuvek::tvaBottom);
  font.PrintStrike(3, 3, text, 0xFFFFFFFF, 0xFF000000, 1.5f);
  (void)font.GetDimension(text);
  (void)font.GetCharacterFromPos(text, 17);
  (void)font.CharMaxSize();
  canvas.EndScene();
  return 0;
}
