#include <gtest/gtest.h>

#include "tests/render_d3d/dx11_fixture.h"

namespace nuvek::testing {
namespace {

std::unique_ptr<TDX11DrawableTexture> MakeDrawable(DX11Rig& Rig, int W, int H, bool MipMapping = false) {
  std::unique_ptr<TDX11DrawableTexture> t(
      static_cast<TDX11DrawableTexture*>(Rig.Provider.CreateDrawableTexture(Rig.Device.get(), false).release()));
  t->SetSize(Point2i(W, H));
  t->SetMipMapping(MipMapping);
  EXPECT_TRUE(t->Initialize());
  return t;
}

// Draws Color over Rect of Target through the canvas.
void PaintInto(DX11Rig& Rig, TDX11DrawableTexture& Target, const TFloatRect& Rect, TIntColor Color) {
  ASSERT_TRUE(Target.BeginDraw());
  ASSERT_TRUE(Rig.Canvas->BeginScene());
  Rig.Canvas->FillRect(Rect, Color, TBlendingEffect::None);
  Rig.Canvas->EndScene();
  Target.EndDraw();
}

TEST(DX11LockableTexture, StaticTextureIsRecreatedWithItsMipLevelsOnUpload) {
  DX11Rig rig(4, 4);
  std::vector<TIntColor> texels(8 * 8, 0xFF00FF00);
  for (int x = 0; x < 8; ++x) texels[x] = 0xFFFF0000;  // a red top row
  auto texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 8, 8, texels.data(), false, false, true);
  ID3D11Texture2D* first = texture->Texture();
  ASSERT_TRUE(first);
  D3D11_TEXTURE2D_DESC desc;
  first->GetDesc(&desc);
  EXPECT_EQ(desc.MipLevels, 4u);  // 8, 4, 2, 1
  EXPECT_EQ(desc.Usage, D3D11_USAGE_DEFAULT);
  ASSERT_EQ(texture->Surface()->MipMaps().Count(), 3);
  // The 1 x 1 level averages everything: one row in eight is red.
  const TIntColor last = texture->Surface()->MipMaps().Item(2)->GetPixel(0, 0);
  EXPECT_NEAR(double((last >> 16) & 0xFF), 255.0 / 8, 2.0);

  TLockedPixels locked;
  ASSERT_TRUE(texture->Lock(IntRect(0, 0, 1, 1), locked));
  ASSERT_TRUE(texture->Unlock());
  EXPECT_NE(texture->Texture(), nullptr);
  EXPECT_TRUE(texture->Bind(0));
}

TEST(DX11LockableTexture, StaticTextureHasNothingToBindBeforeItsFirstUpload) {
  DX11Rig rig(4, 4);
  auto texture = rig.Provider.CreateLockableTexture(rig.Device.get(), false);
  texture->SetSize(Point2i(4, 4));
  ASSERT_TRUE(texture->Initialize());
  EXPECT_EQ(texture->PixelFormat(), TPixelFormat::A8R8G8B8);  // Unknown asks for the default
  EXPECT_EQ(texture->BytesPerPixel(), 4);
  EXPECT_FALSE(texture->Bind(0));
  EXPECT_TRUE(texture->Clear());
  EXPECT_TRUE(texture->Bind(0));
}

TEST(DX11LockableTexture, DynamicTextureIsUpdatedInPlace) {
  DX11Rig rig(2, 2);
  const TIntColor red = 0xFFFF0000, blue = 0xFF0000FF;
  auto texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &red, true);
  ID3D11Texture2D* created = texture->Texture();
  D3D11_TEXTURE2D_DESC desc;
  created->GetDesc(&desc);
  EXPECT_EQ(desc.Usage, D3D11_USAGE_DYNAMIC);
  TPixelSurface source;
  source.SetSize(1, 1);
  source.SetPixel(0, 0, blue);
  ASSERT_TRUE(texture->CopyFromSurface(&source));
  EXPECT_EQ(texture->Texture(), created);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  rig.Canvas->UseTexture(texture.get(), Quad(0, 0, 1, 1));
  rig.Canvas->TexQuad(Quad(0, 0, 2, 2), ColorRectWhite, TBlendingEffect::None);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Pixel(1, 1), blue);
}

TEST(DX11LockableTexture, CopiesFromADrawableTextureReadTheRenderedPixels) {
  DX11Rig rig(4, 4);
  auto drawable = MakeDrawable(rig, 8, 8);
  ASSERT_TRUE(drawable->Clear());
  PaintInto(rig, *drawable, FloatRect(2, 2, 3, 3), 0xFF00FF00);
  const std::vector<TIntColor> zeros(16 * 16, 0);
  for (const bool whole : {true, false}) {
    auto texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, whole ? 8 : 16, whole ? 8 : 16, zeros.data());
    if (whole)
      ASSERT_TRUE(texture->CopyFrom(drawable.get()));
    else
      ASSERT_TRUE(texture->CopyRect(Point2i(10, 1), drawable.get(), IntRect(2, 2, 4, 4)));
    const TPixelSurface* s = texture->Surface();
    const TPoint2i at = whole ? Point2i(2, 2) : Point2i(10, 1);
    EXPECT_EQ(s->GetPixel(at.X, at.Y), 0xFF00FF00u) << whole;
    EXPECT_EQ(s->GetPixel(at.X + 2, at.Y + 2), 0xFF00FF00u) << whole;
    EXPECT_EQ(s->GetPixel(at.X + 3, at.Y + 3), 0u) << whole;
    EXPECT_EQ(s->GetPixel(at.X - 1, at.Y), 0u) << whole;
    EXPECT_TRUE(texture->Bind(0)) << "uploaded after the copy";
  }
}

TEST(DX11LockableTexture, DeviceLossDropsAndRestoresTheTexture) {
  DX11Rig rig(2, 2);
  const TIntColor green = 0xFF00FF00;
  for (const bool dynamic : {false, true}) {
    auto texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &green, dynamic);
    texture->DeviceRelease();
    EXPECT_EQ(texture->State(), TTextureState::Lost);
    EXPECT_FALSE(texture->Bind(0));
    EXPECT_TRUE(texture->DeviceRestore());
    EXPECT_EQ(texture->State(), TTextureState::Initialized);
    rig.Fill(0);
    ASSERT_TRUE(rig.Canvas->BeginScene());
    rig.Canvas->UseTexture(texture.get(), Quad(0, 0, 1, 1));
    rig.Canvas->TexQuad(Quad(0, 0, 2, 2), ColorRectWhite, TBlendingEffect::None);
    rig.Canvas->EndScene();
    EXPECT_EQ(rig.Pixel(0, 0), green) << dynamic;
  }
}

TEST(DX11DrawableTexture, DrawingIntoItLeavesTheHostTargetAsItWas) {
  DX11Rig rig(8, 8);
  auto drawable = MakeDrawable(rig, 4, 4);
  ASSERT_TRUE(drawable->Clear());
  PaintInto(rig, *drawable, FloatRect(0, 0, 100, 100), 0xFFFF0000);
  EXPECT_EQ(rig.CountPixels(0), 64) << "nothing reached the host target";
  // The host's target and viewport are back: a scene now covers all 8 x 8.
  ASSERT_TRUE(rig.Canvas->BeginScene());
  EXPECT_EQ(rig.Canvas->ClipRect(), IntRect(0, 0, 8, 8));
  rig.Canvas->UseTexture(drawable.get(), Quad(0, 0, 1, 1));
  rig.Canvas->TexQuad(Quad(0, 0, 8, 8), ColorRectWhite, TBlendingEffect::None);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.CountPixels(0xFFFF0000u), 64);
  // Nothing bound before means nothing bound after.
  ID3D11DeviceContext* context = D3D11SharedContext();
  context->OMSetRenderTargets(0, nullptr, nullptr);
  context->RSSetViewports(0, nullptr);
  ASSERT_TRUE(drawable->BeginDraw());
  drawable->EndDraw();
  UINT viewports = 1;
  D3D11_VIEWPORT viewport;
  context->RSGetViewports(&viewports, &viewport);
  EXPECT_EQ(viewports, 0u);
  ID3D11RenderTargetView* target = nullptr;
  context->OMGetRenderTargets(1, &target, nullptr);
  EXPECT_EQ(target, nullptr);
  if (target) target->Release();
}

TEST(DX11DrawableTexture, CopiesBetweenDeviceTexturesStayOnTheDevice) {
  DX11Rig rig(4, 4);
  auto source = MakeDrawable(rig, 4, 4);
  ASSERT_TRUE(source->Clear());
  PaintInto(rig, *source, FloatRect(0, 0, 1, 1), 0xFF0000FF);
  auto dest = MakeDrawable(rig, 4, 4, true);
  ASSERT_TRUE(dest->Clear());
  ASSERT_TRUE(dest->CopyRect(Point2i(3, 3), source.get(), IntRect(0, 0, 1, 1)));
  // Read back through a lockable copy.
  const std::vector<TIntColor> zeros(16, 0);
  auto readBack = rig.MakeTexture(TPixelFormat::A8R8G8B8, 4, 4, zeros.data());
  ASSERT_TRUE(readBack->CopyFrom(dest.get()));
  EXPECT_EQ(readBack->Surface()->GetPixel(3, 3), 0xFF0000FFu);
  EXPECT_EQ(readBack->Surface()->GetPixel(0, 0), 0u);
  // A lockable of another format cannot be copied on the device.
  const std::uint8_t luminance = 0x80;
  auto gray = rig.MakeTexture(TPixelFormat::L8, 1, 1, &luminance);
  EXPECT_FALSE(dest->CopyFrom(gray.get()));
}

TEST(DX11DrawableTexture, DepthBufferIsMadeOnRequest) {
  DX11Rig rig(4, 4);
  for (const TDepthStencil mode : {TDepthStencil::None, TDepthStencil::DepthOnly, TDepthStencil::Full}) {
    auto t = rig.Provider.CreateDrawableTexture(rig.Device.get(), false);
    auto* dx11 = static_cast<TDX11DrawableTexture*>(t.get());
    t->SetSize(Point2i(4, 4));
    t->SetDepthStencil(mode);
    t->SetMultisamples(4);  // the software device only has single samples
    ASSERT_TRUE(t->Initialize());
    EXPECT_EQ(t->Multisamples(), 1);
    EXPECT_EQ(dx11->DepthStencilView() != nullptr, mode != TDepthStencil::None);
    EXPECT_TRUE(t->Clear());
  }
}

}  // namespace
}  // namespace nuvek::testing
