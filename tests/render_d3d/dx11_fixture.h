#pragma once

// A Direct3D 11 backend over the shared software device, drawing into a small memory
// image: provider, device and canvas, all initialized.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d11/shared_device.h"
#include "render/d3d/dx11_canvas.h"
#include "render/d3d/dx11_device.h"
#include "render/d3d/dx11_provider.h"
#include "render/d3d/dx11_texture.h"
#include "render/image_format.h"
#include "render/log.h"
#include "tests/render_d3d/filled_texture.h"

namespace nuvek::testing {

struct DX11Rig {
  // Images load through AFormats when given (a host bridge's manager), else through a
  // manager without handlers.
  DX11Rig(int AWidth, int AHeight, TImageFormatManager* AFormats = nullptr)
      : Width(AWidth), Height(AHeight), Pixels(std::size_t(AWidth) * AHeight, 0),
        Provider(AFormats ? AFormats : &Formats) {
    EXPECT_TRUE(D3D11BindSharedTarget(Pixels.data(), UINT(Width), UINT(Height), UINT(Width * 4)));
    Device = Provider.CreateDevice();
    EXPECT_TRUE(static_cast<TFireDX11Device*>(Device.get())->Initialize());
    Canvas.reset(static_cast<TDX11Canvas*>(Provider.CreateCanvas(Device.get()).release()));
    EXPECT_TRUE(Canvas->Initialize());
  }
  ~DX11Rig() {
    Canvas.reset();
    Device.reset();
    D3D11UnbindSharedTarget();
  }

  // The host's side of the target memory: draws may still be running until the shared
  // context is flushed.
  void Sync() const { D3D11SharedContext()->Flush(); }
  TIntColor Pixel(int X, int Y) const {
    Sync();
    return Pixels[std::size_t(Y) * Width + X];
  }
  int CountPixels(TIntColor Color) const {
    Sync();
    int n = 0;
    for (TIntColor p : Pixels) n += p == Color;
    return n;
  }
  void Fill(TIntColor Color) {
    Sync();
    std::fill(Pixels.begin(), Pixels.end(), Color);
  }

  // A lockable texture filled row by row from Texels (bytes in the texture's format).
  std::unique_ptr<TDX11LockableTexture> MakeTexture(TPixelFormat Format, int W, int H, const void* Texels,
                                                    bool Dynamic = false, bool Premultiplied = false,
                                                    bool MipMapping = false) {
    auto t = MakeFilledTexture<TDX11LockableTexture>(Provider, Device.get(), Format, W, H, Texels,
                                                     {Dynamic, Premultiplied, MipMapping});
    EXPECT_EQ(t->PixelFormat(), Format);
    return t;
  }

  int Width, Height;
  std::vector<TIntColor> Pixels;
  TImageFormatManager Formats;
  TFireDX11Provider Provider;
  std::unique_ptr<TCustomDevice> Device;
  std::unique_ptr<TDX11Canvas> Canvas;
};

// Sends the renderer's log to a folder of its own for the test's lifetime.
class LogCapture {
 public:
  LogCapture() {
    FFolder = std::filesystem::temp_directory_path() /
              ("nuvek-dx11-log-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
    std::filesystem::create_directories(FFolder);
    FSaved = std::move(RendererLog());
    RendererLog() = TLogFile(FFolder, "dx11", [] { return TLogTime{2024, 1, 1, 12, 0, 0}; });
  }
  ~LogCapture() {
    RendererLog() = std::move(FSaved);
    std::error_code error;
    std::filesystem::remove_all(FFolder, error);
  }
  std::string Text() const {
    std::ostringstream all;
    for (const auto& entry : std::filesystem::directory_iterator(FFolder)) all << std::ifstream(entry.path()).rdbuf();
    return all.str();
  }

 private:
  static int& Counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path FFolder;
  TLogFile FSaved;
};

}  // namespace nuvek::testing
