#include "platform/raster/draw_pipeline.h"

#include <algorithm>
#include <cmath>

#include "platform/raster/draw_record.h"
#include "platform/raster/worker_pool.h"

namespace nuvek::raster {

namespace {

// Work is cut into pieces of these sizes so a big draw spreads over the threads.
constexpr std::size_t kVertexChunk = 2048;
constexpr std::size_t kPrimChunk = 1024;

}  // namespace

// Rasterizes primitives [first, last] of a recorded draw into the rows of a band.
void DrawPipeline::Execute(const DrawRecord& rec, int band, std::size_t first, std::size_t last,
                           std::vector<std::uint32_t>& scratch) const {
  const int bandTop = band * FBandHeight, bandBottom = bandTop + FBandHeight;
  DrawState ds;
  ds.clip = rec.clip;
  ds.clip.top = std::max(ds.clip.top, bandTop);
  ds.clip.bottom = std::min(ds.clip.bottom, bandBottom);
  if (ds.clip.top >= ds.clip.bottom) return;
  ds.cull = rec.cull;
  ds.frontCCW = rec.frontCCW;
  PixelStage& st = ds.stage;
  st.Configure(rec.pixel);
  if (scratch.size() < std::size_t(st.target.width) * 2) scratch.resize(std::size_t(st.target.width) * 2);
  st.span = scratch.data();
  st.spanColors = scratch.data() + st.target.width;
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

DrawPipeline::DrawPipeline() : FScratch(1) {}

DrawPipeline::~DrawPipeline() { Finish(); }

void DrawPipeline::SetWorkerThreads(int count) {
  Finish();
  count = std::clamp(count, 0, 64);
  if (count == WorkerThreads()) return;
  FPool = count > 0 ? std::make_unique<WorkerPool>(count) : nullptr;
  FScratch.resize(std::size_t(count) + 1);
}

int DrawPipeline::WorkerThreads() const { return FPool ? FPool->Threads() : 0; }

void DrawPipeline::Draw(const DrawCall& call) {
  if (FRecordCount == FRecords.size()) FRecords.push_back(std::make_unique<DrawRecord>());
  DrawRecord& rec = *FRecords[FRecordCount];
  if (!Record(call, rec)) {
    // Whatever the failed draw took at the end of the stores is free again.
    if (FRecordCount == 0) FScreenCount = FScreenFloats = FSlotCount = FCopyBytes = FPrimCount = 0;
    return;
  }
  ++FRecordCount;
  // Without workers every draw is drawn at once (as is a draw that could not be queued);
  // with them the queue is bounded so its memory stays small.
  if (!FPool || !rec.vj.range || FRecordCount >= 1024 || FScreenCount >= (std::size_t(1) << 18)) Finish();
}

void DrawPipeline::RunVertexPieces(void* self, int group, int) {
  auto& p = *static_cast<DrawPipeline*>(self);
  const Group g = p.FVertexGroups[group];
  for (std::uint32_t i = g.first; i < g.last; ++i) {
    const Piece& v = p.FVertexPieces[i];
    p.ShadeVertices(*p.FRecords[v.record], v.begin, v.end);
  }
}

void DrawPipeline::RunSetUpPieces(void* self, int group, int) {
  auto& p = *static_cast<DrawPipeline*>(self);
  const Group g = p.FSetUpGroups[group];
  for (std::uint32_t i = g.first; i < g.last; ++i) {
    Piece& s = p.FSetUpPieces[i];
    s.consumesNext =
        p.SetUp(*p.FRecords[s.record], s.begin, s.end, false, p.FBandRanges.data() + std::size_t(i) * p.FBandCount);
  }
}

// Consecutive pieces of about size items per job: a job of tiny draws would have the
// threads write neighbouring bytes of the stores at once.
void DrawPipeline::GroupPieces(const std::vector<Piece>& pieces, std::size_t size, std::vector<Group>& groups) {
  groups.clear();
  std::size_t items = 0;
  std::uint32_t first = 0;
  for (std::uint32_t i = 0; i < pieces.size(); ++i) {
    items += pieces[i].end - pieces[i].begin;
    if (items >= size || i + 1 == pieces.size()) {
      groups.push_back({first, i + 1});
      first = i + 1;
      items = 0;
    }
  }
}

void DrawPipeline::RunBand(void* self, int band, int worker) {
  auto& p = *static_cast<DrawPipeline*>(self);
  for (std::size_t s = 0; s < p.FSetUpPieces.size(); ++s) {
    const BandRange& r = p.FBandRanges[s * p.FBandCount + band];
    if (r.first <= r.last) p.Execute(*p.FRecords[p.FSetUpPieces[s].record], band, r.first, r.last, p.FScratch[worker]);
  }
}

void DrawPipeline::Finish() {
  if (FRecordCount == 0) return;
  int height = 0;
  for (std::size_t r = 0; r < FRecordCount; ++r) height = std::max(height, FRecords[r]->clip.bottom);
  // One band per thread: fewer, taller bands keep the per-band set-up of draws small.
  FBandCount = FPool ? std::clamp(height / 16, 1, FPool->Threads() + 1) : 1;
  FBandHeight = (height + FBandCount - 1) / FBandCount;
  FVertexPieces.clear();
  FSetUpPieces.clear();
  for (std::size_t r = 0; r < FRecordCount; ++r) {
    const DrawRecord& rec = *FRecords[r];
    for (std::size_t k = 0; k < rec.vj.shaded; k += kVertexChunk)
      FVertexPieces.push_back({std::uint32_t(r), k, std::min(rec.vj.shaded, k + kVertexChunk), false});
    for (std::size_t p = 0; p < rec.primitives; p += kPrimChunk)
      FSetUpPieces.push_back({std::uint32_t(r), p, std::min(rec.primitives, p + kPrimChunk), false});
  }
  if (FBandRanges.size() < FSetUpPieces.size() * FBandCount) FBandRanges.resize(FSetUpPieces.size() * FBandCount);
  if (FPool) {
    GroupPieces(FVertexPieces, kVertexChunk, FVertexGroups);
    GroupPieces(FSetUpPieces, kPrimChunk, FSetUpGroups);
    FPool->Run(static_cast<int>(FVertexGroups.size()), &DrawPipeline::RunVertexPieces, this);
    FPool->Run(static_cast<int>(FSetUpGroups.size()), &DrawPipeline::RunSetUpPieces, this);
  } else {
    FVertexGroups.assign(1, Group{0, std::uint32_t(FVertexPieces.size())});
    FSetUpGroups.assign(1, Group{0, std::uint32_t(FSetUpPieces.size())});
    RunVertexPieces(this, 0, 0);
    RunSetUpPieces(this, 0, 0);
  }
  // A rectangle across two set-up pieces of a draw: the later piece starts one primitive on.
  for (std::size_t s = 0; s + 1 < FSetUpPieces.size(); ++s) {
    Piece& next = FSetUpPieces[s + 1];
    if (FSetUpPieces[s].consumesNext && next.record == FSetUpPieces[s].record)
      next.consumesNext = SetUp(*FRecords[next.record], next.begin, next.end, true,
                                FBandRanges.data() + (s + 1) * FBandCount);
  }
  if (FBandCount > 1) {
    // Every worker's span memory is made ready here: a thread that joins the rounds only
    // after a while (it stood down under load) would otherwise allocate in a warm frame.
    int width = 0;
    for (std::size_t r = 0; r < FRecordCount; ++r) width = std::max(width, FRecords[r]->pixel.target.width);
    for (std::vector<std::uint32_t>& scratch : FScratch)
      if (scratch.size() < std::size_t(width) * 2) scratch.resize(std::size_t(width) * 2);
    FPool->Run(FBandCount, &DrawPipeline::RunBand, this, WorkerPool::Affinity::PerWorker);
  }
  else
    RunBand(this, 0, 0);
  for (IUnknown* object : FKept) object->Release();
  FKept.clear();
  FRecordCount = 0;
  FTexturesUsed = 0;
  FScreenCount = FScreenFloats = FSlotCount = FCopyBytes = FPrimCount = 0;
}

}  // namespace nuvek::raster