// Canvas decomposition throughput against the recording backend with recording turned off
// (a null backend), and the cost of a cached image lookup.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <numbers>
#include <string>

#include <unistd.h>

#include "render/atlas_image.h"
#include "render/image_manager.h"
#include "tests/support/raw_image_format.h"
#include "tests/support/recording_backend.h"

namespace nuvek {
namespace {

struct TNullBackend {
  TNullBackend() { B.Canvas->Recording = false; }
  TRecordingBackend B;
  TRecordingCanvas& C = *B.Canvas;
};

void BM_FillRect(benchmark::State& State) {
  TNullBackend N;
  float X = 0.0f;
  for (auto _ : State) {
    N.C.FillRect(FloatRect(X, 20.0f, 30.0f, 40.0f), 0xFF336699u);
    X += 1.0f;
    if (X > 1000.0f) X = 0.0f;
  }
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_FillRect);

void BM_FrameRect(benchmark::State& State) {
  TNullBackend N;
  for (auto _ : State) N.C.FrameRect(FloatRect(10.0f, 20.0f, 30.0f, 40.0f), TColorRect(1, 2, 3, 4));
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_FrameRect);

void BM_TexQuad(benchmark::State& State) {
  TNullBackend N;
  TAtlasImage Image(N.B.Device.get());
  Image.InsertTexture(256, 128);
  for (auto _ : State) {
    N.C.UseImagePx(&Image, Quad(16.0f, 16.0f, 32.0f, 32.0f), 0);
    N.C.TexQuad(Quad(100.0f, 100.0f, 32.0f, 32.0f), ColorRectWhite);
  }
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_TexQuad);

void BM_FillArc32(benchmark::State& State) {
  TNullBackend N;
  const TColorRect Colors(0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu);
  for (auto _ : State)
    N.C.FillArc(Point2f(100.0f, 100.0f), Point2f(40.0f, 30.0f), 0.0f, std::numbers::pi_v<float>, 32, Colors);
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_FillArc32);

void BM_GetImageCached(benchmark::State& State) {
  namespace fs = std::filesystem;
  const fs::path Root = fs::temp_directory_path() / ("nuvek_bench_images_" + std::to_string(::getpid()));
  fs::create_directories(Root);
  for (int I = 0; I < 200; ++I) WriteRawImage((Root / ("image_" + std::to_string(I) + ".png")).string(), 4, 4, 0xFFFFFFFFu);
  {
    TRecordingBackend B;
    TRawImageFormatHandler Raw(B.Formats.get());
    TImageManager M(B.Device.get(), B.Canvas.get());
    M.SetRoot(Root.string());
    const std::string Key = "image_123.png";
    M.GetImage(Key);
    for (auto _ : State) benchmark::DoNotOptimize(M.GetImage(Key));
  }
  fs::remove_all(Root);
}
BENCHMARK(BM_GetImageCached);

}  // namespace
}  // namespace nuvek

BENCHMARK_MAIN();
