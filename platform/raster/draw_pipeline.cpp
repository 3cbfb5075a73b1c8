#include "platform/raster/draw_pipeline.h"

#include <algorithm>
#include <cmath>

#include "platform/raster/draw_queue.h"
#include "platform/raster/draw_record.h"
#include "platform/raster/primitive_raster.h"
#include "platform/raster/worker_pool.h"

namespace nuvek::raster {

// Rasterizes primitives [first, last] of a recorded draw into the rows of a band.
void DrawPipeline::Execute(const DrawRecord& rec, int band, std::size_t first, std::size_t last,
                           ExecuteScratch& scratch) const {
  // The last band takes every row below it, whatever the target's height.
  const int bandTop = band * FBandHeight;
  const int bandBottom = band + 1 == FBandCount ? rec.clip.bottom : bandTop + FBandHeight;
  DrawState& ds = *scratch.state;
  ds.clip = rec.clip;
  ds.clip.top = std::max(ds.clip.top, bandTop);
  ds.clip.bottom = std::min(ds.clip.bottom, bandBottom);
  if (ds.clip.top >= ds.clip.bottom) return;
  ds.cull = rec.cull;
  ds.frontCCW = rec.frontCCW;
  ds.flatDepth = rec.vj.passThrough;
  PixelStage& st = ds.stage;
  st.Configure(rec.pixel);
  std::vector<std::uint32_t>& span = scratch.span;
  if (span.size() < std::size_t(st.target.width) * 2) span.resize(std::size_t(st.target.width) * 2);
  st.span = span.data();
  st.spanColors = span.data() + st.target.width;
  const int perPrimitive = rec.perPrimitive, attrCount = rec.attrCount;
  const float gx0 = rec.gx0, gy0 = rec.gy0, gx1 = rec.gx1, gy1 = rec.gy1;
  const float* const floats = FScreen.data() + rec.floatBase;
  const std::size_t firstVertex = rec.firstVertex, stride = rec.stride;
  auto vertex = [&](std::uint32_t k) {
    return reinterpret_cast<const Vertex*>(floats + (k - firstVertex) * stride);
  };
  const std::uint8_t* const flags = FFlags.data();
  const std::uint32_t* const slots = FSlots.data() + rec.firstSlot;
  const PrimInfo* const info = FPrims.data() + rec.firstPrim;
  for (std::size_t p = first; p <= last; ++p) {
    const PrimInfo i = info[p];
    if (i.kind <= kPrimConsumed || band < i.bandLo || band > i.bandHi) continue;
    const std::uint32_t* slot = slots + p * perPrimitive;
    if (i.kind == kPrimRectangle) {
      st.perspective = false;
      const Vertex* corners[4] = {vertex(slot[0]), vertex(slot[1]), vertex(slot[2]), vertex(slot[4])};
      RasterRectangle(ds, corners, attrCount);
      continue;
    }
    std::uint8_t any = 0;
    const Vertex* prim[3];
    for (int k = 0; k < perPrimitive; ++k) {
      any |= flags[slot[k]];
      prim[k] = vertex(slot[k]);
    }
    const bool perspective = any & kVertexPerspective;
    st.perspective = perspective;
    const bool fastBefore = st.fast;
    if (perspective) st.fast = false;
    switch (i.kind) {
      case kPrimPoint:
        if (std::fabs(prim[0]->x) < 1e9f && std::fabs(prim[0]->y) < 1e9f) RasterPoint(ds, *prim[0], attrCount);
        break;
      case kPrimLine: RasterLine(ds, *prim[0], *prim[1], attrCount, gx0, gy0, gx1, gy1); break;
      default: ClipAndRaster(ds, prim, attrCount, gx0, gy0, gx1, gy1); break;
    }
    st.fast = fastBefore;
  }
}

ExecuteScratch::ExecuteScratch() : state(std::make_unique<DrawState>()) {}
ExecuteScratch::~ExecuteScratch() = default;
ExecuteScratch::ExecuteScratch(ExecuteScratch&&) noexcept = default;
ExecuteScratch& ExecuteScratch::operator=(ExecuteScratch&&) noexcept = default;

DrawPipeline::DrawPipeline() : FScratch(1), FLinkage(std::make_unique<ProgramLinkage[]>(kKeptLinkages)) {}

DrawPipeline::~DrawPipeline() {
  Finish();
  SettleQueue();
}

void DrawPipeline::SetWorkerThreads(int count) {
  Finish();
  SettleQueue();
  count = std::clamp(count, 0, 64);
  if (count == WorkerThreads()) return;
  // Threads switched off are kept asleep, with what they have learnt of the machine, and
  // come back when as many are asked for again.
  if (count == 0) {
    FParkedPool = std::move(FPool);
    FParkedStream = std::move(FStream);
  } else if (FParkedPool && FParkedPool->Threads() == count) {
    FPool = std::move(FParkedPool);
    FStream = std::move(FParkedStream);
  } else {
    FParkedPool.reset();
    FParkedStream.reset();
    FPool = std::make_unique<WorkerPool>(count);
    FStream = std::make_unique<QueueStream>();
  }
  FScratch.resize(std::max(FScratch.size(), std::size_t(count) + 1));
  // Records are read by the threads while the caller adds more: they never move.
  FRecords.reserve(kMaxRecords + 1);
}

int DrawPipeline::WorkerThreads() const { return FPool ? FPool->Threads() : 0; }

}  // namespace nuvek::raster