#pragma once

// The draw path shared by the software Direct3D front ends: vertex fetch and shading,
// primitive assembly, clipping, rasterization and the pixel pipeline. A front end turns its
// own state into a DrawCall; the pipeline knows nothing of either API.
//
// With worker threads, Draw only records the draw: its state, its indices and a copy of
// the vertex data it reads. Every few draws the recorded ones are handed to the workers as
// a batch while the caller goes on recording: the workers shade its vertices, set up its
// primitives (noting the horizontal bands of the target each may touch) and then draw it
// band by band. Each band draws the batches in order, one thread at a time, and bands only
// split rows, so the pixels are the same as drawing each draw at once. Finish hands over
// the rest and works with the threads until every band has drawn every batch.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/com.h"
#include "platform/raster/buffer_memory.h"
#include "platform/raster/pixel_kernels.h"
#include "platform/raster/shader_code.h"
#include "platform/raster/types.h"

namespace nuvek::raster {

// A vertex after the vertex stage and the viewport transform.
struct Vertex {
  float x, y, z, invW;                 // screen position, depth, 1 / w
  float attr[shader::kMaxInputs * 4];  // pixel-shader inputs, divided by w when perspective
};

inline constexpr int kMaxLevels = 15;
inline constexpr int kVertexSlots = 16;

struct TexLevel {
  const std::uint8_t* bits = nullptr;
  int width = 0, height = 0;
  std::uint32_t pitch = 0;
};

struct TextureBinding {
  bool valid = false;
  Format format = Format::UNKNOWN;
  std::uint32_t bytes = 0;
  bool unorm8 = false;
  int levelCount = 0;
  TexLevel levels[kMaxLevels];
};

// Everything one draw reads, described by the front end. Pointers stay valid until the
// draw has run; objects named as owners get a reference for as long as the draw is queued.
struct DrawCall {
  int perPrimitive = 0;  // 1 points, 2 lines, 3 triangles; 0 draws nothing
  std::uint32_t count = 0, first = 0;
  bool indexed = false;
  int baseVertex = 0;
  const std::uint8_t* indexData = nullptr;  // the whole index buffer
  std::uint64_t indexBytes = 0;
  std::uint32_t indexOffset = 0, indexSize = 2;

  struct Element {
    Format format = Format::UNKNOWN;
    std::uint32_t reg = 0, slot = 0, offset = 0;
    std::uint32_t bytes = 0;  // of the format; 0: found from it
  };
  struct Slot {
    const std::uint8_t* data = nullptr;  // the whole vertex buffer, null when unbound
    std::uint64_t bytes = 0, stride = 0, offset = 0;
    VertexStorage* storage = nullptr;  // holding data, read in place; null: queued draws copy
  };
  Element elements[shader::kMaxInputs * 2];
  int elementCount = 0;
  Slot slots[kVertexSlots];
  // Slots and constant buffers from these on are unbound, so a front end describing its
  // state again need not fill what stayed unbound.
  int vertexSlotCount = kVertexSlots;
  int vsConstantCount = shader::kMaxConstantSlots, psConstantCount = shader::kMaxConstantSlots;

  struct Constants {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    IUnknown* owner = nullptr;
  };
  const shader::Program* vs = nullptr;
  const shader::Program* ps = nullptr;
  IUnknown* vsOwner = nullptr;
  IUnknown* psOwner = nullptr;
  Constants vsConstants[shader::kMaxConstantSlots];
  Constants psConstants[shader::kMaxConstantSlots];
  bool fastPaths = true;

  Viewport viewport;
  // Positions arrive in pixels with pixel centres at integers (pre-transformed vertices):
  // no viewport transform; the viewport only clips.
  bool screenSpace = false;

  struct Target {
    std::uint8_t* bits = nullptr;
    int width = 0, height = 0;
    std::uint32_t pitch = 0;
    Format format = Format::UNKNOWN;
    IUnknown* owner = nullptr;
  } target;

  const BlendDesc* blend = nullptr;  // null: the default state
  // Pixels whose 8-bit source alpha is below this are discarded; 0 passes all.
  std::uint32_t alphaRef = 0;

  // Slots [0, slotCount) are filled; the rest are unbound.
  int slotCount = 0;
  TextureBinding textures[shader::kMaxResourceSlots];
  SamplerDesc samplers[shader::kMaxResourceSlots];
  IUnknown* textureOwners[shader::kMaxResourceSlots] = {};

  Cull cull = Cull::BACK;
  bool frontCCW = false;
  bool scissor = false;
  int scissorLeft = 0, scissorTop = 0, scissorRight = 0, scissorBottom = 0;
};

// Rectangles whose rows are of one colour or copy an image at its own size are blended a
// rectangle at a time, with the bits of drawing them row by row; tests switch that off to
// compare the two. Call it only while nothing draws.
void SetRectangleRowPaths(bool enabled);

// Bilinear rows of a B8G8R8A8 texture whose v does not change along the row find their two
// texel rows once; tests switch that off to compare with fetching texel by texel. Call it
// only while nothing draws.
void SetFixedRowSampling(bool enabled);

struct DrawRecord;
struct DrawState;
struct PrimInfo;
struct ProgramLinkage;
struct QueueStream;
struct TextureState;
class WorkerPool;

// What one thread (a worker or the caller) draws with: span memory, and the draw state it
// keeps from draw to draw, so each draw resets what it uses instead of building it anew.
struct ExecuteScratch {
  ExecuteScratch();
  ~ExecuteScratch();
  ExecuteScratch(ExecuteScratch&&) noexcept;
  ExecuteScratch& operator=(ExecuteScratch&&) noexcept;
  std::vector<std::uint32_t> span;
  std::unique_ptr<DrawState> state;
};

class DrawPipeline {
 public:
  DrawPipeline();
  ~DrawPipeline();  // finishes the queue

  // Runs (or, with workers, queues) one draw. Draws with incomplete state (no programs,
  // target or primitive kind) draw nothing.
  void Draw(const DrawCall& call);
  // Draws everything queued; afterwards the target memory holds every draw so far.
  void Finish();

  // 0 draws on the calling thread at once.
  void SetWorkerThreads(int count);
  int WorkerThreads() const;

 private:
  // A piece of one record's vertices or primitives.
  struct Piece {
    std::uint32_t record;
    std::size_t begin, end;
  };
  struct BandRange {
    std::uint32_t first, last;  // primitives of a set-up piece that may touch a band; first > last: none
  };
  struct DrawBound {
    std::size_t floats = 0, copy = 0;  // floats of shaded vertices, bytes of the vertex copy
  };

  bool Record(const DrawCall& call, DrawRecord& record);
  const TextureState& ShareTextures(const DrawCall& call, int slots);
  void ShadeVertices(DrawRecord& record, std::size_t begin, std::size_t end);
  void ShadePassThrough(DrawRecord& record, const std::uint8_t* const* bases, std::size_t begin, std::size_t end);
  // Set-up of primitives [begin, end) of a record; the first is already drawn with the one
  // before it when firstConsumed. Notes the bands each may touch in ranges (one per band).
  bool SetUp(const DrawRecord& record, std::size_t begin, std::size_t end, bool firstConsumed, BandRange* ranges);
  void Execute(const DrawRecord& record, int band, std::size_t first, std::size_t last,
               ExecuteScratch& scratch) const;
  void Keep(IUnknown* object);
  void KeepNew(IUnknown* object);

  // The queue's hand-over to the workers (draw_queue.cpp).
  // Whether a draw of call with this many shaded vertices can join the queue without
  // growing memory the workers read; when not, the next queue reserves more.
  bool QueueHasRoom(const DrawCall& call, std::size_t shaded);
  DrawBound BoundDraw(const DrawCall& call, std::size_t shaded) const;
  void AddPieces(std::uint32_t record);
  // Hands the recorded draws not yet handed over to the workers in batches; all: the last
  // few too, else only full batches.
  void HandOver(bool all);
  void StartStream();
  void ReserveQueue(int height, int width);
  void RunQueue();
  void SettleQueue();  // before anything of the last queue changes
  // Draws queue for the threads unless all of them stood down: then each is drawn at once,
  // as without threads, which keeps the data it reads in the cache.
  bool Queueing() const { return FPool && !FImmediate; }
  void CloseBatch(std::size_t records);
  // Works on the queue until it is drawn; returns how long it watched for other threads
  // (not the time it slept).
  std::chrono::steady_clock::duration Work(int worker);
  bool RunTask();
  bool RunBands(int worker);
  void DrawBatchBand(int batch, int band, int worker);
  void BatchSetUp(int batch);
  static std::chrono::steady_clock::duration RunWorker(void* self, int job, int worker);

  // Scratch memory kept between draws so a warm frame allocates nothing.
  std::vector<std::uint32_t> FIndices;
  std::vector<float> FScreen;         // shaded vertices of every queued draw, packed
  std::vector<std::uint8_t> FFlags;   // per shaded vertex: kVertex* bits
  std::vector<std::uint32_t> FSlots;  // per index of every queued draw: its vertex in FScreen
  std::vector<std::uint8_t> FVertexCopy;  // vertex data the queued draws read
  std::vector<PrimInfo> FPrims;       // per primitive of every queued draw
  std::size_t FScreenCount = 0, FScreenFloats = 0, FSlotCount = 0, FCopyBytes = 0, FPrimCount = 0;
  std::vector<std::unique_ptr<DrawRecord>> FRecords;
  // Texture states, those of the queued records in [0, FTexturesUsed); the two last used.
  std::vector<std::unique_ptr<TextureState>> FTextureStates;
  std::size_t FTexturesUsed = 0;
  TextureState* FRecentTextures[2] = {};
  std::vector<IUnknown*> FKept;  // one reference each, released when the queue has run
  static constexpr int kKeptSeenBits = 4;  // pairs of places
  IUnknown* FKeptSeen[2 << kKeptSeenBits] = {};  // some of FKept, by address; stale while FKept is empty
  std::size_t FRecordCount = 0;
  std::vector<Piece> FVertexPieces, FSetUpPieces;
  std::vector<BandRange> FBandRanges;  // per set-up piece, per band
  // Per set-up piece: its last primitive is drawn with the next piece's first. Written by
  // the threads that set pieces up, apart from the pieces the caller appends to meanwhile.
  std::vector<std::uint8_t> FConsumesNext;
  std::vector<ExecuteScratch> FScratch;  // per worker (and the caller)
  std::unique_ptr<WorkerPool> FPool;
  std::unique_ptr<QueueStream> FStream;  // the hand-over's shared state, with FPool
  std::unique_ptr<WorkerPool> FParkedPool;  // switched off, asleep
  std::unique_ptr<QueueStream> FParkedStream;
  std::size_t FHandedRecords = 0;  // records already in batches
  // Records the hand-over has looked at, and the primitives of those in no batch yet.
  std::size_t FScannedRecords = 0, FOpenPrims = 0;
  std::size_t FHandedVertexPieces = 0, FHandedSetUpPieces = 0;
  enum class StreamMode { Off, Threads, Alone } FMode = StreamMode::Off;
  bool FGrowQueue = false;  // a draw found no room: the next hand-over reserves more
  // What the room check bounds the last draw's shaded floats and vertex copy by, and the
  // sum over the queue's draws.
  DrawBound FDrawBound, FQueueBound;
  bool FDrawBoundKnown = false;
  bool FImmediate = false;  // the pool's threads all stood down when this queue began
  bool FUnsettled = false;  // the last queue ran with threads and is not cleared yet
  std::size_t FImmediateDraws = 0;
  // What the last few pairs of programs linked decide, replaced in turn.
  static constexpr int kKeptLinkages = 4;
  std::unique_ptr<ProgramLinkage[]> FLinkage;
  int FNextLinkage = 0;
  // The last blend description seen and its decoded set-up.
  BlendSetup FBlend;
  BlendDesc FBlendDesc{};
  bool FBlendKnown = false, FBlendDefault = false;
  // The clip of the last viewport and target size, and the last target format's size: draws
  // mostly repeat both.
  struct ViewportClip {
    Viewport vp{};
    int width = -1, height = -1;
    int left = 0, top = 0, right = 0, bottom = 0;
  } FViewportClip;
  Format FTargetFormat{};
  std::uint32_t FTargetBytes = 0;
  bool FTargetKnown = false, FTargetUnorm8 = false;
  int FBandCount = 1, FBandHeight = 0;
};

}  // namespace nuvek::raster
