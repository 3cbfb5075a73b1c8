#pragma once

// The draw path of the immediate context: vertex fetch and shading, primitive assembly,
// clipping, rasterization and the pixel pipeline. Internal to the software layer.
//
// With worker threads, Draw only records the draw: its state, its indices and a copy of
// the vertex data it reads. Finish then runs the queue in three rounds on the workers and
// the caller: the vertex stage in pieces, the primitive set-up (which also notes the
// horizontal bands of the target each primitive may touch), and rasterization band by
// band. Bands only split rows and each draws its primitives in order, so the pixels are
// the same as drawing each draw at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/pixel_kernels.h"
#include "platform/d3d11/shader_code.h"

namespace nuvek::d3d11sw {

// A vertex after the vertex stage and the viewport transform.
struct Vertex {
  float x, y, z, invW;                 // screen position, depth, 1 / w
  float attr[shader::kMaxInputs * 4];  // pixel-shader inputs, divided by w when perspective
};

struct DrawRecord;
struct PrimInfo;
class WorkerPool;

class DrawPipeline {
 public:
  DrawPipeline();
  ~DrawPipeline();  // finishes the queue

  // Runs (or, with workers, queues) one Draw or DrawIndexed with the context's current
  // state. Draws with incomplete state (no shaders, layout, render target or viewport)
  // draw nothing, as in Direct3D.
  void Draw(ID3D11DeviceContext& context, UINT count, UINT first, bool indexed, int baseVertex);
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
    bool consumesNext;  // set-up: its last primitive is drawn with the next piece's first
  };
  struct Group {
    std::uint32_t first, last;  // pieces [first, last) run as one job
  };
  struct BandRange {
    std::uint32_t first, last;  // primitives of a set-up piece that may touch a band; first > last: none
  };

  bool Record(ID3D11DeviceContext& context, DrawRecord& record, UINT count, UINT first, bool indexed,
              int baseVertex);
  void ShadeVertices(DrawRecord& record, std::size_t begin, std::size_t end);
  void ShadePassThrough(DrawRecord& record, const std::uint8_t* const* bases, std::size_t begin, std::size_t end);
  // Set-up of primitives [begin, end) of a record; the first is already drawn with the one
  // before it when firstConsumed. Notes the bands each may touch in ranges (one per band).
  bool SetUp(const DrawRecord& record, std::size_t begin, std::size_t end, bool firstConsumed, BandRange* ranges);
  void Execute(const DrawRecord& record, int band, std::size_t first, std::size_t last,
               std::vector<std::uint32_t>& scratch) const;
  void Keep(IUnknown* object);
  static void GroupPieces(const std::vector<Piece>& pieces, std::size_t size, std::vector<Group>& groups);
  static void RunVertexPieces(void* self, int group, int worker);
  static void RunSetUpPieces(void* self, int group, int worker);
  static void RunBand(void* self, int band, int worker);

  // Scratch memory kept between draws so a warm frame allocates nothing.
  std::vector<std::uint32_t> FIndices;
  std::vector<float> FScreen;         // shaded vertices of every queued draw, packed
  std::vector<std::uint8_t> FFlags;   // per shaded vertex: kVertex* bits
  std::vector<std::uint32_t> FSlots;  // per index of every queued draw: its vertex in FScreen
  std::vector<std::uint8_t> FVertexCopy;  // vertex data the queued draws read
  std::vector<PrimInfo> FPrims;       // per primitive of every queued draw
  std::size_t FScreenCount = 0, FScreenFloats = 0, FSlotCount = 0, FCopyBytes = 0, FPrimCount = 0;
  std::vector<std::unique_ptr<DrawRecord>> FRecords;
  std::vector<IUnknown*> FKept;  // one reference each, released when the queue has run
  std::size_t FRecordCount = 0;
  std::vector<Piece> FVertexPieces, FSetUpPieces;
  std::vector<Group> FVertexGroups, FSetUpGroups;
  std::vector<BandRange> FBandRanges;  // per set-up piece, per band
  std::vector<std::vector<std::uint32_t>> FScratch;  // per worker (and the caller) span memory
  std::unique_ptr<WorkerPool> FPool;
  // The last blend description seen and its decoded set-up.
  BlendSetup FBlend;
  D3D11_RENDER_TARGET_BLEND_DESC FBlendDesc{};
  bool FBlendKnown = false, FBlendDefault = false;
  int FBandCount = 1, FBandHeight = 0;
};

}  // namespace nuvek::d3d11sw
