#pragma once

// A Direct3D 9 backend over the shared software device in the chosen mode, drawing into a
// small memory image (the host's X8R8G8B8 back buffer): provider, device and canvas, all
// initialized.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/d3d9/shared_device.h"
#include "render/d3d/dx9_canvas.h"
#include "render/d3d/dx9_device.h"
#include "render/d3d/dx9_provider.h"
#include "render/d3d/dx9_texture.h"
#include "render/image_format.h"
#include "tests/render_d3d/filled_texture.h"

namespace nuvek::testing {

struct DX9Rig {
  DX9Rig(int AWidth, int AHeight, TD3D9SharedMode Mode = TD3D9SharedMode::Vista,
         TImageFormatManager* AFormats = nullptr)
      : Width(AWidth), Height(AHeight), Pixels(std::size_t(AWidth) * AHeight, 0xFF000000u),
        Provider(AFormats ? AFormats : &Formats) {
    D3D9SelectSharedMode(Mode);
    EXPECT_TRUE(D3D9BindSharedTarget(Pixels.data(), UINT(Width), UINT(Height), UINT(Width * 4)));
    Device = Provider.CreateDevice();
    EXPECT_TRUE(static_cast<TFireDX9Device*>(Device.get())->Initialize());
    Canvas.reset(static_cast<TDX9Canvas*>(Provider.CreateCanvas(Device.get()).release()));
    EXPECT_TRUE(Canvas->Initialize());
  }
  ~DX9Rig() {
    Canvas.reset();
    Device.reset();
    D3D9UnbindSharedTarget();
  }

  TDX9DeviceContext& Context() const { return *static_cast<TDX9DeviceContext*>(Device->Context()); }
  // Draws may still be running until the shared device is flushed.
  void Sync() const { D3D9SharedDevice()->Flush(); }
  TIntColor Pixel(int X, int Y) const {
    Sync();
    return Pixels[std::size_t(Y) * Width + X];
  }
  void Fill(TIntColor Color) {
    Sync();
    std::fill(Pixels.begin(), Pixels.end(), Color);
  }

  // A lockable texture filled row by row from Texels (bytes in the texture's format).
  std::unique_ptr<TDX9LockableTexture> MakeTexture(TPixelFormat Format, int W, int H, const void* Texels,
                                                   bool Dynamic = false, bool Premultiplied = false) {
    return MakeFilledTexture<TDX9LockableTexture>(Provider, Device.get(), Format, W, H, Texels,
                                                  {Dynamic, Premultiplied, false});
  }

  int Width, Height;
  std::vector<TIntColor> Pixels;
  TImageFormatManager Formats;
  TFireDX9Provider Provider;
  std::unique_ptr<TCustomDevice> Device;
  std::unique_ptr<TDX9Canvas> Canvas;
};

}  // namespace nuvek::testing
