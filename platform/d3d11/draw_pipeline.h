#pragma once

// The draw path of the immediate context: vertex fetch and shading, primitive assembly,
// clipping, rasterization and the pixel pipeline. Internal to the software layer.
//
// With worker threads, Draw only runs the vertex stage and queues the draw; Finish then
// rasterizes the queue in horizontal bands of the target on the workers and the caller.
// Bands only split rows, each band draws every queued primitive in order, so the pixels
// are the same as drawing each draw at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d11/d3d11.h"
#include "platform/d3d11/shader_code.h"

namespace nuvek::d3d11sw {

// A vertex after the vertex stage and the viewport transform.
struct Vertex {
  float x, y, z, invW;                 // screen position, depth, 1 / w
  float attr[shader::kMaxInputs * 4];  // pixel-shader inputs, divided by w when perspective
};

struct DrawRecord;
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
  bool Record(ID3D11DeviceContext& context, DrawRecord& record, UINT count, UINT first, bool indexed,
              int baseVertex);
  void Execute(const DrawRecord& record, int bandTop, int bandBottom, std::vector<std::uint32_t>& scratch) const;
  static void RunBand(void* self, int band, int worker);

  // Scratch memory kept between draws so a warm frame allocates nothing.
  std::vector<std::uint32_t> FIndices;
  std::vector<float> FScreen;         // shaded vertices of every queued draw, packed
  std::vector<std::uint8_t> FFlags;   // per shaded vertex: kVertex* bits
  std::vector<std::uint32_t> FSlots;  // per index of every queued draw: its vertex in FScreen
  std::size_t FScreenCount = 0, FScreenFloats = 0, FSlotCount = 0;  // vertices, floats and slots in use
  std::vector<std::unique_ptr<DrawRecord>> FRecords;
  std::size_t FRecordCount = 0;
  std::vector<std::vector<std::uint32_t>> FScratch;  // per worker (and the caller) span memory
  std::unique_ptr<WorkerPool> FPool;
  int FBandCount = 1, FBandHeight = 0;
};

}  // namespace nuvek::d3d11sw
