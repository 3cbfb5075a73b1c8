#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/render_d3d/dx11_fixture.h"

namespace nuvek::testing {
namespace {

// A scene with every row path of the rasterizer: gradients, thin borders, images at their
// own size and stretched, off the pixel grid, clipped, lines, points and a loose triangle.
// Its images come from three atlases in turn, so queued draws bind more textures than
// the last two draws did.
void DrawScene(DX11Rig& Rig, TDX11LockableTexture* const* Atlases, float Offset) {
  TCustomCanvas& c = *Rig.Canvas;
  c.BeginScene();
  c.FillRect(FloatRect(0, 0, 97, 83), TColorRect(0xFF203040, 0xFF203040, 0xFF101820, 0xFF101820));
  for (int i = 0; i < 24; ++i) {
    const float x = float((i % 4) * 24) + Offset * float(i % 3), y = float((i / 4) * 14) + Offset;
    c.SetClipRect(i % 5 == 0 ? IntRect(int(x) + 3, int(y) + 2, 12, 6) : IntRect(0, 0, 97, 83));
    c.FillRect(FloatRect(x, y, 22, 12), TColorRect(0xC04080C0, 0x20F080C0, 0xC0204060, 0x10204060),
               i % 4 ? TBlendingEffect::Normal : TBlendingEffect::Add);
    c.FillRect(FloatRect(x, y, 22, 1), 0xFFA0C0E0);
    c.FillRect(FloatRect(x, y + 1, 1, 10), 0x7FA0C0E0);
    c.UseTexturePx(Atlases[i % 3], Quad(float(i % 4) * 8, 0, 8, 8));
    c.TexQuad(Quad(x + 2, y + 2, i % 3 ? 8.0f : 13.0f, 8), i % 2 ? ColorRectWhite : TColorRect(0x80FF8040),
              TBlendingEffect::Normal);
    c.Line(Point2f(x, y), Point2f(x + 20, y + 9), TColorPair(0xFFFF0000, 0x80FF00FF));
    c.PutPixel(Point2f(x + 11, y + 6), 0xFF00FF00);
  }
  const TPoint2f tri[3] = {Point2f(3.3f, 60.1f), Point2f(90.7f, 41.2f), Point2f(40.5f, 82.9f)};
  const TIntColor colours[3] = {0x80FF0000, 0xFF00FF00, 0x400000FF};
  const std::uint32_t indices[3] = {0, 1, 2};
  c.DrawIndexedTriangles(tri, colours, indices, 3, 1, TBlendingEffect::Normal);
  c.EndScene();
}

TEST(DX11Threads, WorkerBandsDrawExactlyWhatOneThreadDraws) {
  DX11Rig rig(97, 83);
  std::unique_ptr<TDX11LockableTexture> atlases[3];
  for (int a = 0; a < 3; ++a) {
    std::vector<TIntColor> texels(32 * 8);
    for (std::size_t i = 0; i < texels.size(); ++i)
      texels[i] = TIntColor((i * 37 + std::size_t(a) * 91) % 256) << 24 | (0x00FFC040u ^ TIntColor(a) * 0x3050A0u);
    atlases[a] = rig.MakeTexture(TPixelFormat::A8R8G8B8, 32, 8, texels.data());
  }
  TDX11LockableTexture* const scene[3] = {atlases[0].get(), atlases[1].get(), atlases[2].get()};
  ID3D11DeviceContext* context = D3D11SharedContext();
  const UINT workers = context->WorkerThreads();
  for (float offset : {0.0f, 0.3f, -0.5f}) {
    std::vector<TIntColor> single;
    for (UINT threads : {0u, 3u, 6u}) {
      context->SetWorkerThreads(threads);
      rig.Fill(0x12345678u);
      DrawScene(rig, scene, offset);
      rig.Sync();
      if (threads == 0)
        single = rig.Pixels;
      else
        ASSERT_EQ(rig.Pixels, single) << threads << " workers, offset " << offset;
    }
  }
  context->SetWorkerThreads(workers);
}

// One draw of a lone triangle and then 700 overlapping rectangles: its rectangles pair
// across the pieces the workers split a draw into. Then a draw whose few indices reach
// over thousands of vertices, which the context draws at once instead of queuing.
void DrawBigDraws(DX11Rig& Rig) {
  TCustomCanvas& c = *Rig.Canvas;
  c.BeginScene();
  const TPoint2f tri[3] = {Point2f(1.2f, 1.7f), Point2f(60.4f, 5.1f), Point2f(7.5f, 70.3f)};
  const TIntColor colours[3] = {0x80FF0000, 0xFF00FF00, 0x400000FF};
  const std::uint32_t indices[3] = {0, 1, 2};
  c.DrawIndexedTriangles(tri, colours, indices, 3, 1, TBlendingEffect::Normal);
  for (int i = 0; i < 700; ++i) {
    const float x = float((i * 37) % 180) + 0.25f * float(i % 4), y = float((i * 53) % 130) + 0.5f * float(i % 3);
    c.FillRect(FloatRect(x, y, 9.5f, 7.25f), TColorRect(0x30FF8040u + TIntColor(i), 0x60408020, 0x902040FF, 0x20FFFFFF));
  }
  std::vector<TPoint2f> spread(4000, Point2f(0, 0));
  std::vector<TIntColor> spreadColours(4000, 0xC000FF80u);
  spread[0] = Point2f(150, 10);
  spread[1999] = Point2f(199, 140);
  spread[3999] = Point2f(120, 149);
  const std::uint32_t far[3] = {0, 1999, 3999};
  c.DrawIndexedTriangles(spread.data(), spreadColours.data(), far, 4000, 1, TBlendingEffect::Add);
  c.EndScene();
}

TEST(DX11Threads, BigAndScatteredDrawsMatchOneThread) {
  DX11Rig rig(200, 150);
  ID3D11DeviceContext* context = D3D11SharedContext();
  const UINT workers = context->WorkerThreads();
  std::vector<TIntColor> single;
  for (UINT threads : {0u, 3u, 6u}) {
    context->SetWorkerThreads(threads);
    rig.Fill(0xFF102030u);
    DrawBigDraws(rig);
    rig.Sync();
    if (threads == 0)
      single = rig.Pixels;
    else
      ASSERT_EQ(rig.Pixels, single) << threads << " workers";
  }
  EXPECT_GT(rig.CountPixels(0xFF102030u), 0);
  EXPECT_LT(rig.CountPixels(0xFF102030u), 200 * 150);
  context->SetWorkerThreads(workers);
}

// Hundreds of small draws (each its own call: the blend alternates) handed to the workers
// in batches while the canvas records, a big draw among them, and a texture update in the
// middle that makes the context wait for the queue. Drawn after a tiny frame, so the queue
// runs out of the room the tiny frame left it while the workers read it.
void DrawManyDraws(DX11Rig& Rig, TDX11LockableTexture* Atlas, int Draws) {
  TCustomCanvas& c = *Rig.Canvas;
  c.BeginScene();
  for (int i = 0; i < Draws; ++i) {
    const float x = float((i * 29) % 170) + 0.5f * float(i % 2), y = float((i * 17) % 140) - 4.0f;
    const TBlendingEffect blend = i % 2 ? TBlendingEffect::Normal : TBlendingEffect::Add;
    if (i % 3 == 0) {
      c.UseTexturePx(Atlas, Quad(float(i % 4) * 8, 0, 8, 8));
      c.TexQuad(Quad(x, y, 8, 8), TColorRect(0xC0FFFFFFu - TIntColor(i)), blend);
    } else {
      c.FillRect(FloatRect(x, y, 30, 14), TColorRect(0x60FF8040u + TIntColor(i), 0x40408020, 0x902040FF, 0x30FFFFFF),
                 blend);
    }
    if (i == Draws / 2) {
      for (int k = 0; k < 1200; ++k)
        c.FillRect(FloatRect(float(k % 199), float(k / 8), 1.5f, 1.25f), TColorRect(0x50FFFFFFu - TIntColor(k)),
                   TBlendingEffect::Normal);
      constexpr TIntColor kPatch = 0x80FF00FFu;
      TPixelSurface patch;
      patch.SetSize(2, 2);
      for (int k = 0; k < 4; ++k) std::memcpy(patch.Bits() + 4 * k, &kPatch, 4);
      Atlas->CopyFromSurfaceRect(Point2i(0, 0), &patch, IntRect(0, 0, 2, 2));
    }
  }
  c.EndScene();
}

TEST(DX11Threads, BatchesHandedOverWhileRecordingMatchOneThread) {
  DX11Rig rig(200, 150);
  std::vector<TIntColor> texels(32 * 8);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = TIntColor((i * 53) % 256) << 24 | 0x0040C0FFu;
  ID3D11DeviceContext* context = D3D11SharedContext();
  const UINT workers = context->WorkerThreads();
  std::vector<TIntColor> single;
  for (UINT threads : {0u, 2u, 5u, 13u}) {
    auto atlas = rig.MakeTexture(TPixelFormat::A8R8G8B8, 32, 8, texels.data());
    context->SetWorkerThreads(threads);
    rig.Fill(0xFF000000u);
    DrawManyDraws(rig, atlas.get(), 3);
    DrawManyDraws(rig, atlas.get(), 400);
    rig.Sync();
    if (threads == 0)
      single = rig.Pixels;
    else
      ASSERT_EQ(rig.Pixels, single) << threads << " workers";
  }
  context->SetWorkerThreads(workers);
}

TEST(DX11Threads, ResourceCallsWaitForQueuedDraws) {
  DX11Rig rig(16, 16);
  ID3D11DeviceContext* context = D3D11SharedContext();
  const UINT workers = context->WorkerThreads();
  context->SetWorkerThreads(2);
  rig.Canvas->BeginScene();
  rig.Canvas->FillRect(FloatRect(0, 0, 16, 16), 0xFFFF0000);
  rig.Canvas->EndScene();
  // A clear after queued draws lands after them, not under them.
  const FLOAT blue[4] = {0, 0, 1, 1};
  ComPtr<ID3D11RenderTargetView> view;
  context->OMGetRenderTargets(1, view.GetAddressOf(), nullptr);
  context->ClearRenderTargetView(view.Get(), blue);
  EXPECT_EQ(rig.CountPixels(0xFF0000FFu), 16 * 16);
  context->SetWorkerThreads(workers);
}

}  // namespace
}  // namespace nuvek::testing
