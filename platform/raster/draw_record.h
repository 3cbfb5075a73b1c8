#pragma once

// The pipeline's own view of a queued draw: the record the recording fills, the vertex job
// it resolves, and what the set-up notes per primitive. Shared by the pipeline's stages.

#include <cstddef>
#include <cstdint>

#include "platform/raster/draw_pipeline.h"
#include "platform/raster/primitive_raster.h"
#include "platform/raster/shader_code.h"
#include "platform/raster/texture_sampling.h"

namespace nuvek::raster {

// Vertex flags of the vertex stage.
constexpr std::uint8_t kVertexValid = 1;        // finite, W > 0: its primitives are drawn
constexpr std::uint8_t kVertexPerspective = 2;  // W != 1
constexpr std::uint8_t kVertexInGuardBand = 4;

// How the set-up draws a primitive.
enum PrimKind : std::uint8_t {
  kPrimSkip,       // nothing to draw
  kPrimConsumed,   // drawn with the primitive before it
  kPrimPoint,
  kPrimLine,
  kPrimTriangle,
  kPrimRectangle,  // with the next triangle, as one rectangle
};

// Where one vertex element is read from: the bytes of the draw's first shaded vertex, and
// the last shaded vertex (counted from it) whose bytes lie inside the buffer.
struct ElementFetch {
  const std::uint8_t* base = nullptr;  // immediate draws read the buffer itself
  std::size_t copyOffset = 0;          // queued draws read their copy in the pipeline
  bool copied = false;
  std::uint64_t stride = 0;
  std::int64_t last = -1;
  Format format = Format::UNKNOWN;
  std::uint32_t reg = 0;
};

// The vertex stage of one draw, resolved when the draw is made and run later. The fetches
// come last: a draw writes only its first few, and the recording asks for the lines it
// writes before it writes them.
struct VertexJob {
  const shader::Program* vs = nullptr;
  int fetchCount = 0;
  const std::uint8_t* constants[shader::kMaxConstantSlots] = {};
  std::size_t constantSizes[shader::kMaxConstantSlots] = {};
  int link[shader::kMaxInputs] = {};
  int positionOutput = 0, positionRegister = 0;
  bool passThrough = false;
  bool screenSpace = false;    // positions in pixels, centres at integers: no viewport transform
  bool range = true;           // vertex k is index firstIndex + k, else FIndices[k]
  std::uint64_t firstIndex = 0;
  std::size_t shaded = 0;      // vertices to shade
  Viewport vp{};
  ElementFetch fetch[shader::kMaxInputs * 2];
};

// Texture bindings and sampler states shared by the queued draws that bind the same
// ones: a record points at one instead of copying sixteen slots. It does not change
// while a queued record refers to it. Slots from slotCount on hold no binding.
struct TextureState {
  int slotCount = 0;
  TextureBinding textures[shader::kMaxResourceSlots];
  SamplerBinding samplers[shader::kMaxResourceSlots];
  std::size_t index = 0;  // in the pipeline's list of states
};

// One draw between its recording and its rasterization. What the later stages read is
// kept alive by the pipeline's references (DrawPipeline::Keep).
struct DrawRecord {
  PixelConfig pixel;  // its textures and samplers in a TextureState
  ClipRect clip;
  Cull cull = Cull::BACK;
  bool frontCCW = false;
  int perPrimitive = 0, attrCount = 0;
  std::size_t firstSlot = 0, primitives = 0, firstPrim = 0;
  std::size_t firstVertex = 0, floatBase = 0, stride = 0;  // its vertices in the pipeline's store
  float gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
  int psConstantsSet = 0;  // pixel constant slots from this one on hold no buffer
  VertexJob vj;            // last, for its fetches
};

// What a draw's pair of programs decide alone, kept for the pair the last draw used.
struct ProgramLinkage {
  std::uint64_t vs = 0, ps = 0;  // the programs' serials; 0: nothing kept
  int link[shader::kMaxInputs] = {};  // per pixel-shader input: the vertex output feeding it
  int positionInput = -1, positionOutput = 0, positionRegister = 0;
  // The inputs a vertex carries: those the pixel program reads, without the position.
  int attrCount = 0;
  std::uint8_t attrInput[shader::kMaxInputs] = {};
};

// What the set-up found for one primitive: how to draw it and which bands it may touch.
struct PrimInfo {
  std::uint8_t kind;  // PrimKind
  std::uint8_t bandLo, bandHi;
};

}  // namespace nuvek::raster
