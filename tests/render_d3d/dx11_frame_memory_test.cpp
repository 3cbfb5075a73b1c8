#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/render_d3d/dx11_fixture.h"
#include "tests/support/counted_allocations.h"

namespace nuvek::testing {
namespace {

// A frame as a UI draws one: buttons of a gradient, four borders and an icon, each from
// one of two textures, and then two thousand glyph quads, which the canvas batches into
// long draws.
void DrawFrame(DX11Rig& Rig, TDX11LockableTexture* const* Atlases, int Buttons) {
  TCustomCanvas& c = *Rig.Canvas;
  c.BeginScene();
  c.FillRect(FloatRect(0, 0, 320, 240), TColorRect(0xFF203040, 0xFF203040, 0xFF101820, 0xFF101820));
  for (int i = 0; i < Buttons; ++i) {
    const float x = float(i % 10 * 31), y = float(i / 10 % 20 * 12);
    c.FillRect(FloatRect(x, y, 30, 11), TColorRect(0xC04080C0u + TIntColor(i), 0xC04080C0u, 0xC0204060u, 0xC0204060u));
    c.FillRect(FloatRect(x, y, 30, 1), 0xFFA0C0E0);
    c.FillRect(FloatRect(x, y + 10, 30, 1), 0xFFA0C0E0);
    c.FillRect(FloatRect(x, y + 1, 1, 9), 0xFFA0C0E0);
    c.FillRect(FloatRect(x + 29, y + 1, 1, 9), 0xFFA0C0E0);
    c.UseTexturePx(Atlases[i % 2], Quad(float(i % 4) * 8, 0, 8, 8));
    c.TexQuad(Quad(x + 2, y + 2, 8, 8), ColorRectWhite, TBlendingEffect::Normal);
  }
  for (int k = 0; k < 2000; ++k) {
    c.UseTexturePx(Atlases[0], Quad(float(k % 4) * 8, 0, 8, 8));
    c.TexQuad(Quad(float(k % 40) * 8, float(k / 40 % 30) * 8, 8, 8), TColorRect(0xFFFFFFFF), TBlendingEffect::Normal);
  }
  c.EndScene();
}

// The first frame with threads sizes the queue, although its queues were cut short for
// room: every frame like it afterwards allocates nothing, also once threads that were
// switched off come back.
TEST(DX11Threads, FramesAfterTheFirstAllocateNothing) {
  DX11Rig rig(320, 240);
  std::vector<TIntColor> texels(32 * 8);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = TIntColor((i * 53) % 256) << 24 | 0x0040C0FFu;
  auto first = rig.MakeTexture(TPixelFormat::A8R8G8B8, 32, 8, texels.data());
  auto second = rig.MakeTexture(TPixelFormat::A8R8G8B8, 32, 8, texels.data());
  TDX11LockableTexture* const atlases[2] = {first.get(), second.get()};
  ID3D11DeviceContext* context = D3D11SharedContext();
  const UINT workers = context->WorkerThreads();
  context->SetWorkerThreads(3);
  for (int buttons : {200, 120, 300}) {
    DrawFrame(rig, atlases, buttons);
    rig.Sync();
    for (int frame = 2; frame <= 3; ++frame) {
      const long long before = gAllocations.load();
      DrawFrame(rig, atlases, buttons);
      rig.Sync();
      EXPECT_EQ(gAllocations.load() - before, 0) << buttons << " buttons, frame " << frame;
    }
  }
  // Threads switched off for a while and back, as when they stand down: their first frame
  // finds the queue as it was.
  context->SetWorkerThreads(0);
  DrawFrame(rig, atlases, 300);
  rig.Sync();
  context->SetWorkerThreads(3);
  const long long before = gAllocations.load();
  DrawFrame(rig, atlases, 300);
  rig.Sync();
  EXPECT_EQ(gAllocations.load() - before, 0) << "after the threads came back";
  context->SetWorkerThreads(workers);
}

}  // namespace
}  // namespace nuvek::testing
