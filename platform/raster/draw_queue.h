#pragma once

// The state the caller and the worker threads share while a queue of draws is handed over
// in batches (see draw_queue.cpp). Internal to the software layer.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <emmintrin.h>

namespace nuvek::raster {

// Work is cut into pieces of these sizes so a big draw spreads over the threads: the
// frame's last draw (a long run of glyph quads) is prepared while everyone waits for it.
constexpr std::size_t kVertexChunk = 1024;
constexpr std::size_t kPrimChunk = 512;
// A batch closes at this many draws or primitives: small enough that the threads start
// early and keep up with the caller, big enough that handing over stays cheap.
constexpr std::size_t kBatchRecords = 8;
constexpr std::size_t kBatchPrims = 512;
constexpr std::size_t kMaxRecords = 1024;  // the queue runs when it holds this many
constexpr std::size_t kMaxQueuedVertices = std::size_t(1) << 18;
// One band per thread: a draw across two bands is set up in each, and more bands cost more
// than they gain in balance (the queue spreads a band's work over the frame); at least this
// many rows.
constexpr int kMinBandRows = 16;
constexpr int kMaxBands = 255;  // band numbers are kept in bytes
// How long an idle thread watches for the queue to move on before it sleeps: longer than
// the caller takes to make a long run of quads into one draw, since a thread woken at the
// end of the queue comes late for it. It only watches while a queue is being recorded.
constexpr auto kWatch = std::chrono::microseconds(1000);

enum class TaskKind : std::uint8_t { Batch, Vertices, SetUp };

struct QueueTask {
  TaskKind kind;
  std::uint32_t batch;
  std::uint32_t piece;  // Vertices, SetUp: the piece of the batch's big draw
};

struct alignas(64) QueueBatch {
  std::uint32_t vertexFirst = 0, vertexLast = 0, setUpFirst = 0, setUpLast = 0;  // pieces
  std::atomic<int> verticesLeft{0};  // vertex tasks not done
  std::atomic<int> setUpLeft{0};     // set-up tasks not done
  std::atomic<bool> done{false};     // set up
};

struct alignas(64) QueueBand {
  std::atomic<int> next{0};  // batches this band has drawn
  std::atomic<bool> busy{false};
};

// What the queue's stores, records and lists held, to reserve before the threads read them.
struct QueueDemand {
  std::size_t floats = 0, vertices = 0, slots = 0, prims = 0, copy = 0, vertexPieces = 0, setUpPieces = 0;
  std::size_t records = 0, kept = 0, textures = 0;

  void Add(const QueueDemand& d) {
    floats += d.floats, vertices += d.vertices, slots += d.slots, prims += d.prims, copy += d.copy;
    vertexPieces += d.vertexPieces, setUpPieces += d.setUpPieces;
    records += d.records, kept += d.kept, textures += d.textures;
  }
  void Max(const QueueDemand& d) {
    floats = std::max(floats, d.floats), vertices = std::max(vertices, d.vertices);
    slots = std::max(slots, d.slots), prims = std::max(prims, d.prims), copy = std::max(copy, d.copy);
    vertexPieces = std::max(vertexPieces, d.vertexPieces), setUpPieces = std::max(setUpPieces, d.setUpPieces);
    records = std::max(records, d.records), kept = std::max(kept, d.kept), textures = std::max(textures, d.textures);
  }
};

struct QueueStream {
  QueueBatch batches[kMaxRecords];
  QueueBand bands[kMaxBands];
  std::vector<QueueTask> tasks;
  int batchCount = 0;  // the caller's
  alignas(64) std::atomic<int> published{0};  // tasks the threads may take
  alignas(64) std::atomic<int> claimed{0};
  alignas(64) std::atomic<int> ready{0};  // batches set up, counted in order
  std::atomic<int> total{-1};             // batches of the queue once the caller closed it
  alignas(64) std::atomic<std::uint32_t> epoch{0};  // moves whenever the queue does
  std::atomic<int> sleepers{0};

  int threads = 0;  // workers taking part, besides the caller
  // The caller's: the most a run of queues needed, and the run so far (queues cut short).
  QueueDemand demand, run;

  void NoteDemand(const QueueDemand& used, bool cut) {
    run.Add(used);
    demand.Max(run);
    if (!cut) run = {};
  }

  // Wakes every sleeping thread, or with one, one thread only when all sleep: the caller
  // handing over a batch pays for one wake at most, and the thread that sets the batch up
  // wakes the others for its bands.
  void Moved(bool one = false) {
    epoch.fetch_add(1, std::memory_order_seq_cst);
    const int asleep = sleepers.load(std::memory_order_seq_cst);
    if (asleep == 0) return;
    if (!one)
      epoch.notify_all();
    else if (asleep >= threads)
      epoch.notify_one();
  }
  // Waits until the queue moves on from epoch seen; returns at once when it has. Returns
  // how long it watched (the time asleep is no processor time).
  std::chrono::steady_clock::duration WaitPast(std::uint32_t seen) {
    const auto start = std::chrono::steady_clock::now(), until = start + kWatch;
    for (int spins = 1; epoch.load(std::memory_order_acquire) == seen; ++spins) {
      _mm_pause();
      if ((spins & 255) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now <= until) continue;
        sleepers.fetch_add(1, std::memory_order_seq_cst);
        epoch.wait(seen, std::memory_order_seq_cst);
        sleepers.fetch_sub(1, std::memory_order_seq_cst);
        return now - start;
      }
    }
    return std::chrono::steady_clock::now() - start;
  }
  bool Drawn(int bandCount) const {
    const int all = total.load(std::memory_order_acquire);
    if (all < 0 || ready.load(std::memory_order_acquire) != all) return false;
    for (int b = 0; b < bandCount; ++b)
      if (bands[b].next.load(std::memory_order_acquire) != all) return false;
    return true;
  }
};


}  // namespace nuvek::raster
