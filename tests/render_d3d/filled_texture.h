#pragma once

// A backend's lockable texture made through its provider and filled row by row.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "render/device.h"
#include "render/texture.h"

namespace nuvek::testing {

struct TTextureOptions {
  bool Dynamic = false;
  bool Premultiplied = false;
  bool MipMapping = false;
};

// Texels are W x H pixels in the texture's format as initialized.
template <class TTexture>
std::unique_ptr<TTexture> MakeFilledTexture(TGraphicsDeviceProvider& Provider, TCustomDevice* Device,
                                            TPixelFormat Format, int W, int H, const void* Texels,
                                            TTextureOptions Options) {
  std::unique_ptr<TTexture> t(static_cast<TTexture*>(Provider.CreateLockableTexture(Device, false).release()));
  t->SetSize(Point2i(W, H));
  t->SetPixelFormat(Format);
  t->SetDynamicTexture(Options.Dynamic);
  t->SetPremultipliedAlpha(Options.Premultiplied);
  t->SetMipMapping(Options.MipMapping);
  EXPECT_TRUE(t->Initialize());
  TLockedPixels locked;
  EXPECT_TRUE(t->Lock(locked));
  const int rowBytes = W * locked.BytesPerPixel;
  for (int y = 0; y < H; ++y)
    std::memcpy(locked.Scanline(y), static_cast<const std::uint8_t*>(Texels) + std::size_t(y) * rowBytes, rowBytes);
  EXPECT_TRUE(t->Unlock());
  return t;
}

}  // namespace nuvek::testing
