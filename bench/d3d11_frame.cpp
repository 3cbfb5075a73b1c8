// One 1334 x 750 frame of a UI scene through the Direct3D 11 canvas on the software
// device, and the same scene with QPainter on a QImage as the reference. The frame:
// a full-screen opaque vertical gradient; 200 buttons of 120 x 40, each a vertical
// gradient with alpha, four one-pixel borders and a 32 x 32 icon from a 512 x 512 atlas;
// 2,000 alpha-blended 16 x 16 glyphs from the same atlas.
//
// The "allocs" counter is the number of heap allocations per frame once warm.
// BM_D3D11Frame draws on the calling thread alone; BM_D3D11FrameThreaded lets the
// software device rasterize on its worker threads ("workers" of them).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/d3d11/shared_device.h"
#include "render/d3d/dx11_canvas.h"
#include "render/d3d/dx11_device.h"
#include "render/d3d/dx11_provider.h"
#include "render/d3d/dx11_texture.h"

namespace {
std::atomic<long long> gAllocations{0};
}

void* operator new(std::size_t Size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(Size ? Size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t Size) { return operator new(Size); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }

namespace nuvek {
namespace {

constexpr int kWidth = 1334, kHeight = 750;
constexpr int kAtlasSize = 512;
constexpr int kButtons = 200, kGlyphs = 2000;

// Atlas contents: icons in the top half (32 x 32 cells), glyph-like coverage in the bottom
// half (16 x 16 cells), white with varying alpha, straight alpha.
std::vector<TIntColor> MakeAtlas() {
  std::vector<TIntColor> texels(std::size_t(kAtlasSize) * kAtlasSize);
  for (int y = 0; y < kAtlasSize; ++y)
    for (int x = 0; x < kAtlasSize; ++x) {
      const int cx = x % 32 - 16, cy = y % 32 - 16;
      const int d2 = cx * cx + cy * cy;
      const TIntColor alpha = y < kAtlasSize / 2 ? (d2 < 196 ? 255u : d2 < 256 ? 128u : 0u)
                                                 : TIntColor(((x * 7 + y * 13) % 17) * 15);
      const TIntColor rgb = y < kAtlasSize / 2 ? 0x00FFC040u : 0x00FFFFFFu;
      texels[std::size_t(y) * kAtlasSize + x] = alpha << 24 | rgb;
    }
  return texels;
}

struct TButtonPlace {
  float X, Y;
  int Icon;
};
struct TGlyphPlace {
  float X, Y;
  int Cell;
};

struct TScene {
  TScene() {
    for (int i = 0; i < kButtons; ++i)
      Buttons.push_back({float(10 + (i % 10) * 132), float(10 + (i / 10) * 36), i % 64});
    for (int i = 0; i < kGlyphs; ++i)
      Glyphs.push_back({float(4 + (i % 80) * 16), float(20 + (i / 80) * 29), i % 512});
  }
  std::vector<TButtonPlace> Buttons;
  std::vector<TGlyphPlace> Glyphs;
  static TQuad IconRect(int Icon) { return Quad(float((Icon % 16) * 32), float((Icon / 16) * 32), 32, 32); }
  static TQuad GlyphRect(int Cell) {
    return Quad(float((Cell % 32) * 16), float(kAtlasSize / 2 + (Cell / 32) * 16), 16, 16);
  }
};

void D3D11Frame(benchmark::State& State, int Workers) {
  std::vector<TIntColor> target(std::size_t(kWidth) * kHeight);
  D3D11BindSharedTarget(target.data(), kWidth, kHeight, kWidth * 4);
  ID3D11DeviceContext* context = D3D11SharedContext();
  const UINT defaultWorkers = context->WorkerThreads();
  context->SetWorkerThreads(Workers < 0 ? defaultWorkers : UINT(Workers));
  TFireDX11Provider provider(nullptr);
  auto device = provider.CreateDevice();
  static_cast<TFireDX11Device*>(device.get())->Initialize();
  auto canvas = provider.CreateCanvas(device.get());
  canvas->Initialize();
  auto atlas = provider.CreateLockableTexture(device.get(), false);
  atlas->SetSize(Point2i(kAtlasSize, kAtlasSize));
  atlas->SetPixelFormat(TPixelFormat::A8R8G8B8);
  atlas->Initialize();
  const std::vector<TIntColor> texels = MakeAtlas();
  TPixelSurface source;
  source.SetSize(kAtlasSize, kAtlasSize);
  std::memcpy(source.Bits(), texels.data(), texels.size() * 4);
  atlas->CopyFromSurface(&source);
  const TScene scene;

  auto frame = [&] {
    TCustomCanvas& c = *canvas;
    c.BeginScene();
    c.FillRect(FloatRect(0, 0, kWidth, kHeight), TColorRect(0xFF203040, 0xFF203040, 0xFF101820, 0xFF101820));
    for (const TButtonPlace& b : scene.Buttons) {
      c.FillRect(FloatRect(b.X, b.Y, 120, 40), TColorRect(0xC04080C0, 0xC04080C0, 0xC0204060, 0xC0204060));
      c.FillRect(FloatRect(b.X, b.Y, 120, 1), 0xFFA0C0E0);
      c.FillRect(FloatRect(b.X, b.Y + 39, 120, 1), 0xFFA0C0E0);
      c.FillRect(FloatRect(b.X, b.Y + 1, 1, 38), 0xFFA0C0E0);
      c.FillRect(FloatRect(b.X + 119, b.Y + 1, 1, 38), 0xFFA0C0E0);
      c.UseTexturePx(atlas.get(), TScene::IconRect(b.Icon));
      c.TexQuad(Quad(b.X + 4, b.Y + 4, 32, 32), ColorRectWhite, TBlendingEffect::Normal);
    }
    for (const TGlyphPlace& g : scene.Glyphs) {
      c.UseTexturePx(atlas.get(), TScene::GlyphRect(g.Cell));
      c.TexQuad(Quad(g.X, g.Y, 16, 16), TColorRect(0xFFFFFFFF), TBlendingEffect::Normal);
    }
    c.EndScene();
    context->Flush();  // the frame is done when the target holds it
  };
  frame();  // warm up: blend states, scratch memory
  const long long before = gAllocations.load();
  for (auto _ : State) {
    frame();
    benchmark::DoNotOptimize(target.data());
  }
  State.counters["allocs"] = double(gAllocations.load() - before) / double(State.iterations());
  State.counters["draws"] = canvas->CacheStall();
  State.counters["workers"] = context->WorkerThreads();
  atlas.reset();
  canvas.reset();
  device.reset();
  D3D11UnbindSharedTarget();
  context->SetWorkerThreads(defaultWorkers);
}

void BM_D3D11Frame(benchmark::State& State) { D3D11Frame(State, 0); }
BENCHMARK(BM_D3D11Frame)->Unit(benchmark::kMillisecond);
void BM_D3D11FrameThreaded(benchmark::State& State) { D3D11Frame(State, -1); }
BENCHMARK(BM_D3D11FrameThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QPainterFrame(benchmark::State& State) {
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const std::vector<TIntColor> texels = MakeAtlas();
  QImage atlas = QImage(reinterpret_cast<const uchar*>(texels.data()), kAtlasSize, kAtlasSize, kAtlasSize * 4,
                        QImage::Format_ARGB32)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const TScene scene;
  QLinearGradient background(0, 0, 0, kHeight);
  background.setColorAt(0, QColor::fromRgba(0xFF203040));
  background.setColorAt(1, QColor::fromRgba(0xFF101820));
  QLinearGradient button(0, 0, 0, 40);
  button.setColorAt(0, QColor::fromRgba(0xC04080C0));
  button.setColorAt(1, QColor::fromRgba(0xC0204060));
  const QColor border = QColor::fromRgba(0xFFA0C0E0);

  auto frame = [&] {
    QPainter p(&target);
    p.fillRect(QRectF(0, 0, kWidth, kHeight), background);
    for (const TButtonPlace& b : scene.Buttons) {
      p.save();
      p.translate(b.X, b.Y);
      p.fillRect(QRectF(0, 0, 120, 40), button);
      p.restore();
      p.fillRect(QRectF(b.X, b.Y, 120, 1), border);
      p.fillRect(QRectF(b.X, b.Y + 39, 120, 1), border);
      p.fillRect(QRectF(b.X, b.Y + 1, 1, 38), border);
      p.fillRect(QRectF(b.X + 119, b.Y + 1, 1, 38), border);
      const TQuad icon = TScene::IconRect(b.Icon);
      p.drawImage(QPointF(b.X + 4, b.Y + 4), atlas, QRectF(icon.TopLeft.X, icon.TopLeft.Y, 32, 32));
    }
    for (const TGlyphPlace& g : scene.Glyphs) {
      const TQuad glyph = TScene::GlyphRect(g.Cell);
      p.drawImage(QPointF(g.X, g.Y), atlas, QRectF(glyph.TopLeft.X, glyph.TopLeft.Y, 16, 16));
    }
  };
  frame();
  const long long before = gAllocations.load();
  for (auto _ : State) {
    frame();
    benchmark::DoNotOptimize(target.constBits());
  }
  State.counters["allocs"] = double(gAllocations.load() - before) / double(State.iterations());
}
BENCHMARK(BM_QPainterFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvek

BENCHMARK_MAIN();
