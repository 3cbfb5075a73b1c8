#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/event_notifier.h"
#include "tests/render_d3d/dx9_fixture.h"

namespace nuvek::testing {
namespace {

constexpr TIntColor kRGB = 0x00FFFFFF;

// Draws Texture over the whole 4 x 4 target, texel for pixel.
void DrawTexture(DX9Rig& Rig, TCustomBaseTexture* Texture) {
  ASSERT_TRUE(Rig.Canvas->BeginScene());
  Rig.Canvas->UseTexture(Texture, Quad(0, 0, 1, 1));
  Rig.Canvas->TexQuad(Quad(0, 0, 4, 4), TColorRect(0xFFFFFFFF), TBlendingEffect::None);
  Rig.Canvas->EndScene();
}

TEST(DX9LockableTexture, VistaWritesTheSystemCopyAndUpdatesTheVideoTexture) {
  DX9Rig rig(4, 4, TD3D9SharedMode::Vista);
  const std::vector<TIntColor> texels(16, 0xFF00C0FF);
  for (const bool dynamic : {false, true}) {
    auto t = rig.MakeTexture(TPixelFormat::A8R8G8B8, 4, 4, texels.data(), dynamic);
    ASSERT_TRUE(t->SysTexture() && t->VidTexture());
    EXPECT_EQ(t->SysTexture()->Pool(), D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(t->VidTexture()->Pool(), D3DPOOL_DEFAULT);
    DrawTexture(rig, t.get());
    EXPECT_EQ(rig.Pixel(3, 3) & kRGB, 0x00C0FFu);
    // A dynamic texture is locked whole or not at all.
    TLockedPixels locked;
    EXPECT_EQ(t->Lock(IntRect(0, 0, 2, 2), locked), !dynamic);
    if (!dynamic) t->Unlock();
  }
}

TEST(DX9LockableTexture, LegacyDynamicTexturesAreLostWithTheDeviceAndComeBackEmpty) {
  DX9Rig rig(4, 4, TD3D9SharedMode::Legacy);
  const std::vector<TIntColor> texels(16, 0xFF00C0FF);
  auto managed = rig.MakeTexture(TPixelFormat::A8R8G8B8, 4, 4, texels.data(), false);
  std::unique_ptr<TDX9LockableTexture> dynamic(
      static_cast<TDX9LockableTexture*>(rig.Provider.CreateLockableTexture(rig.Device.get(), true).release()));
  dynamic->SetSize(Point2i(4, 4));
  dynamic->SetDynamicTexture(true);
  ASSERT_TRUE(dynamic->Initialize());
  EXPECT_EQ(managed->SysTexture(), nullptr);
  EXPECT_EQ(managed->VidTexture()->Pool(), D3DPOOL_MANAGED);
  EXPECT_EQ(dynamic->VidTexture()->Pool(), D3DPOOL_DEFAULT);
  TLockedPixels locked;
  ASSERT_TRUE(dynamic->Lock(locked));
  for (int y = 0; y < 4; ++y) std::memcpy(locked.Scanline(y), texels.data(), 16);
  ASSERT_TRUE(dynamic->Unlock());

  IDirect3DDevice9* device = D3D9SharedDevice();
  device->SimulateDeviceLost();
  ASSERT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  rig.Device->OnRelease()->Notify(rig.Device.get());
  EXPECT_EQ(dynamic->State(), TTextureState::Lost);
  EXPECT_EQ(dynamic->VidTexture(), nullptr);
  // The managed texture needs nothing: only a subscribed texture reacts, and it keeps its content.
  D3DPRESENT_PARAMETERS pp;
  ASSERT_EQ(device->Reset(&pp), D3D_OK) << "every DEFAULT-pool object was released";
  rig.Device->OnRestore()->Notify(rig.Device.get());
  EXPECT_EQ(dynamic->State(), TTextureState::Initialized);
  ASSERT_NE(dynamic->VidTexture(), nullptr);
  // The canvas made its buffers again; the content of the dynamic texture is not sent again.
  DrawTexture(rig, dynamic.get());
  EXPECT_EQ(rig.Pixel(1, 1) & kRGB, 0u);
  DrawTexture(rig, managed.get());
  EXPECT_EQ(rig.Pixel(1, 1) & kRGB, 0x00C0FFu);
}

TEST(DX9SystemTexture, LivesInSystemMemoryAndIsNeverBound) {
  DX9Rig rig(4, 4);
  TDX9SystemTexture t(rig.Device.get(), false);
  t.SetSize(Point2i(2, 2));
  ASSERT_TRUE(t.Initialize());
  EXPECT_EQ(t.PixelFormat(), TPixelFormat::A8R8G8B8);
  EXPECT_EQ(t.Texture()->Pool(), D3DPOOL_SYSTEMMEM);
  ASSERT_TRUE(t.Surface());
  TLockedPixels locked;
  ASSERT_TRUE(t.Lock(IntRect(1, 1, 1, 1), locked));
  *static_cast<TIntColor*>(locked.Bits) = 0xFF112233;
  EXPECT_TRUE(t.Unlock());
  EXPECT_FALSE(t.Bind(0));
}

TEST(DX9DrawableTexture, DrawingIntoItLeavesTheHostTargetAndViewportAsTheyWere) {
  DX9Rig rig(8, 8);
  std::unique_ptr<TDX9DrawableTexture> drawable(
      static_cast<TDX9DrawableTexture*>(rig.Provider.CreateDrawableTexture(rig.Device.get(), false).release()));
  drawable->SetSize(Point2i(4, 4));
  drawable->SetDepthStencil(TDepthStencil::Full);
  ASSERT_TRUE(drawable->Initialize());
  ASSERT_NE(drawable->DepthBuffer(), nullptr);
  IDirect3DDevice9* device = D3D9SharedDevice();
  const D3DVIEWPORT9 hostViewport{1, 1, 6, 6, 0.0f, 1.0f};
  device->SetViewport(&hostViewport);
  ComPtr<IDirect3DSurface9> hostTarget;
  device->GetRenderTarget(0, hostTarget.GetAddressOf());

  ASSERT_TRUE(drawable->Clear());
  ASSERT_TRUE(drawable->BeginDraw());
  D3DVIEWPORT9 inside;
  device->GetViewport(&inside);
  EXPECT_EQ(inside, (D3DVIEWPORT9{0, 0, 4, 4, 0.0f, 1.0f}));
  ASSERT_TRUE(rig.Canvas->BeginScene());
  rig.Canvas->FillRect(0, 0, 2, 4, 0xFFFF0000, TBlendingEffect::None);
  rig.Canvas->EndScene();
  drawable->EndDraw();

  D3DVIEWPORT9 after;
  device->GetViewport(&after);
  EXPECT_EQ(after, hostViewport);
  ComPtr<IDirect3DSurface9> target, depth;
  device->GetRenderTarget(0, target.GetAddressOf());
  EXPECT_EQ(target.Get(), hostTarget.Get());
  EXPECT_EQ(device->GetDepthStencilSurface(depth.GetAddressOf()), D3DERR_NOTFOUND);
  for (TIntColor p : rig.Pixels) EXPECT_EQ(p & kRGB, 0u) << "nothing reached the host target";

  // Sampled back: red on the left half, transparent black (cleared) on the right; the
  // same when read back into a lockable texture first.
  const D3DVIEWPORT9 whole{0, 0, 8, 8, 0.0f, 1.0f};
  const std::vector<TIntColor> white(16, 0xFFFFFFFF);
  auto copy = rig.MakeTexture(TPixelFormat::A8R8G8B8, 4, 4, white.data());
  ASSERT_TRUE(copy->CopyFrom(drawable.get()));
  // And copied on the device into another drawable texture.
  std::unique_ptr<TDX9DrawableTexture> onDevice(
      static_cast<TDX9DrawableTexture*>(rig.Provider.CreateDrawableTexture(rig.Device.get(), false).release()));
  onDevice->SetSize(Point2i(4, 4));
  ASSERT_TRUE(onDevice->Initialize());
  ASSERT_TRUE(onDevice->CopyFrom(drawable.get()));
  for (TCustomBaseTexture* source : {static_cast<TCustomBaseTexture*>(drawable.get()),
                                     static_cast<TCustomBaseTexture*>(copy.get()),
                                     static_cast<TCustomBaseTexture*>(onDevice.get())}) {
    device->SetViewport(&whole);
    rig.Fill(0xFF0000FF);
    DrawTexture(rig, source);
    EXPECT_EQ(rig.Pixel(0, 0) & kRGB, 0xFF0000u);
    EXPECT_EQ(rig.Pixel(3, 0) & kRGB, 0x0000FFu);  // alpha 0 fails the alpha test: the target stays
  }
}

}  // namespace
}  // namespace nuvek::testing
