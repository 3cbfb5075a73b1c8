// nuvek-ui render: a form of a .ui file drawn by the game's renderer, as the designer's
// preview draws its first frame, written as a PNG and optionally checked against a
// golden picture.
#include "tools/nuvek-ui/render_command.h"

#include <QImage>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/render_host.h"
#include "render/d3d/fm_bridge.h"
#include "render/pixel_surface.h"
#include "ui/form.h"
#include "ui/manager.h"
#include "ui/text.h"
#include "ui/wcontrol.h"

namespace nuvek {

namespace {

namespace fs = std::filesystem;

// The designer's default design area.
constexpr int kDefaultWidth = 1334;
constexpr int kDefaultHeight = 750;

struct TRenderArgs {
  std::string UIFile;
  std::string WorkDir;
  std::string FormName;
  bool All = false;
  int Width = kDefaultWidth;
  int Height = kDefaultHeight;
  std::optional<TRendererBackend> Backend;
  QRgb Background = TRenderHost::DefaultBackground;
  std::string Output;
  std::string Golden;
  int Tolerance = 0;
};

class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool ParseInt(const std::string& Text, int& Value) {
  if (Text.empty() || Text.size() > 9 || !std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  Value = std::stoi(Text);
  return true;
}

bool ParseSize(const std::string& Text, int& W, int& H) {
  const auto x = Text.find_first_of("xX");
  if (x == std::string::npos) return false;
  // At most 16384 on a side and 64 million pixels (a 256 MB picture).
  return ParseInt(Text.substr(0, x), W) && ParseInt(Text.substr(x + 1), H) && W > 0 && H > 0 && W <= 16384 &&
         H <= 16384 && std::int64_t(W) * H <= (std::int64_t(1) << 26);
}

bool ParseColour(const std::string& Text, QRgb& Colour) {
  if (Text.size() != 7 || Text[0] != '#') return false;
  if (!std::all_of(Text.begin() + 1, Text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return false;
  Colour = 0xFF000000u | std::uint32_t(std::stoul(Text.substr(1), nullptr, 16));
  return true;
}

TRenderArgs ParseArgs(const std::vector<std::string>& Args) {
  TRenderArgs r;
  auto value = [&](std::size_t& i) -> const std::string& {
    if (i + 1 >= Args.size()) throw TUsageError(Args[i] + " needs a value");
    return Args[++i];
  };
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    if (a == "--workdir") r.WorkDir = value(i);
    else if (a == "--form") r.FormName = value(i);
    else if (a == "--all") r.All = true;
    else if (a == "--size") {
      if (!ParseSize(value(i), r.Width, r.Height))
        throw TUsageError("--size takes WxH, e.g. 1334x750, at most 16384 a side and 64 megapixels");
    } else if (a == "--backend") {
      r.Backend = ParseRendererBackend(value(i));
      if (!r.Backend) throw TUsageError("--backend takes d3d11 or d3d9");
    } else if (a == "--background") {
      if (!ParseColour(value(i), r.Background)) throw TUsageError("--background takes #RRGGBB");
    } else if (a == "-o") r.Output = value(i);
    else if (a == "--compare") r.Golden = value(i);
    else if (a == "--tolerance") {
      if (!ParseInt(value(i), r.Tolerance) || r.Tolerance > 255) throw TUsageError("--tolerance takes 0 to 255");
    } else if (!a.empty() && a[0] == '-') throw TUsageError("unknown option " + a);
    else if (r.UIFile.empty()) r.UIFile = a;
    else throw TUsageError("one .ui file only");
  }
  if (r.UIFile.empty()) throw TUsageError("no .ui file given");
  if (r.WorkDir.empty()) throw TUsageError("--workdir is required");
  if (r.Output.empty()) throw TUsageError("-o OUT.png is required");
  if (r.All && !r.FormName.empty()) throw TUsageError("--form and --all exclude each other");
  if (!r.WorkDir.empty() && r.WorkDir.back() != '/') r.WorkDir += '/';
  return r;
}

// "out.png" with "-Name" before the extension.
std::string WithSuffix(const std::string& Path, const std::string& Suffix) {
  fs::path p(Path);
  const std::string stem = p.stem().string() + Suffix + p.extension().string();
  return (p.parent_path() / stem).string();
}

void CopyToSurface(const QImage& Image, TPixelSurface& surface) {
  const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
  surface.SetSize(argb.width(), argb.height(), TPixelFormat::A8R8G8B8);
  for (int y = 0; y < argb.height(); ++y)
    std::copy_n(argb.constScanLine(y), std::size_t(argb.width()) * 4, static_cast<std::uint8_t*>(surface.GetScanline(y)));
}

void WritePng(TFMBridge& Bridge, const QImage& Image, const std::string& Path) {
  TPixelSurface surface;
  CopyToSurface(Image, surface);
  std::ostringstream encoded;
  if (!Bridge.SaveToStream(nullptr, ".png", &encoded, &surface, nullptr)) throw std::runtime_error("cannot encode " + Path);
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << encoded.str();
  out.close();
  if (!out) throw std::runtime_error("cannot write " + Path);
}

QImage ReadPng(TFMBridge& Bridge, const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path);
  TPixelSurface surface;
  if (!Bridge.LoadFromStream(nullptr, ExtractFileExtension(Path), &in, &surface, TAlphaFormatRequest::DontCare) ||
      !surface.ConvertPixelFormat(TPixelFormat::A8R8G8B8))
    throw std::runtime_error("cannot decode " + Path);
  QImage image(surface.Width(), surface.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < surface.Height(); ++y)
    std::copy_n(static_cast<const std::uint8_t*>(surface.GetScanline(y)), std::size_t(surface.Width()) * 4,
                image.scanLine(y));
  return image;
}

// True when every channel of every pixel is within Tolerance. Otherwise writes a picture
// beside Output: matching pixels faded, differing ones red.
bool Compare(TFMBridge& Bridge, const QImage& Actual, const std::string& GoldenPath, int Tolerance,
             const std::string& Output) {
  const QImage golden = ReadPng(Bridge, GoldenPath);
  if (golden.size() != Actual.size()) {
    std::cerr << "nuvek-ui: " << Output << " is " << Actual.width() << "x" << Actual.height() << ", " << GoldenPath
              << " is " << golden.width() << "x" << golden.height() << '\n';
    return false;
  }
  QImage diff(Actual.size(), QImage::Format_ARGB32);
  long long differing = 0;
  int worst = 0;
  for (int y = 0; y < Actual.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(Actual.constScanLine(y));
    const QRgb* g = reinterpret_cast<const QRgb*>(golden.constScanLine(y));
    QRgb* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
    for (int x = 0; x < Actual.width(); ++x) {
      const int delta = std::max({std::abs(qRed(a[x]) - qRed(g[x])), std::abs(qGreen(a[x]) - qGreen(g[x])),
                                  std::abs(qBlue(a[x]) - qBlue(g[x])), std::abs(qAlpha(a[x]) - qAlpha(g[x]))});
      worst = std::max(worst, delta);
      if (delta > Tolerance) {
        ++differing;
        d[x] = 0xFFFF0000u;
      } else {
        const int grey = 192 + qGray(a[x]) / 4;
        d[x] = qRgb(grey, grey, grey);
      }
    }
  }
  if (differing == 0) return true;
  const std::string diffPath = WithSuffix(Output, ".diff");
  WritePng(Bridge, diff, diffPath);
  std::cerr << "nuvek-ui: " << differing << " pixels of " << Output << " differ from " << GoldenPath
            << " by more than " << Tolerance << " (at most " << worst << "); see " << diffPath << '\n';
  return false;
}

}  // namespace

const char* RenderUsage() {
  return "usage: nuvek-ui render FILE.ui --workdir DIR [--form NAME | --all] [--size WxH]\n"
         "                     [--backend d3d11|d3d9] [--background #RRGGBB] -o OUT.png\n"
         "                     [--compare GOLDEN.png [--tolerance N]]\n"
         "  Draws a form of FILE.ui with the game's renderer exactly as the editor's preview\n"
         "  shows it first, with the fonts (DIR/font/) and pictures (DIR/data/ui/) of the\n"
         "  working folder, and writes it as a PNG.\n"
         "  --form NAME        the form to draw (default: the file's first form)\n"
         "  --all              every form, each to OUT-NAME.png (and GOLDEN-NAME.png)\n"
         "  --size WxH         the picture's size (default 1334x750, the design area's)\n"
         "  --backend          d3d11 (default) or d3d9; default from NUVEK_RENDERER\n"
         "  --background       the colour under the form (default #F0F0F0)\n"
         "  --compare GOLDEN   exit 1 when any channel differs by more than the tolerance\n"
         "                     (default 0) and write OUT.diff.png beside OUT\n";
}

int RunRender(const std::vector<std::string>& Args) {
  if (std::find(Args.begin(), Args.end(), "--help") != Args.end()) {
    std::cout << RenderUsage();
    return 0;
  }
  TRenderArgs args;
  try {
    args = ParseArgs(Args);
  } catch (const TUsageError& e) {
    std::cerr << "nuvek-ui render: " << e.what() << "\n" << RenderUsage();
    return 2;
  }

  // A mistyped folder would otherwise draw every picture as the missing-image substitute.
  std::error_code error;
  if (!fs::is_directory(args.WorkDir, error)) throw std::runtime_error("no working folder " + args.WorkDir);

  TAControlManager document(nullptr, nullptr, nullptr);
  document.LoadFromUIFile(args.UIFile);
  std::vector<TAForm*> forms;
  for (int i = 0; i < document.GetRoot()->ControlCount(); ++i)
    if (auto* form = dynamic_cast<TAForm*>(document.GetRoot()->GetControl(i))) forms.push_back(form);
  if (!args.FormName.empty()) {
    TAForm* named = document.AForm(Utf8ToUtf16(args.FormName));
    if (!named) throw std::runtime_error("no form named " + args.FormName + " in " + args.UIFile);
    forms = {named};
  } else if (!args.All && !forms.empty()) {
    forms.resize(1);
  }
  if (forms.empty()) throw std::runtime_error(args.UIFile + " holds no form");

  TRenderHostOptions options;
  options.Backend = args.Backend.value_or(HostRendererBackend());
  options.FontFileDir = args.WorkDir + "font/";
  options.ImageFileDir = args.WorkDir + "data/ui/";
  TRenderHost host(options);
  if (!host.Ready()) throw std::runtime_error(host.ErrorText());

  bool same = true;
  for (TAForm* form : forms) {
    const std::string suffix = args.All ? "-" + Utf16ToUtf8(form->GetName()) : "";
    host.ShowCopy(form);
    const QImage picture = host.RenderImage(args.Width, args.Height, args.Background);
    if (picture.isNull()) throw std::runtime_error("the renderer could not draw a frame");
    const std::string output = WithSuffix(args.Output, suffix);
    WritePng(*host.Bridge(), picture, output);
    if (!args.Golden.empty())
      same = Compare(*host.Bridge(), picture, WithSuffix(args.Golden, suffix), args.Tolerance, output) && same;
  }
  return same ? 0 : 1;
}

}  // namespace nuvek
