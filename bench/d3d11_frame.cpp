// One 1334 x 750 frame of a UI scene through the Direct3D 11 canvas on the software
// device, against the same frame drawn with QPainter on a QImage in the same iteration.
// The frame: a full-screen opaque vertical gradient; 200 buttons of 120 x 40, each a
// vertical gradient with alpha, four one-pixel borders and a 32 x 32 icon from a
// 512 x 512 atlas; 2,000 alpha-blended 16 x 16 glyphs from the same atlas. Two scenes:
// "distinct" gives every button its own gradient, "skinned" shares 10 button styles, as
// a skinned game UI does.
//
// Every iteration draws the project's frame and QPainter's frame back to back, so both
// see the same machine; the reported time is the project's, and "qpainter_ratio" is
// QPainter's time over the project's (above 1: the project is faster).
//   OneCore   the calling thread alone, pinned to one core (no workers)
//   Threads   the software device's default worker threads
//   Loaded    the default workers while one spinning thread per core competes for the
//             machine; "one_thread_ratio" is the threaded frame over a one-thread frame
//             drawn in the same iteration (at most 1.1: threads never hurt)
// "allocs" counts heap allocations per warm frame of the project's renderer; "record_ms"
// is the calling thread's part of the project's frame up to the scene's end, before it
// waits for the frame (with threads, the recording the workers cannot take off it).
// The same frame also goes through the Direct3D 9 backend on its own shared software
// device with the same threads: "dx9_ms", "dx9_ratio" (its time over the Direct3D 11
// backend's; at most 1.15 on one core) and "dx9_allocs".

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "bench/frame_timing.h"
#include "platform/d3d11/shared_device.h"
#include "platform/d3d9/shared_device.h"
#include "render/d3d/dx11_canvas.h"
#include "render/d3d/dx11_device.h"
#include "render/d3d/dx11_provider.h"
#include "render/d3d/dx11_texture.h"
#include "render/d3d/dx9_provider.h"
#include "tests/support/counted_allocations.h"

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

struct TButtonStyle {
  TIntColor Top, Bottom;
};
struct TButtonPlace {
  float X, Y;
  int Icon, Style;
};
struct TGlyphPlace {
  float X, Y;
  int Cell;
};

struct TScene {
  explicit TScene(int Styles) {
    for (int s = 0; s < Styles; ++s) {
      const TIntColor shift = TIntColor(s * 37 % 64);
      Styles_.push_back({0xC04080C0u + (shift << 16) - shift, 0xC0204060u + (shift << 8)});
    }
    for (int i = 0; i < kButtons; ++i)
      Buttons.push_back({float(10 + (i % 10) * 132), float(10 + (i / 10) * 36), i % 64, i % Styles});
    for (int i = 0; i < kGlyphs; ++i)
      Glyphs.push_back({float(4 + (i % 80) * 16), float(20 + (i / 80) * 29), i % 512});
  }
  std::vector<TButtonStyle> Styles_;
  std::vector<TButtonPlace> Buttons;
  std::vector<TGlyphPlace> Glyphs;
  static TQuad IconRect(int Icon) { return Quad(float((Icon % 16) * 32), float((Icon / 16) * 32), 32, 32); }
  static TQuad GlyphRect(int Cell) {
    return Quad(float((Cell % 32) * 16), float(kAtlasSize / 2 + (Cell / 32) * 16), 16, 16);
  }
};

constexpr TIntColor kBackTop = 0xFF203040, kBackBottom = 0xFF101820, kBorder = 0xFFA0C0E0;

// The host's side of each backend's shared software device: binding the frame's memory,
// waiting for the frame and the worker threads.
struct TD3D11Host {
  using TProvider = TFireDX11Provider;
  static void Bind(TIntColor* Bits) { D3D11BindSharedTarget(Bits, kWidth, kHeight, kWidth * 4); }
  static void Unbind() { D3D11UnbindSharedTarget(); }
  static void Flush() { D3D11SharedContext()->Flush(); }
  static UINT Workers() { return D3D11SharedContext()->WorkerThreads(); }
  static void SetWorkers(UINT Count) { D3D11SharedContext()->SetWorkerThreads(Count); }
};
struct TD3D9Host {
  using TProvider = TFireDX9Provider;
  static void Bind(TIntColor* Bits) { D3D9BindSharedTarget(Bits, kWidth, kHeight, kWidth * 4); }
  static void Unbind() { D3D9UnbindSharedTarget(); }
  static void Flush() { D3D9SharedDevice()->Flush(); }
  static UINT Workers() { return D3D9SharedDevice()->WorkerThreads(); }
  static void SetWorkers(UINT Count) { D3D9SharedDevice()->SetWorkerThreads(Count); }
};

// The project's renderer: a Direct3D backend on its shared software device.
template <class THost>
class TProjectFrame {
 public:
  TProjectFrame() : FTarget(std::size_t(kWidth) * kHeight) {
    FDefaultWorkers = THost::Workers();
    THost::Bind(FTarget.data());
    FDevice = FProvider.CreateDevice();
    static_cast<TCustomStateDevice*>(FDevice.get())->Initialize();
    FCanvas = FProvider.CreateCanvas(FDevice.get());
    FCanvas->Initialize();
    FAtlas = FProvider.CreateLockableTexture(FDevice.get(), false);
    FAtlas->SetSize(Point2i(kAtlasSize, kAtlasSize));
    FAtlas->SetPixelFormat(TPixelFormat::A8R8G8B8);
    FAtlas->Initialize();
    const std::vector<TIntColor> texels = MakeAtlas();
    TPixelSurface source;
    source.SetSize(kAtlasSize, kAtlasSize);
    std::memcpy(source.Bits(), texels.data(), texels.size() * 4);
    FAtlas->CopyFromSurface(&source);
  }
  ~TProjectFrame() {
    FAtlas.reset();
    FCanvas.reset();
    FDevice.reset();
    THost::Unbind();
    THost::SetWorkers(FDefaultWorkers);
  }
  // 0: the calling thread alone; -1: the device's default.
  void SetWorkers(int Workers) { THost::SetWorkers(Workers < 0 ? FDefaultWorkers : UINT(Workers)); }
  int Workers() const { return int(THost::Workers()); }
  int DrawCalls() const { return FCanvas->CacheStall(); }

  void Draw(const TScene& Scene) {
    const TClock::time_point start = TClock::now();
    TCustomCanvas& c = *FCanvas;
    c.BeginScene();
    c.FillRect(FloatRect(0, 0, kWidth, kHeight), TColorRect(kBackTop, kBackTop, kBackBottom, kBackBottom));
    for (const TButtonPlace& b : Scene.Buttons) {
      const TButtonStyle& s = Scene.Styles_[std::size_t(b.Style)];
      c.FillRect(FloatRect(b.X, b.Y, 120, 40), TColorRect(s.Top, s.Top, s.Bottom, s.Bottom));
      c.FillRect(FloatRect(b.X, b.Y, 120, 1), kBorder);
      c.FillRect(FloatRect(b.X, b.Y + 39, 120, 1), kBorder);
      c.FillRect(FloatRect(b.X, b.Y + 1, 1, 38), kBorder);
      c.FillRect(FloatRect(b.X + 119, b.Y + 1, 1, 38), kBorder);
      c.UseTexturePx(FAtlas.get(), TScene::IconRect(b.Icon));
      c.TexQuad(Quad(b.X + 4, b.Y + 4, 32, 32), ColorRectWhite, TBlendingEffect::Normal);
    }
    for (const TGlyphPlace& g : Scene.Glyphs) {
      c.UseTexturePx(FAtlas.get(), TScene::GlyphRect(g.Cell));
      c.TexQuad(Quad(g.X, g.Y, 16, 16), TColorRect(0xFFFFFFFF), TBlendingEffect::Normal);
    }
    c.EndScene();
    FRecordMs += std::chrono::duration<double, std::milli>(TClock::now() - start).count();
    THost::Flush();  // the frame is done when the target holds it
    benchmark::DoNotOptimize(FTarget.data());
  }
  // Milliseconds from each scene's start to its end, summed since the last call.
  double TakeRecordMs() { return std::exchange(FRecordMs, 0.0); }

 private:
  std::vector<TIntColor> FTarget;
  UINT FDefaultWorkers = 0;
  typename THost::TProvider FProvider{nullptr};
  std::unique_ptr<TCustomDevice> FDevice;
  std::unique_ptr<TCustomCanvas> FCanvas;
  std::unique_ptr<TCustomLockableTexture> FAtlas;
  double FRecordMs = 0;
};

// The reference: the same frame with Qt's raster QPainter; gradients are made once per
// style, as a QPainter-based UI would keep them.
class TQPainterFrame {
 public:
  explicit TQPainterFrame(const TScene& Scene) : FTarget(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied) {
    const std::vector<TIntColor> texels = MakeAtlas();
    FAtlas = QImage(reinterpret_cast<const uchar*>(texels.data()), kAtlasSize, kAtlasSize, kAtlasSize * 4,
                    QImage::Format_ARGB32)
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    FBackground = QLinearGradient(0, 0, 0, kHeight);
    FBackground.setColorAt(0, QColor::fromRgba(kBackTop));
    FBackground.setColorAt(1, QColor::fromRgba(kBackBottom));
    for (const TButtonStyle& s : Scene.Styles_) {
      QLinearGradient g(0, 0, 0, 40);
      g.setColorAt(0, QColor::fromRgba(s.Top));
      g.setColorAt(1, QColor::fromRgba(s.Bottom));
      FButtons.push_back(g);
    }
  }
  void Draw(const TScene& Scene) {
    QPainter p(&FTarget);
    p.fillRect(QRectF(0, 0, kWidth, kHeight), FBackground);
    const QColor border = QColor::fromRgba(kBorder);
    for (const TButtonPlace& b : Scene.Buttons) {
      p.save();
      p.translate(b.X, b.Y);
      p.fillRect(QRectF(0, 0, 120, 40), FButtons[std::size_t(b.Style)]);
      p.restore();
      p.fillRect(QRectF(b.X, b.Y, 120, 1), border);
      p.fillRect(QRectF(b.X, b.Y + 39, 120, 1), border);
      p.fillRect(QRectF(b.X, b.Y + 1, 1, 38), border);
      p.fillRect(QRectF(b.X + 119, b.Y + 1, 1, 38), border);
      const TQuad icon = TScene::IconRect(b.Icon);
      p.drawImage(QPointF(b.X + 4, b.Y + 4), FAtlas, QRectF(icon.TopLeft.X, icon.TopLeft.Y, 32, 32));
    }
    for (const TGlyphPlace& g : Scene.Glyphs) {
      const TQuad glyph = TScene::GlyphRect(g.Cell);
      p.drawImage(QPointF(g.X, g.Y), FAtlas, QRectF(glyph.TopLeft.X, glyph.TopLeft.Y, 16, 16));
    }
    p.end();
    benchmark::DoNotOptimize(FTarget.constBits());
  }

 private:
  QImage FTarget;
  QImage FAtlas;
  QLinearGradient FBackground;
  std::vector<QLinearGradient> FButtons;
};

// One spinning thread per core at normal priority, for the lifetime of the object.
class TBackgroundLoad {
 public:
  TBackgroundLoad() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
      FThreads.emplace_back([this] {
        volatile unsigned long long spin = 0;
        while (!FStop.load(std::memory_order_relaxed)) spin = spin + 1;
      });
  }
  ~TBackgroundLoad() {
    FStop = true;
    for (std::thread& t : FThreads) t.join();
  }

 private:
  std::atomic<bool> FStop{false};
  std::vector<std::thread> FThreads;
};


enum class TMode { OneCore, Threads, Loaded };

void Frame(benchmark::State& State, int Styles, TMode Mode) {
  const TScene scene(Styles);
  TProjectFrame<TD3D11Host> project;
  TProjectFrame<TD3D9Host> dx9;
  TQPainterFrame reference(scene);
  project.SetWorkers(Mode == TMode::OneCore ? 0 : -1);
  dx9.SetWorkers(Mode == TMode::OneCore ? 0 : -1);
  std::optional<TPinnedToOneCore> pinned;
  if (Mode == TMode::OneCore) pinned.emplace();
  std::optional<TBackgroundLoad> load;
  if (Mode == TMode::Loaded) load.emplace();

  // Under load every iteration also draws a one-thread frame, the measure the threads must
  // not fall behind, after the same frames as the threaded one (switching the threads off
  // only puts them to sleep).
  auto oneThreadFrame = [&] {
    project.SetWorkers(0);
    const double ms = TimeMs([&] { project.Draw(scene); });
    project.TakeRecordMs();  // record_ms is the threaded frame's
    project.SetWorkers(-1);
    dx9.Draw(scene);
    reference.Draw(scene);
    return ms;
  };
  project.Draw(scene);  // warm up: blend states, scratch memory
  dx9.Draw(scene);
  reference.Draw(scene);
  if (Mode == TMode::Loaded) oneThreadFrame();
  double projectMs = 0, referenceMs = 0, dx9Ms = 0, oneThreadMs = 0;
  long long allocations = 0, dx9Allocations = 0;
  project.TakeRecordMs();
  double recordMs = 0;
  for (auto _ : State) {
    long long before = testing::gAllocations.load();
    const double ms = TimeMs([&] { project.Draw(scene); });
    recordMs += project.TakeRecordMs();
    allocations += testing::gAllocations.load() - before;
    projectMs += ms;
    before = testing::gAllocations.load();
    dx9Ms += TimeMs([&] { dx9.Draw(scene); });
    dx9Allocations += testing::gAllocations.load() - before;
    referenceMs += TimeMs([&] { reference.Draw(scene); });
    if (Mode == TMode::Loaded) oneThreadMs += oneThreadFrame();
    State.SetIterationTime(ms / 1000.0);
  }
  const double n = double(State.iterations());
  State.counters["record_ms"] = recordMs / n;
  State.counters["qpainter_ms"] = referenceMs / n;
  State.counters["qpainter_ratio"] = referenceMs / projectMs;
  State.counters["workers"] = project.Workers();
  if (Mode == TMode::Loaded) State.counters["one_thread_ratio"] = projectMs / oneThreadMs;
  State.counters["allocs"] = double(allocations) / n;
  State.counters["dx9_ms"] = dx9Ms / n;
  State.counters["dx9_ratio"] = dx9Ms / projectMs;
  State.counters["dx9_allocs"] = double(dx9Allocations) / n;
  State.counters["draws"] = project.DrawCalls();
}

constexpr int kDistinct = kButtons, kSkinned = 10;
void BM_FrameDistinctOneCore(benchmark::State& S) { Frame(S, kDistinct, TMode::OneCore); }
void BM_FrameSkinnedOneCore(benchmark::State& S) { Frame(S, kSkinned, TMode::OneCore); }
void BM_FrameDistinctThreads(benchmark::State& S) { Frame(S, kDistinct, TMode::Threads); }
void BM_FrameSkinnedThreads(benchmark::State& S) { Frame(S, kSkinned, TMode::Threads); }
void BM_FrameDistinctLoaded(benchmark::State& S) { Frame(S, kDistinct, TMode::Loaded); }
void BM_FrameSkinnedLoaded(benchmark::State& S) { Frame(S, kSkinned, TMode::Loaded); }
BENCHMARK(BM_FrameDistinctOneCore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameSkinnedOneCore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameDistinctThreads)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameSkinnedThreads)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameDistinctLoaded)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameSkinnedLoaded)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace nuvek

BENCHMARK_MAIN();
