// Conversion, premultiplication and mip-map throughput of 1024 x 1024 surfaces, in pixels
// per second (items/s).
#include <benchmark/benchmark.h>

#include <random>

#include "render/pixel_surface.h"

namespace {

using nuvek::TPixelFormat;
using nuvek::TPixelSurface;

constexpr int Side = 1024;

void FillRandom(TPixelSurface& S) {
  std::mt19937 Random(1);
  for (int Y = 0; Y < S.Height(); ++Y)
    for (int X = 0; X < S.Width(); ++X) S.SetPixel(X, Y, static_cast<nuvek::TIntColor>(Random()));
}

// Arg 0: direction (0 from A8R8G8B8, 1 to A8R8G8B8), Arg 1: the other format.
void BM_Convert(benchmark::State& State) {
  const bool ToWorking = State.range(0) == 1;
  const auto Other = static_cast<TPixelFormat>(State.range(1));
  TPixelSurface Working, Converted;
  Working.SetSize(Side, Side, TPixelFormat::A8R8G8B8);
  Converted.SetSize(Side, Side, Other);
  FillRandom(Working);
  Converted.CopyRect({0, 0}, &Working, nuvek::ZeroIntRect);
  TPixelSurface& Dest = ToWorking ? Working : Converted;
  const TPixelSurface& Source = ToWorking ? Converted : Working;
  for (auto _ : State) {
    Dest.CopyRect({0, 0}, &Source, nuvek::ZeroIntRect);
    benchmark::DoNotOptimize(Dest.Bits());
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * Side * Side);
}
BENCHMARK(BM_Convert)
    ->ArgNames({"to_argb", "format"})
    ->Args({0, int(TPixelFormat::A8B8G8R8)})
    ->Args({1, int(TPixelFormat::A8B8G8R8)})
    ->Args({0, int(TPixelFormat::R5G6B5)})
    ->Args({1, int(TPixelFormat::R5G6B5)})
    ->Args({0, int(TPixelFormat::L8)})
    ->Args({1, int(TPixelFormat::L8)});

void BM_PremultiplyAlpha(benchmark::State& State) {
  TPixelSurface Original, Work;
  Original.SetSize(Side, Side);
  FillRandom(Original);
  Work.CopyFrom(&Original);
  for (auto _ : State) {
    // Premultiplying again keeps the data varied; the result is not checked here.
    Work.PremultiplyAlpha();
    benchmark::DoNotOptimize(Work.Bits());
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * Side * Side);
}
BENCHMARK(BM_PremultiplyAlpha);

void BM_GenerateMipMaps(benchmark::State& State) {
  nuvek::TPixelMipMapSurface S;
  S.SetSize(Side, Side);
  FillRandom(S);
  for (auto _ : State) {
    S.GenerateMipMaps();
    benchmark::DoNotOptimize(S.MipMaps().Count());
  }
  State.SetItemsProcessed(State.iterations() * Side * Side);
}
BENCHMARK(BM_GenerateMipMaps);

}  // namespace

BENCHMARK_MAIN();
