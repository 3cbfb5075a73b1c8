#include <algorithm>
#include <cmath>
#include <climits>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

#include "platform/raster/draw_pipeline.h"
#include "platform/raster/draw_record.h"
#include "platform/raster/format_info.h"
#include "platform/raster/pixel_kernels.h"

namespace nuvek::raster {

namespace {

using shader::Recognised;

constexpr float kGuardBand = 4096.0f;  // pixels around the target that triangles are clipped to

// The least and greatest of count (> 0) 16-bit indices. Groups of eight (or, below eight, of
// four); a count past a whole group ends with the last group again, since looking at an index
// twice changes neither.
void Bounds16(const std::uint8_t* p, std::uint32_t count, std::uint32_t& least, std::uint32_t& greatest) {
  if (count < 4) {
    std::uint16_t index;
    std::memcpy(&index, p, 2);
    least = greatest = index;
    for (std::uint32_t i = 1; i < count; ++i) {
      std::memcpy(&index, p + 2 * i, 2);
      least = std::min<std::uint32_t>(least, index);
      greatest = std::max<std::uint32_t>(greatest, index);
    }
    return;
  }
  // Unsigned 16-bit order through the sign bit flipped, for the signed minimum and maximum.
  const __m128i flip = _mm_set1_epi16(INT16_MIN);
  __m128i lo = _mm_set1_epi16(INT16_MAX), hi = _mm_set1_epi16(INT16_MIN);
  auto take = [&](__m128i v) {
    const __m128i flipped = _mm_xor_si128(v, flip);
    lo = _mm_min_epi16(lo, flipped);
    hi = _mm_max_epi16(hi, flipped);
  };
  auto eight = [&](std::uint32_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * at)); };
  auto four = [&](std::uint32_t at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 2 * at)); };
  if (count < 8) {
    // Each group of four fills both halves, so no empty lane joins the bounds.
    const __m128i first = four(0);
    take(_mm_unpacklo_epi64(first, first));
    const __m128i last = four(count - 4);
    take(_mm_unpacklo_epi64(last, last));
  } else {
    std::uint32_t i = 0;
    for (; i + 8 <= count; i += 8) take(eight(i));
    if (i < count) take(eight(count - 8));
  }
  lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(1, 0, 3, 2)));
  hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(1, 0, 3, 2)));
  lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 3, 0, 1)));
  hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(2, 3, 0, 1)));
  lo = _mm_min_epi16(lo, _mm_shufflelo_epi16(lo, _MM_SHUFFLE(2, 3, 0, 1)));
  hi = _mm_max_epi16(hi, _mm_shufflelo_epi16(hi, _MM_SHUFFLE(2, 3, 0, 1)));
  least = static_cast<std::uint32_t>(_mm_extract_epi16(lo, 0)) ^ 0x8000u;
  greatest = static_cast<std::uint32_t>(_mm_extract_epi16(hi, 0)) ^ 0x8000u;
}

// count 16-bit indices widened to 32 bits with add added (wrapping). Groups of eight (or,
// below eight, of four); a count past a whole group ends with the last group again, which
// writes the same values twice.
void Widen16(const std::uint8_t* p, std::uint32_t count, std::uint32_t add, std::uint32_t* out) {
  if (count < 4) {
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint16_t index;
      std::memcpy(&index, p + 2 * i, 2);
      out[i] = index + add;
    }
    return;
  }
  const __m128i zero = _mm_setzero_si128(), plus = _mm_set1_epi32(static_cast<int>(add));
  auto widen = [&](std::uint32_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_add_epi32(_mm_unpacklo_epi16(v, zero), plus));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 4), _mm_add_epi32(_mm_unpackhi_epi16(v, zero), plus));
  };
  if (count < 8) {
    auto four = [&](std::uint32_t at) {
      const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 2 * at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_add_epi32(_mm_unpacklo_epi16(v, zero), plus));
    };
    four(0);
    four(count - 4);
    return;
  }
  std::uint32_t i = 0;
  for (; i + 8 <= count; i += 8) widen(i);
  if (i < count) widen(count - 8);
}

// The least and greatest of count (> 0) indices, four lanes at a time (unsigned order
// through the sign bit flipped).
void IndexBounds(const std::uint32_t* indices, std::uint32_t count, std::uint32_t& least, std::uint32_t& greatest) {
  least = greatest = indices[0];
  std::uint32_t i = 0;
  if (count >= 4) {
    const __m128i flip = _mm_set1_epi32(INT32_MIN);
    __m128i lo = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices)), flip), hi = lo;
    for (i = 4; i + 4 <= count; i += 4) {
      const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), flip);
      const __m128i less = _mm_cmplt_epi32(v, lo), more = _mm_cmpgt_epi32(v, hi);
      lo = _mm_or_si128(_mm_and_si128(less, v), _mm_andnot_si128(less, lo));
      hi = _mm_or_si128(_mm_and_si128(more, v), _mm_andnot_si128(more, hi));
    }
    alignas(16) std::uint32_t l[4], h[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(l), _mm_xor_si128(lo, flip));
    _mm_store_si128(reinterpret_cast<__m128i*>(h), _mm_xor_si128(hi, flip));
    for (int k = 0; k < 4; ++k) {
      least = std::min(least, l[k]);
      greatest = std::max(greatest, h[k]);
    }
  }
  for (; i < count; ++i) {
    least = std::min(least, indices[i]);
    greatest = std::max(greatest, indices[i]);
  }
}

// The levels of a binding that sampling may read: those it has, and level 0 always.
int LevelsRead(const TextureBinding& t) { return std::clamp(t.levelCount, 1, kMaxLevels); }

// Levels compared by their fields: the padding of a level is nothing that was set.
bool SameLevels(const TexLevel* a, const TexLevel* b, int count) {
  for (int l = 0; l < count; ++l)
    if (a[l].bits != b[l].bits || a[l].width != b[l].width || a[l].height != b[l].height || a[l].pitch != b[l].pitch)
      return false;
  return true;
}

// The call binds what the state holds in every slot sampling reads.
bool SameTextures(const TextureState& state, const DrawCall& call, int slots) {
  if (state.slotCount != slots) return false;
  for (int s = 0; s < slots; ++s) {
    const TextureBinding& a = state.textures[s];
    const TextureBinding& b = call.textures[s];
    if (a.valid != b.valid) return false;
    if (b.valid && (a.format != b.format || a.bytes != b.bytes || a.unorm8 != b.unorm8 ||
                    a.levelCount != b.levelCount || !SameLevels(a.levels, b.levels, LevelsRead(b))))
      return false;
    if (std::memcmp(&state.samplers[s].desc, &call.samplers[s], sizeof(SamplerDesc)) != 0) return false;
  }
  return true;
}

void FillTextures(TextureState& state, const DrawCall& call, int slots) {
  for (int s = slots; s < state.slotCount; ++s) {
    state.textures[s] = TextureBinding{};
    state.samplers[s] = SamplerBinding{};
  }
  state.slotCount = slots;
  for (int s = 0; s < slots; ++s) {
    const TextureBinding& b = call.textures[s];
    TextureBinding& t = state.textures[s];
    if (b.valid) {
      t.valid = true;
      t.format = b.format;
      t.bytes = b.bytes;
      t.unorm8 = b.unorm8;
      t.levelCount = b.levelCount;
      std::memcpy(t.levels, b.levels, sizeof(TexLevel) * std::size_t(LevelsRead(b)));
    } else {
      t = TextureBinding{};
    }
    state.samplers[s].desc = call.samplers[s];
  }
}

// Every pixel-shader input comes from the vertex output of the same semantic; false when one
// has none.
bool Link(const shader::Program& vs, const shader::Program& ps, ProgramLinkage& out) {
  out.positionInput = -1;
  for (std::size_t i = 0; i < ps.inputs.size(); ++i) {
    out.link[i] = -1;
    if (ps.inputs[i].semantic == shader::Semantic::SvPosition) {
      out.positionInput = static_cast<int>(i);
      continue;
    }
    for (std::size_t o = 0; o < vs.outputs.size(); ++o)
      if (vs.outputs[o].semantic == ps.inputs[i].semantic && vs.outputs[o].index == ps.inputs[i].index)
        out.link[i] = static_cast<int>(o);
    if (out.link[i] < 0) return false;
  }
  out.positionOutput = 0;
  for (std::size_t o = 0; o < vs.outputs.size(); ++o)
    if (vs.outputs[o].semantic == shader::Semantic::SvPosition) out.positionOutput = static_cast<int>(o);
  out.positionRegister = 0;
  for (std::size_t r = 0; r < vs.inputs.size(); ++r)
    if (vs.inputs[r].semantic == shader::Semantic::Position) out.positionRegister = static_cast<int>(r);
  // Vertices carry only the inputs the pixel program reads; the position it takes from
  // the pixel.
  std::uint32_t inputsRead = 0;
  for (const shader::Instruction& in : ps.code)
    for (const shader::Src& src : in.src)
      if (src.file == shader::RegFile::Input) inputsRead |= 1u << src.index;
  out.attrCount = 0;
  for (int i = 0; i < static_cast<int>(ps.inputs.size()); ++i)
    if (i != out.positionInput && (inputsRead >> i & 1)) out.attrInput[out.attrCount++] = static_cast<std::uint8_t>(i);
  return true;
}

}  // namespace

// Queued draws hold raw pointers; one reference per object for the whole queue keeps them
// alive. A draw keeps some five objects, mostly those the draw before kept: a small table
// by address answers most at once, and the rest look at the last few kept. Each address
// has two places (the newer first), so two objects of every draw sharing one do not push
// each other out draw after draw.
inline void DrawPipeline::Keep(IUnknown* object) {
  if (FKept.empty()) std::fill(std::begin(FKeptSeen), std::end(FKeptSeen), nullptr);
  // Fibonacci hashing: the places from the address's top bits after a multiply, so
  // objects a few bytes or pages apart seldom share them.
  const std::uint64_t address = reinterpret_cast<std::uintptr_t>(object);
  IUnknown** const pair = FKeptSeen + ((address * 0x9E3779B97F4A7C15ull) >> (64 - kKeptSeenBits) << 1);
  if (pair[0] == object || pair[1] == object) return;
  pair[1] = pair[0];
  pair[0] = object;
  KeepNew(object);
}

void DrawPipeline::KeepNew(IUnknown* object) {
  const std::size_t n = FKept.size(), from = n > 8 ? n - 8 : 0;
  for (std::size_t i = from; i < n; ++i)
    if (FKept[i] == object) return;
  object->AddRef();
  FKept.push_back(object);
}

bool DrawPipeline::Record(const DrawCall& call, DrawRecord& rec) {
  const std::uint32_t count = call.count, first = call.first;
  const int baseVertex = call.baseVertex;
  if (count == 0 || !call.vs || !call.ps || !call.target.bits) return false;
  const int perPrimitive = call.perPrimitive;
  if (perPrimitive < 1 || perPrimitive > 3) return false;
  const shader::Program& vs = *call.vs;
  const shader::Program& ps = *call.ps;
  VertexJob& vj = rec.vj;

  // Draws mostly use one of a few pairs of programs (a UI alternates its solid and textured
  // ones): what a pair decides is kept for the last few pairs and found again only for
  // another (for programs without a serial every time).
  ProgramLinkage* kept = FLinkage.get();
  ProgramLinkage* found = nullptr;
  for (int i = 0; i < kKeptLinkages && !found; ++i)
    if (vs.serial && ps.serial && kept[i].vs == vs.serial && kept[i].ps == ps.serial) found = &kept[i];
  if (!found) {
    found = &kept[FNextLinkage];
    FNextLinkage = (FNextLinkage + 1) % kKeptLinkages;
    found->vs = found->ps = 0;
    if (!Link(vs, ps, *found)) return false;
    found->vs = vs.serial;
    found->ps = ps.serial;
  }
  const ProgramLinkage& linkage = *found;
  const int positionInput = linkage.positionInput;
  std::copy_n(linkage.link, ps.inputs.size(), vj.link);
  vj.positionOutput = linkage.positionOutput;

  // Indices.
  if (FIndices.size() < count) FIndices.resize(count);
  std::uint32_t minIndex = 0, maxIndex = 0;
  bool bounded = false;
  const std::uint8_t* narrow = nullptr;  // the draw's 16-bit indices, while not widened
  if (call.indexed) {
    if (!call.indexData) return false;
    const std::uint32_t size = call.indexSize;
    const std::uint64_t start = std::uint64_t(call.indexOffset) + std::uint64_t(first) * size;
    const bool whole16 = size == 2 && start + std::uint64_t(count) * 2 <= call.indexBytes;
    std::uint32_t low = 0, high = 0;
    if (whole16) Bounds16(call.indexData + start, count, low, high);
    if (whole16 && std::uint64_t(static_cast<std::uint32_t>(baseVertex)) + high <= UINT32_MAX) {
      // Adding the base wraps none of them, so their order is that of the 16-bit values.
      // Draws within a range take their slots straight from these; others need them widened.
      bounded = true;
      narrow = call.indexData + start;
      minIndex = low + static_cast<std::uint32_t>(baseVertex);
      maxIndex = high + static_cast<std::uint32_t>(baseVertex);
    } else {
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = std::uint64_t(call.indexOffset) + (std::uint64_t(first) + i) * size;
        std::uint32_t index = 0;
        if (at + size <= call.indexBytes) std::memcpy(&index, call.indexData + at, size);
        FIndices[i] = static_cast<std::uint32_t>(static_cast<std::int64_t>(index) + baseVertex);
      }
    }
  } else {
    for (std::uint32_t i = 0; i < count; ++i) FIndices[i] = first + i;
  }
  if (!bounded) IndexBounds(FIndices.data(), count, minIndex, maxIndex);
  const bool range = std::uint64_t(maxIndex) - minIndex < std::uint64_t(count) * 2 + 64;
  if (narrow && !range) {
    Widen16(narrow, count, static_cast<std::uint32_t>(baseVertex), FIndices.data());
    narrow = nullptr;
  }
  const std::size_t shaded = range ? std::size_t(maxIndex - minIndex) + 1 : count;
  // A draw whose indices are scattered over a buffer is not worth copying: it runs at once.
  // One that needs more memory than the queue has runs after the queue.
  const bool queued = Queueing() && range;
  if (Queueing() && FRecordCount > 0 && (!range || !QueueHasRoom(call, shaded))) {
    // This record is the one after the queue: once the queue has run it is the first.
    const std::size_t at = FRecordCount;
    Finish();
    SettleQueue();
    std::swap(FRecords[0], FRecords[at]);
  }
  const std::size_t vertexBase = FScreenCount;
  vj.range = range;
  vj.firstIndex = range ? minIndex : 0;
  vj.shaded = shaded;

  // Where each element's data starts for the first shaded vertex and the last vertex
  // whose data lies inside the buffer. Queued draws read storage in place, which its owner
  // renames rather than writes below readEnd while they hold it; other buffers may be
  // written again before the queue runs, so they copy the bytes they read.
  vj.fetchCount = 0;
  const int elementCount = std::min<int>(call.elementCount, int(std::size(call.elements)));
  std::uint32_t elementBytes[std::size(call.elements)];
  // Per element: where the copy of its slot starts, once one of the slot's elements made it.
  // (Arrays per element, not per slot: zeroing sixteen slots costs more than a draw's few
  // elements do.)
  std::size_t elementCopy[std::size(call.elements)];
  constexpr std::size_t kNoCopy = SIZE_MAX;
  VertexStorage* keptStorage = nullptr;  // what the last element read in place
  for (int i = 0; i < elementCount; ++i) {
    const DrawCall::Element& e = call.elements[i];
    elementBytes[i] = e.bytes ? e.bytes : FormatBytes(e.format);
    elementCopy[i] = kNoCopy;
  }
  for (int i = 0; i < elementCount; ++i) {
    const DrawCall::Element& e = call.elements[i];
    if (vj.fetchCount == int(std::size(vj.fetch))) break;
    ElementFetch& f = vj.fetch[vj.fetchCount++];
    f = ElementFetch{};
    f.format = e.format;
    f.reg = e.reg;
    if (e.slot >= kVertexSlots) continue;
    const DrawCall::Slot& vb = call.slots[e.slot];
    const std::uint64_t width = vb.data ? vb.bytes : 0;
    const std::uint64_t stride = vb.stride;
    const std::uint64_t start = vb.offset + e.offset, end = start + elementBytes[i];
    if (!vb.data || end > width) continue;
    const std::uint64_t lastIndex = stride ? (width - end) / stride : UINT64_MAX;
    if (lastIndex < vj.firstIndex) continue;  // no shaded vertex has its data inside
    f.last = std::int64_t(std::min<std::uint64_t>(lastIndex - vj.firstIndex, INT64_MAX));
    f.stride = stride;
    const std::uint64_t firstByte = start + vj.firstIndex * stride;
    VertexStorage* const storage = vb.storage;
    if (!queued || storage) {
      f.base = vb.data + firstByte;
      if (queued) {
        // Read in place, up to the end of this element in the last shaded vertex.
        const std::uint64_t last =
            std::min<std::uint64_t>(width, firstByte + std::uint64_t(shaded - 1) * stride + elementBytes[i]);
        storage->readEnd = std::max(storage->readEnd, std::size_t(vb.data - storage->bits) + std::size_t(last));
        if (storage != keptStorage) Keep(keptStorage = storage);
      }
      continue;
    }
    // One copy per slot from the slot's first shaded vertex to the end of the last one's
    // furthest element (bounded by the buffer), so every element keeps its offset in it.
    const std::uint64_t slotFirst = vb.offset + vj.firstIndex * stride;
    for (int j = 0; j < i && elementCopy[i] == kNoCopy; ++j)
      if (call.elements[j].slot == e.slot) elementCopy[i] = elementCopy[j];
    if (elementCopy[i] == kNoCopy) {
      std::uint64_t slotBytes = 0;  // the end of the slot's furthest element
      for (int k = 0; k < elementCount; ++k)
        if (call.elements[k].slot == e.slot)
          slotBytes = std::max<std::uint64_t>(slotBytes, std::uint64_t(call.elements[k].offset) + elementBytes[k]);
      const std::uint64_t slotEnd =
          std::min<std::uint64_t>(width, slotFirst + std::uint64_t(shaded - 1) * stride + slotBytes);
      const std::size_t bytes = slotEnd > slotFirst ? std::size_t(slotEnd - slotFirst) : 0;
      if (FVertexCopy.size() < FCopyBytes + bytes) FVertexCopy.resize(FCopyBytes + bytes);
      std::memcpy(FVertexCopy.data() + FCopyBytes, vb.data + slotFirst, bytes);
      elementCopy[i] = FCopyBytes;
      FCopyBytes += bytes;
    }
    f.copied = true;
    f.copyOffset = elementCopy[i] + std::size_t(firstByte - slotFirst);
  }
  vj.vs = &vs;
  if (queued && call.vsOwner) Keep(call.vsOwner);
  vj.passThrough = call.fastPaths && vs.recognised == Recognised::PassThroughVertex;
  // The pass-through stage reads no constants.
  if (!vj.passThrough)
    for (int s = 0; s < shader::kMaxConstantSlots; ++s) {
      const DrawCall::Constants& cb = call.vsConstants[s];
      vj.constants[s] = cb.data;
      vj.constantSizes[s] = cb.data ? cb.size : 0;
      if (cb.data && cb.owner && queued) Keep(cb.owner);
    }
  vj.screenSpace = call.screenSpace;
  vj.positionRegister = linkage.positionRegister;
  std::copy_n(linkage.attrInput, linkage.attrCount, rec.pixel.attrInput);
  const int attrCount = linkage.attrCount;
  rec.pixel.attrCount = attrCount;
  const Viewport& vp = call.viewport;
  vj.vp = vp;
  const float gx0 = -kGuardBand, gy0 = -kGuardBand;
  const float gx1 = static_cast<float>(call.target.width) + kGuardBand;
  const float gy1 = static_cast<float>(call.target.height) + kGuardBand;
  // Vertices are stored with only the attributes this draw has, so a queued frame stays
  // small in the caches; a whole Vertex of slack at the end keeps full copies in bounds.
  // The vectors only grow (value-initializing costs more than the vertex stage).
  const std::size_t stride = 4 + std::size_t(attrCount) * 4, floatBase = FScreenFloats;
  FScreenCount = vertexBase + shaded;
  FScreenFloats = floatBase + shaded * stride;
  if (FFlags.size() < FScreenCount) FFlags.resize(FScreenCount);
  if (FScreen.size() < FScreenFloats + sizeof(Vertex) / sizeof(float))
    FScreen.resize(FScreenFloats + sizeof(Vertex) / sizeof(float));
  rec.firstVertex = vertexBase;
  rec.floatBase = floatBase;
  rec.stride = stride;
  rec.attrCount = attrCount;
  rec.firstSlot = FSlotCount;
  FSlotCount += count;
  if (FSlots.size() < FSlotCount) FSlots.resize(FSlotCount);
  std::uint32_t* const slots = FSlots.data() + rec.firstSlot;
  if (narrow) {
    // (index + base) - minIndex + vertexBase, where minIndex is the least index plus base.
    Widen16(narrow, count, static_cast<std::uint32_t>(vertexBase) - (minIndex - static_cast<std::uint32_t>(baseVertex)),
            slots);
  } else if (range) {
    const auto shift = static_cast<std::uint32_t>(vertexBase) - minIndex;
    const std::uint32_t* const indices = FIndices.data();
    std::uint32_t i = 0;
    const __m128i add = _mm_set1_epi32(static_cast<int>(shift));
    for (; i + 4 <= count; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + i),
                       _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), add));
    for (; i < count; ++i) slots[i] = indices[i] + shift;
  } else {
    for (std::uint32_t i = 0; i < count; ++i) slots[i] = static_cast<std::uint32_t>(vertexBase + i);
  }
  rec.primitives = count / perPrimitive;
  rec.firstPrim = FPrimCount;
  FPrimCount += rec.primitives;
  if (FPrims.size() < FPrimCount) FPrims.resize(FPrimCount);

  // Pixel stage state.
  PixelConfig& st = rec.pixel;
  if (queued) {
    if (call.target.owner) Keep(call.target.owner);
    if (call.psOwner) Keep(call.psOwner);
  }
  st.ps = &ps;
  st.fast = call.fastPaths && ps.recognised != Recognised::None;
  st.inputCount = static_cast<int>(ps.inputs.size());
  st.positionInput = positionInput;
  if (!FTargetKnown || call.target.format != FTargetFormat) {
    FTargetFormat = call.target.format;
    FTargetBytes = FormatBytes(FTargetFormat);
    FTargetUnorm8 = IsUnorm8Format(FTargetFormat);
    FTargetKnown = true;
  }
  st.target = {call.target.bits,   call.target.width, call.target.height, call.target.pitch,
               call.target.format, FTargetBytes,      FTargetUnorm8};
  st.alphaRef = call.alphaRef;
  st.exec.samples = nullptr;
  st.exec.inputGradients = nullptr;
  // Draws mostly repeat the last blend state; its set-up is decoded again only when the
  // description differs (compared by value, so a new state at a freed one's address is seen).
  const BlendDesc* blend = call.blend;
  const bool blendSame = FBlendKnown && (blend ? !FBlendDefault && *blend == FBlendDesc : FBlendDefault);
  if (!blendSame) {
    FBlend = MakeBlendSetup(blend);
    FBlendKnown = true;
    FBlendDefault = blend == nullptr;
    if (blend) FBlendDesc = *blend;
  }
  st.blend = FBlend;
  const int callSlots = std::clamp(call.slotCount, 0, shader::kMaxResourceSlots);
  if (queued)
    for (int s = 0; s < callSlots; ++s)
      if (call.textures[s].valid && call.textureOwners[s]) Keep(call.textureOwners[s]);
  const TextureState& textures = ShareTextures(call, callSlots);
  st.textures = textures.textures;
  st.samplers = textures.samplers;
  // Buffers from the call's count on are unbound, and the record holds none beyond the
  // slots it was given last: only slots below either are written.
  const int psConstants = std::clamp(call.psConstantCount, 0, shader::kMaxConstantSlots);
  for (int s = 0, n = std::max(psConstants, rec.psConstantsSet); s < n; ++s) {
    const DrawCall::Constants& cb = call.psConstants[s];
    st.exec.constants[s] = cb.data;
    st.exec.constantSizes[s] = cb.data ? cb.size : 0;
    if (queued && cb.data && cb.owner) Keep(cb.owner);
  }
  rec.psConstantsSet = psConstants;

  // Rasterizer state, viewport and scissor.
  rec.cull = call.cull;
  rec.frontCCW = call.frontCCW;
  ClipRect& clip = rec.clip;
  // Viewports compared by bits: the same bits give the same clip, NaN included.
  ViewportClip& known = FViewportClip;
  if (known.width != st.target.width || known.height != st.target.height ||
      std::memcmp(&known.vp, &vp, sizeof vp) != 0) {
    ClipRect c = {0, 0, st.target.width, st.target.height};
    auto intersect = [&](double l, double t, double r, double b) {
      c.left = std::max(c.left, static_cast<int>(std::clamp(std::ceil(l - 0.5), -1e9, 1e9)));
      c.top = std::max(c.top, static_cast<int>(std::clamp(std::ceil(t - 0.5), -1e9, 1e9)));
      c.right = std::min(c.right, static_cast<int>(std::clamp(std::ceil(r - 0.5), -1e9, 1e9)));
      c.bottom = std::min(c.bottom, static_cast<int>(std::clamp(std::ceil(b - 0.5), -1e9, 1e9)));
    };
    intersect(vp.TopLeftX, vp.TopLeftY, double(vp.TopLeftX) + vp.Width, double(vp.TopLeftY) + vp.Height);
    known.vp = vp;
    known.width = st.target.width;
    known.height = st.target.height;
    known.left = c.left;
    known.top = c.top;
    known.right = c.right;
    known.bottom = c.bottom;
  }
  clip = {known.left, known.top, known.right, known.bottom};
  if (call.scissor) {
    clip.left = std::max<int>(clip.left, call.scissorLeft);
    clip.top = std::max<int>(clip.top, call.scissorTop);
    clip.right = std::min<int>(clip.right, call.scissorRight);
    clip.bottom = std::min<int>(clip.bottom, call.scissorBottom);
  }
  if (clip.left >= clip.right || clip.top >= clip.bottom) return false;

  rec.primitives = count / perPrimitive;
  rec.perPrimitive = perPrimitive;
  rec.attrCount = attrCount;
  rec.gx0 = gx0;
  rec.gy0 = gy0;
  rec.gx1 = gx1;
  rec.gy1 = gy1;
  // The next draw's record was last read by the worker threads: the lines a draw writes
  // (all but the fetches past a few) are asked for now, while the caller batches the next
  // draw's geometry.
  if (FRecordCount + 1 < FRecords.size()) {
    constexpr std::size_t kWritten = offsetof(DrawRecord, vj) + offsetof(VertexJob, fetch) + 4 * sizeof(ElementFetch);
    const char* next = reinterpret_cast<const char*>(FRecords[FRecordCount + 1].get());
#pragma GCC unroll 32
    for (std::size_t at = 0; at < kWritten; at += 64) __builtin_prefetch(next + at, 1, 3);
  }
  return true;
}

// Draws mostly bind what one of the last two bound: those are shared. States handed to
// this queue are kept first in the list, so those after them are free to fill; the two
// recent ones are passed over, or draws drawn one at a time (each its own queue) that
// alternate two bindings would refill one state every draw.
const TextureState& DrawPipeline::ShareTextures(const DrawCall& call, int slots) {
  TextureState* state = nullptr;
  if (FRecentTextures[0] && SameTextures(*FRecentTextures[0], call, slots)) {
    state = FRecentTextures[0];
  } else if (FRecentTextures[1] && SameTextures(*FRecentTextures[1], call, slots)) {
    state = FRecentTextures[1];
  } else {
    std::size_t free = FTexturesUsed;
    while (free < FTextureStates.size() &&
           (FTextureStates[free].get() == FRecentTextures[0] || FTextureStates[free].get() == FRecentTextures[1]))
      ++free;
    if (free == FTextureStates.size()) {
      FTextureStates.push_back(std::make_unique<TextureState>());
      FTextureStates.back()->index = FTextureStates.size() - 1;
    }
    state = FTextureStates[free].get();
    FillTextures(*state, call, slots);
  }
  if (state != FRecentTextures[0]) {
    FRecentTextures[1] = FRecentTextures[0];
    FRecentTextures[0] = state;
  }
  // A state of an earlier queue joins this one's.
  if (state->index >= FTexturesUsed) {
    std::swap(FTextureStates[state->index], FTextureStates[FTexturesUsed]);
    FTextureStates[state->index]->index = state->index;
    state->index = FTexturesUsed++;
  }
  return *state;
}

}  // namespace nuvek::raster
