// The queue of recorded draws and its hand-over to the worker threads in batches: which
// thread prepares and draws what, and when. The stages themselves are in draw_pipeline.cpp.
//
// While the caller records, every few draws become a batch with a task that shades and sets
// them up (a big draw alone gets tasks per piece). Once a batch is set up it counts as
// ready, in order; each band of the target then draws the ready batches in order, taken by
// one thread at a time (the caller or a worker, whichever comes). Threads prefer preparing
// to drawing, since a set-up batch is work for every band. A thread with nothing to do
// watches for a while and then sleeps until the queue moves on.
//
// Everything the threads read lives in memory that only grows while no batch is out: a draw
// that would need more first waits for the queue to be drawn (QueueHasRoom).

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include <emmintrin.h>

#include "platform/raster/draw_pipeline.h"
#include "platform/raster/draw_queue.h"
#include "platform/raster/draw_record.h"
#include "platform/raster/worker_pool.h"

namespace nuvek::raster {

namespace {

using Clock = std::chrono::steady_clock;

bool Big(const DrawRecord& rec) { return rec.vj.shaded > kVertexChunk || rec.primitives > kPrimChunk; }

std::size_t Pieces(std::size_t items, std::size_t chunk) { return (items + chunk - 1) / chunk; }

}  // namespace

// What a draw of call with this many shaded vertices adds to the two stores the room check
// can only bound before recording it: its shaded vertices are at most the pixel program's
// inputs wide, and its vertex copy at most each bound slot's stride per vertex and its
// widest element. (Found per element, each slot at its first: a draw has a few elements,
// and zeroing a table of every slot costs more.)
DrawPipeline::DrawBound DrawPipeline::BoundDraw(const DrawCall& call, std::size_t shaded) const {
  DrawBound bound{shaded * (4 + (call.ps ? call.ps->inputs.size() : 0) * 4), 0};
  const int elementCount = std::min<int>(call.elementCount, int(std::size(call.elements)));
  for (int i = 0; i < elementCount; ++i) {
    const std::uint32_t s = call.elements[i].slot;
    if (s >= kVertexSlots || call.slots[s].storage) continue;  // unbound, or read in place
    bool first = true;
    for (int j = 0; j < i && first; ++j) first = call.elements[j].slot != s;
    if (!first) continue;
    std::uint64_t slotBytes = 0;
    for (int k = i; k < elementCount; ++k)
      if (call.elements[k].slot == s)
        slotBytes = std::max<std::uint64_t>(slotBytes, std::uint64_t(call.elements[k].offset) + 16);
    bound.copy += std::size_t(std::min<std::uint64_t>(call.slots[s].bytes, call.slots[s].stride * shaded + slotBytes));
  }
  return bound;
}

bool DrawPipeline::QueueHasRoom(const DrawCall& call, std::size_t shaded) {
  if (FMode != StreamMode::Threads) return true;
  const std::size_t count = call.count, prims = count / std::size_t(std::max(call.perPrimitive, 1));
  FDrawBound = BoundDraw(call, shaded);
  FDrawBoundKnown = true;
  const std::size_t vertexPieces = Pieces(shaded, kVertexChunk), setUpPieces = Pieces(prims, kPrimChunk);
  const QueueStream& q = *FStream;
  const bool room = FScreenFloats + FDrawBound.floats + sizeof(Vertex) / sizeof(float) <= FScreen.capacity() &&
         FScreenCount + shaded <= FFlags.capacity() && FSlotCount + count <= FSlots.capacity() &&
         FPrimCount + prims <= FPrims.capacity() && FCopyBytes + FDrawBound.copy <= FVertexCopy.capacity() &&
         FVertexPieces.size() + vertexPieces <= FVertexPieces.capacity() &&
         FSetUpPieces.size() + setUpPieces <= FSetUpPieces.capacity() &&
         q.tasks.size() + 2 + vertexPieces + setUpPieces <= q.tasks.capacity() &&
         std::size_t(call.target.width) * 2 <= FScratch[0].span.size();
  if (!room) FGrowQueue = true;
  return room;
}

void DrawPipeline::AddPieces(std::uint32_t r) {
  const DrawRecord& rec = *FRecords[r];
  for (std::size_t k = 0; k < rec.vj.shaded; k += kVertexChunk)
    FVertexPieces.push_back({r, k, std::min(rec.vj.shaded, k + kVertexChunk)});
  for (std::size_t p = 0; p < rec.primitives; p += kPrimChunk)
    FSetUpPieces.push_back({r, p, std::min(rec.primitives, p + kPrimChunk)});
}

void DrawPipeline::Draw(const DrawCall& call) {
  if (FRecordCount == 0) SettleQueue();
  if (FPool && FRecordCount == 0 && !FImmediate && FPool->ActiveThreads() == 0) FImmediate = true;
  if (FRecordCount == FRecords.size()) FRecords.push_back(std::make_unique<DrawRecord>());
  DrawRecord& rec = *FRecords[FRecordCount];
  const bool recorded = Record(call, rec);
  const bool bounded = std::exchange(FDrawBoundKnown, false);
  if (!recorded) {
    // Whatever the failed draw took at the end of the stores is free again.
    if (FRecordCount == 0) FScreenCount = FScreenFloats = FSlotCount = FCopyBytes = FPrimCount = 0;
    return;
  }
  // The queue notes the bounds its draws were checked by (or would have been, had the queue
  // been running), so the same draws fit in one queue next time.
  if (Queueing() && rec.vj.range) {
    const DrawBound bound = bounded ? FDrawBound : BoundDraw(call, rec.vj.shaded);
    FQueueBound.floats += bound.floats;
    FQueueBound.copy += bound.copy;
  }
  AddPieces(std::uint32_t(FRecordCount));
  ++FRecordCount;
  // Without workers every draw is drawn at once (as is a draw that could not be queued);
  // with them the queue is bounded so its memory stays small.
  if (!Queueing() || !rec.vj.range || FRecordCount >= kMaxRecords || FScreenCount >= kMaxQueuedVertices) {
    RunQueue();
    // Drawing at once, the threads' next trial comes after a frame's worth of draws at the
    // latest, should the host not finish its frames.
    if (FImmediate && ++FImmediateDraws == kMaxRecords) Finish();
    return;
  }
  HandOver(false);
}

// Each store reserves what the largest run of queues cut short by a lack of room needed
// together (a whole frame, once it has been drawn), and a queue after a cut doubles it.
// Done as soon as a run ends as well as when a queue starts, so the frame after the first
// neither cuts its queue nor allocates; the draw records and lists grow here with them.
void DrawPipeline::ReserveQueue(int height, int width) {
  QueueStream& q = *FStream;
  const QueueDemand& d = q.demand;
  auto reserve = [&](auto& store, std::size_t least) {
    store.reserve(std::max(least, FGrowQueue ? store.capacity() * 2 : store.capacity()));
  };
  reserve(FScreen, d.floats);
  reserve(FFlags, d.vertices);
  reserve(FSlots, d.slots);
  reserve(FPrims, d.prims);
  reserve(FVertexCopy, d.copy);
  reserve(FVertexPieces, std::max(d.vertexPieces, kMaxRecords + 64));
  reserve(FSetUpPieces, std::max(d.setUpPieces, kMaxRecords + 64));
  FGrowQueue = false;
  FKept.reserve(d.kept);
  // Draw takes a new record when it has used every one; the recording reads one ahead.
  while (FRecords.size() < std::min(d.records + 2, FRecords.capacity())) FRecords.push_back(std::make_unique<DrawRecord>());
  // The two recent states are passed over when a queue takes a free one.
  while (FTextureStates.size() < d.textures + 2) {
    FTextureStates.push_back(std::make_unique<TextureState>());
    FTextureStates.back()->index = FTextureStates.size() - 1;
  }
  // Room for the bands of all the pool's threads, so threads back from standing down
  // find it big enough in a warm frame.
  const std::size_t mostBands = std::size_t(std::clamp(height / kMinBandRows, 1, std::min(kMaxBands, FPool->Threads() + 1)));
  if (FBandRanges.size() < FSetUpPieces.capacity() * mostBands) FBandRanges.resize(FSetUpPieces.capacity() * mostBands);
  if (FConsumesNext.size() < FSetUpPieces.capacity()) FConsumesNext.resize(FSetUpPieces.capacity());
  for (auto& scratch : FScratch)
    if (scratch.span.size() < std::size_t(width) * 2) scratch.span.resize(std::size_t(width) * 2);
  q.tasks.reserve(FVertexPieces.capacity() + FSetUpPieces.capacity() + kMaxRecords + 2);
}

// Starts the threads on the queue: fixes the bands (so the set-up can note them) and makes
// the memory they write their own before any of them runs.
void DrawPipeline::StartStream() {
  SettleQueue();
  QueueStream& q = *FStream;
  const int threads = FPool->ActiveThreads();
  const PixelConfig& first = FRecords[0]->pixel;
  const int height = first.target.height;
  ReserveQueue(height, first.target.width);
  FBandCount = threads == 0 ? 1 : std::clamp(height / kMinBandRows, 1, std::min(kMaxBands, threads + 1));
  FBandHeight = std::max(1, (height + FBandCount - 1) / FBandCount);
  // Written before the threads start, which read it.
  q.threads = threads;
  if (FPool->Start(threads, &DrawPipeline::RunWorker, this) == 0) q.threads = 0;
  FMode = q.threads > 0 ? StreamMode::Threads : StreamMode::Alone;
}

void DrawPipeline::CloseBatch(std::size_t records) {
  QueueStream& q = *FStream;
  const int index = q.batchCount++;
  QueueBatch& b = q.batches[index];
  b.vertexFirst = std::uint32_t(FHandedVertexPieces);
  b.setUpFirst = std::uint32_t(FHandedSetUpPieces);
  while (FHandedVertexPieces < FVertexPieces.size() && FVertexPieces[FHandedVertexPieces].record < records)
    ++FHandedVertexPieces;
  while (FHandedSetUpPieces < FSetUpPieces.size() && FSetUpPieces[FHandedSetUpPieces].record < records)
    ++FHandedSetUpPieces;
  b.vertexLast = std::uint32_t(FHandedVertexPieces);
  b.setUpLast = std::uint32_t(FHandedSetUpPieces);
  const bool big = records == FHandedRecords + 1 && Big(*FRecords[FHandedRecords]);
  FHandedRecords = records;
  if (!big) {
    b.verticesLeft.store(0, std::memory_order_relaxed);
    b.setUpLeft.store(1, std::memory_order_relaxed);
    q.tasks.push_back({TaskKind::Batch, std::uint32_t(index), 0});
  } else {
    // Set-up tasks come after the vertex tasks, so whoever takes one finds the vertices
    // taken and at most waits for them to be done.
    const std::uint32_t vertexPieces = b.vertexLast - b.vertexFirst, setUpPieces = b.setUpLast - b.setUpFirst;
    b.verticesLeft.store(int(vertexPieces), std::memory_order_relaxed);
    b.setUpLeft.store(int(std::max<std::uint32_t>(setUpPieces, 1)), std::memory_order_relaxed);
    for (std::uint32_t i = 0; i < vertexPieces; ++i) q.tasks.push_back({TaskKind::Vertices, std::uint32_t(index), i});
    for (std::uint32_t i = 0; i < std::max<std::uint32_t>(setUpPieces, 1); ++i)
      q.tasks.push_back({TaskKind::SetUp, std::uint32_t(index), i});
  }
}

void DrawPipeline::HandOver(bool all) {
  if (FHandedRecords == FRecordCount) return;
  if (FMode == StreamMode::Off) {
    if (!all && FRecordCount - FHandedRecords < kBatchRecords && !Big(*FRecords[FRecordCount - 1])) return;
    StartStream();
  }
  if (FMode == StreamMode::Alone && !all) return;  // the caller draws it all in Finish
  QueueStream& q = *FStream;
  const int before = q.published.load(std::memory_order_relaxed);
  // Only the draws recorded since the last call are new: the open batch's primitives are
  // kept from draw to draw. (A batch closed by CloseBatch starts where it ended.)
  for (std::size_t r = FScannedRecords; r < FRecordCount; ++r) {
    const DrawRecord& rec = *FRecords[r];
    if (Big(rec)) {
      if (r > FHandedRecords) CloseBatch(r);
      CloseBatch(r + 1);
      FOpenPrims = 0;
      continue;
    }
    FOpenPrims += rec.primitives;
    if (r + 1 - FHandedRecords >= kBatchRecords || FOpenPrims >= kBatchPrims) {
      CloseBatch(r + 1);
      FOpenPrims = 0;
    }
  }
  FScannedRecords = FRecordCount;
  if (all && FHandedRecords < FRecordCount) CloseBatch(FRecordCount);
  if (int(q.tasks.size()) != before) {
    q.published.store(int(q.tasks.size()), std::memory_order_release);
    q.Moved(!all);
  }
}

Clock::duration DrawPipeline::RunWorker(void* self, int, int worker) { return static_cast<DrawPipeline*>(self)->Work(worker); }

Clock::duration DrawPipeline::Work(int worker) {
  QueueStream& q = *FStream;
  Clock::duration watched{};
  for (;;) {
    const std::uint32_t seen = q.epoch.load(std::memory_order_acquire);
    if (RunTask() || RunBands(worker)) continue;
    if (q.Drawn(FBandCount)) return watched;
    watched += q.WaitPast(seen);
  }
}

bool DrawPipeline::RunTask() {
  QueueStream& q = *FStream;
  int i = q.claimed.load(std::memory_order_relaxed);
  do {
    if (i >= q.published.load(std::memory_order_acquire)) return false;
  } while (!q.claimed.compare_exchange_weak(i, i + 1, std::memory_order_acq_rel, std::memory_order_relaxed));
  const QueueTask task = q.tasks[std::size_t(i)];
  QueueBatch& b = q.batches[task.batch];
  switch (task.kind) {
    case TaskKind::Batch:
      for (std::uint32_t v = b.vertexFirst; v < b.vertexLast; ++v) {
        const Piece& piece = FVertexPieces[v];
        ShadeVertices(*FRecords[piece.record], piece.begin, piece.end);
      }
      for (std::uint32_t s = b.setUpFirst; s < b.setUpLast; ++s) {
        const Piece& piece = FSetUpPieces[s];
        FConsumesNext[s] = SetUp(*FRecords[piece.record], piece.begin, piece.end, false,
                                 FBandRanges.data() + std::size_t(s) * FBandCount);
      }
      break;
    case TaskKind::Vertices: {
      const Piece& piece = FVertexPieces[b.vertexFirst + task.piece];
      ShadeVertices(*FRecords[piece.record], piece.begin, piece.end);
      b.verticesLeft.fetch_sub(1, std::memory_order_acq_rel);
      return true;
    }
    case TaskKind::SetUp: {
      for (int spins = 0; b.verticesLeft.load(std::memory_order_acquire) != 0; ++spins) {
        if (spins < 4096)
          _mm_pause();
        else
          std::this_thread::yield();
      }
      const std::uint32_t s = b.setUpFirst + task.piece;
      if (s < b.setUpLast) {
        const Piece& piece = FSetUpPieces[s];
        FConsumesNext[s] = SetUp(*FRecords[piece.record], piece.begin, piece.end, false,
                                 FBandRanges.data() + std::size_t(s) * FBandCount);
      }
      break;
    }
  }
  if (b.setUpLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) BatchSetUp(int(task.batch));
  return true;
}

// The last set-up task of a batch is done: pair rectangles across its pieces, then count
// the batch (and any later ones set up before it) as ready.
void DrawPipeline::BatchSetUp(int batch) {
  QueueStream& q = *FStream;
  const QueueBatch& b = q.batches[batch];
  for (std::uint32_t s = b.setUpFirst; s + 1 < b.setUpLast; ++s) {
    const Piece& next = FSetUpPieces[s + 1];
    if (FConsumesNext[s] && next.record == FSetUpPieces[s].record)
      FConsumesNext[s + 1] = SetUp(*FRecords[next.record], next.begin, next.end, true,
                                   FBandRanges.data() + std::size_t(s + 1) * FBandCount);
  }
  q.batches[batch].done.store(true, std::memory_order_seq_cst);
  // Whoever sets up a batch right after the ready ones moves the count past it and past
  // any later batches already done; seq_cst: of two threads finishing neighbours, at least
  // one sees the other's batch done.
  // Batches not handed over yet are never done: Finish clears the marks of the last queue.
  const int limit = int(std::size(q.batches));
  for (int r = q.ready.load(std::memory_order_seq_cst); r < limit && q.batches[r].done.load(std::memory_order_seq_cst);) {
    if (q.ready.compare_exchange_strong(r, r + 1, std::memory_order_seq_cst)) ++r;
  }
  q.Moved();
}

bool DrawPipeline::RunBands(int worker) {
  QueueStream& q = *FStream;
  const int bands = FBandCount;
  // Each thread starts at bands of its own, so a band's rows mostly stay in one cache.
  // The threads taking part are the first ones (and the caller), however many stood down.
  const int start = int(std::int64_t(worker) * bands / (std::int64_t(q.threads) + 1)) % bands;
  for (int k = 0; k < bands; ++k) {
    const int b = (start + k) % bands;
    QueueBand& band = q.bands[b];
    if (band.next.load(std::memory_order_relaxed) >= q.ready.load(std::memory_order_acquire) ||
        band.busy.load(std::memory_order_relaxed) || band.busy.exchange(true, std::memory_order_acquire))
      continue;
    int n;
    while ((n = band.next.load(std::memory_order_relaxed)) < q.ready.load(std::memory_order_acquire)) {
      DrawBatchBand(n, b, worker);
      band.next.store(n + 1, std::memory_order_release);
    }
    band.busy.store(false, std::memory_order_release);
    if (n == q.total.load(std::memory_order_acquire)) q.Moved();  // maybe the last band: wake the caller
    return true;
  }
  return false;
}

void DrawPipeline::DrawBatchBand(int batch, int band, int worker) {
  const QueueBatch& b = FStream->batches[batch];
  for (std::uint32_t s = b.setUpFirst; s < b.setUpLast; ++s) {
    const BandRange& r = FBandRanges[std::size_t(s) * FBandCount + band];
    if (r.first <= r.last) Execute(*FRecords[FSetUpPieces[s].record], band, r.first, r.last, FScratch[worker]);
  }
}

// A frame the threads stood down for counts once for the pool: the caller worked alone.
void DrawPipeline::Finish() {
  if (FImmediate) {
    FImmediate = false;
    FImmediateDraws = 0;
    FPool->NoteAlone();
  }
  RunQueue();
}

void DrawPipeline::RunQueue() {
  if (FRecordCount == 0) return;
  bool runEnded = false;
  if (!FPool || FImmediate) {
    // No threads: one band, one batch, drawn here.
    FBandCount = 1;
    FBandHeight = FRecords[0]->pixel.target.height;
    if (FBandRanges.size() < FSetUpPieces.size()) FBandRanges.resize(FSetUpPieces.size());
    if (FConsumesNext.size() < FSetUpPieces.size()) FConsumesNext.resize(FSetUpPieces.size());
    for (std::size_t v = 0; v < FVertexPieces.size(); ++v)
      ShadeVertices(*FRecords[FVertexPieces[v].record], FVertexPieces[v].begin, FVertexPieces[v].end);
    for (std::size_t s = 0; s < FSetUpPieces.size(); ++s) {
      const Piece& piece = FSetUpPieces[s];
      const bool consumed = s > 0 && FConsumesNext[s - 1] && FSetUpPieces[s - 1].record == piece.record;
      FConsumesNext[s] = SetUp(*FRecords[piece.record], piece.begin, piece.end, consumed, FBandRanges.data() + s);
    }
    for (std::size_t s = 0; s < FSetUpPieces.size(); ++s) {
      const BandRange& r = FBandRanges[s];
      if (r.first <= r.last) Execute(*FRecords[FSetUpPieces[s].record], 0, r.first, r.last, FScratch[0]);
    }
  } else {
    HandOver(true);
    QueueStream& q = *FStream;
    q.total.store(q.batchCount, std::memory_order_release);
    q.Moved();
    const Clock::duration watched = Work(0);
    FPool->Finish(watched);
    q.NoteDemand({std::max(FScreenFloats, FQueueBound.floats) + sizeof(Vertex) / sizeof(float), FScreenCount,
                  FSlotCount, FPrimCount, std::max(FCopyBytes, FQueueBound.copy), FVertexPieces.size(),
                  FSetUpPieces.size(), FRecordCount, FKept.size(), FTexturesUsed},
                 FGrowQueue);
    FUnsettled = true;
    runEnded = !FGrowQueue;
  }
  for (IUnknown* object : FKept) object->Release();
  FKept.clear();
  FRecordCount = 0;
  FTexturesUsed = 0;
  FScreenCount = FScreenFloats = FSlotCount = FCopyBytes = FPrimCount = 0;
  FQueueBound = {};
  FVertexPieces.clear();
  FSetUpPieces.clear();
  FHandedRecords = FHandedVertexPieces = FHandedSetUpPieces = FScannedRecords = FOpenPrims = 0;
  FMode = StreamMode::Off;
  // The queue is drawn: threads on their way out read only its counts, so its memory may
  // grow now, in the frame that showed the need, rather than in the next.
  if (runEnded) ReserveQueue(FRecords[0]->pixel.target.height, FRecords[0]->pixel.target.width);
}

// The queue is drawn, but threads may still be on their way out of it, reading its counts
// (nothing else: no band has work left): it is cleared for the next one only once they are
// gone, and until then the caller only records, which they do not read.
void DrawPipeline::SettleQueue() {
  if (!FUnsettled) return;
  FUnsettled = false;
  FPool->Settle();
  QueueStream& q = *FStream;
  for (int b = 0; b < FBandCount; ++b) q.bands[b].next.store(0, std::memory_order_relaxed);
  q.tasks.clear();
  for (int b = 0; b < q.batchCount; ++b) q.batches[b].done.store(false, std::memory_order_relaxed);
  q.batchCount = 0;
  q.published.store(0, std::memory_order_relaxed);
  q.claimed.store(0, std::memory_order_relaxed);
  q.ready.store(0, std::memory_order_relaxed);
  q.total.store(-1, std::memory_order_relaxed);
}

}  // namespace nuvek::raster
