#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "platform/raster/draw_pipeline.h"
#include "platform/raster/draw_record.h"
#include "platform/raster/format_info.h"

namespace nuvek::raster {

namespace {

using shader::Float4;

// v / 255 for every 8-bit value, as the UNORM decoders compute it.
const struct Unorm8Table {
  float v[256];
  Unorm8Table() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
  }
  float operator[](int i) const { return v[i]; }
} kUnorm8;

// Where a clip-space position lands on the target: screen-space positions are pixel
// coordinates already (offset to pixel centres); others go through the viewport.
inline void MapToScreen(bool screenSpace, const Viewport& vp, float hw, float hh, float x, float y,
                        float invW, Vertex& v) {
  if (screenSpace) {
    v.x = x + 0.5f;
    v.y = y + 0.5f;
  } else {
    v.x = (x * invW + 1.0f) * hw + vp.TopLeftX;
    v.y = (1.0f - y * invW) * hh + vp.TopLeftY;
  }
}

// One input element of vertex rel; data outside its buffer reads as zeros.
inline void FetchElement(const ElementFetch& f, const std::uint8_t* base, std::int64_t rel, float* v) {
  if (rel > f.last || rel < 0) {
    v[0] = v[1] = v[2] = v[3] = 0.0f;
    return;
  }
  const std::uint8_t* p = base + std::uint64_t(rel) * f.stride;
  switch (f.format) {
    case Format::R32G32_FLOAT:
      std::memcpy(v, p, 8);
      v[2] = 0.0f;
      v[3] = 1.0f;
      break;
    case Format::R32G32B32A32_FLOAT: std::memcpy(v, p, 16); break;
    case Format::R8G8B8A8_UNORM:
      for (int c = 0; c < 4; ++c) v[c] = kUnorm8[p[c]];
      break;
    case Format::B8G8R8A8_UNORM:  // a Direct3D 9 colour
      v[0] = kUnorm8[p[2]];
      v[1] = kUnorm8[p[1]];
      v[2] = kUnorm8[p[0]];
      v[3] = kUnorm8[p[3]];
      break;
    default: DecodeTexel(f.format, p, v); break;
  }
}

// Positions of vertices [begin, end) read as two floats each, inside their buffer: four
// vertices at a time, each lane with the float operations of the loop in ShadePassThrough,
// and with its flags. Vertices whose position is not finite get flags 0 (their stored
// values are not read). Returns the first vertex left to the loop.
std::size_t PassThroughPositions(std::uint64_t elementStride, const std::uint8_t* base, bool screenSpace,
                                 const Viewport& vp, float z, const float (&guard)[4], std::size_t begin,
                                 std::size_t end, float* screen, std::size_t stride, std::uint8_t* flags) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
  const __m128 hw = _mm_set1_ps(vp.Width * 0.5f), hh = _mm_set1_ps(vp.Height * 0.5f);
  const __m128 left = _mm_set1_ps(vp.TopLeftX), top = _mm_set1_ps(vp.TopLeftY);
  const __m128 gx0 = _mm_set1_ps(guard[0]), gy0 = _mm_set1_ps(guard[1]);
  const __m128 gx1 = _mm_set1_ps(guard[2]), gy1 = _mm_set1_ps(guard[3]);
  const __m128 zw = _mm_setr_ps(z, 1.0f, z, 1.0f);
  auto finite = [&](__m128 v) { return _mm_cmpeq_ps(_mm_sub_ps(v, v), zero); };
  auto at = [&](std::size_t k) { return reinterpret_cast<const __m64*>(base + k * elementStride); };
  std::size_t k = begin;
  for (; k + 4 <= end; k += 4) {
    const __m128 a = _mm_loadh_pi(_mm_loadl_pi(zero, at(k)), at(k + 1));
    const __m128 b = _mm_loadh_pi(_mm_loadl_pi(zero, at(k + 2)), at(k + 3));
    const __m128 px = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), py = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    __m128 x, y;
    if (screenSpace) {
      x = _mm_add_ps(px, half);
      y = _mm_add_ps(py, half);
    } else {
      x = _mm_add_ps(_mm_mul_ps(_mm_add_ps(px, one), hw), left);
      y = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, py), hh), top);
    }
    const __m128i valid =
        _mm_castps_si128(_mm_and_ps(_mm_and_ps(finite(px), finite(py)), _mm_and_ps(finite(x), finite(y))));
    const __m128i inside = _mm_castps_si128(_mm_and_ps(_mm_and_ps(_mm_cmpge_ps(x, gx0), _mm_cmple_ps(x, gx1)),
                                                       _mm_and_ps(_mm_cmpge_ps(y, gy0), _mm_cmple_ps(y, gy1))));
    // The four flag bytes from the lane masks at once: a vertex not valid has none.
    const __m128i laneFlags = _mm_and_si128(
        valid, _mm_or_si128(_mm_set1_epi32(kVertexValid), _mm_and_si128(inside, _mm_set1_epi32(kVertexInGuardBand))));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(laneFlags, laneFlags), laneFlags);
    const int packed = _mm_cvtsi128_si32(bytes);
    std::memcpy(flags + k, &packed, 4);
    const __m128 lo = _mm_unpacklo_ps(x, y), hi = _mm_unpackhi_ps(x, y);
    _mm_storeu_ps(screen + k * stride, _mm_movelh_ps(lo, zw));
    _mm_storeu_ps(screen + (k + 1) * stride, _mm_shuffle_ps(lo, zw, _MM_SHUFFLE(1, 0, 3, 2)));
    _mm_storeu_ps(screen + (k + 2) * stride, _mm_movelh_ps(hi, zw));
    _mm_storeu_ps(screen + (k + 3) * stride, _mm_shuffle_ps(hi, zw, _MM_SHUFFLE(1, 0, 3, 2)));
  }
  return k;
}

}  // namespace

// The pass-through program: its position is (x, y, 0, 1) of one input register, so w is 1
// and every pixel-shader input is one fetched element, the position or a constant. Each
// is decoded straight into the stored vertex, with the same arithmetic as the general
// loop below.
void DrawPipeline::ShadePassThrough(DrawRecord& rec, const std::uint8_t* const* bases, std::size_t begin,
                                    std::size_t end) {
  const VertexJob& vj = rec.vj;
  const shader::Program& vs = *vj.vs;
  // Per register, the element that fills it last (as the general loop's order leaves it).
  int elementOf[shader::kMaxInputs];
  for (int& e : elementOf) e = -1;
  for (int e = 0; e < vj.fetchCount; ++e)
    if (vj.fetch[e].reg < shader::kMaxInputs) elementOf[vj.fetch[e].reg] = e;
  enum Kind : int { kZeros = -3, kDefault = -2, kPosition = -1 };  // else an element
  const int attrCount = rec.attrCount;
  int kinds[shader::kMaxInputs];
  for (int i = 0; i < attrCount; ++i) {
    const int o = vj.link[rec.pixel.attrInput[i]];
    if (o < 0) {
      kinds[i] = kZeros;
    } else if (vs.copyFrom[o] < 0) {
      kinds[i] = kPosition;
    } else {
      const int r = vs.copyFrom[o];
      kinds[i] = r < shader::kMaxInputs && elementOf[r] >= 0 ? elementOf[r] : kDefault;
    }
  }
  const int positionElement = vj.positionRegister < shader::kMaxInputs ? elementOf[vj.positionRegister] : -1;
  const Viewport& vp = vj.vp;
  const float hw = vp.Width * 0.5f, hh = vp.Height * 0.5f;
  const float invW = 1.0f, zero = 0.0f;
  const float z = zero * invW * (vp.MaxDepth - vp.MinDepth) + vp.MinDepth;
  const float gx0 = rec.gx0, gy0 = rec.gy0, gx1 = rec.gx1, gy1 = rec.gy1;
  const std::size_t stride = rec.stride;
  float* screen = FScreen.data() + rec.floatBase;
  std::uint8_t* flags = FFlags.data() + rec.firstVertex;
  const std::uint32_t* indices = FIndices.data();
  std::size_t k = begin;
  if (positionElement >= 0 && vj.range && vj.fetch[positionElement].format == Format::R32G32_FLOAT &&
      vj.fetch[positionElement].last >= std::int64_t(end) - 1)
    k = PassThroughPositions(vj.fetch[positionElement].stride, bases[positionElement], vj.screenSpace, vp, z,
                             {gx0, gy0, gx1, gy1}, begin, end, screen, stride, flags);
  for (; k < end; ++k) {
    const std::int64_t rel = vj.range ? std::int64_t(k) : std::int64_t(indices[k]) - std::int64_t(vj.firstIndex);
    Float4 position{{0, 0, 0, 1}};
    if (positionElement >= 0) FetchElement(vj.fetch[positionElement], bases[positionElement], rel, position.v);
    position.v[2] = 0.0f;
    position.v[3] = 1.0f;
    flags[k] = 0;
    if (!std::isfinite(position.v[0]) || !std::isfinite(position.v[1])) continue;
    Vertex& v = *reinterpret_cast<Vertex*>(screen + k * stride);
    MapToScreen(vj.screenSpace, vp, hw, hh, position.v[0], position.v[1], invW, v);
    v.z = z;
    v.invW = invW;
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    flags[k] = v.x >= gx0 && v.x <= gx1 && v.y >= gy0 && v.y <= gy1 ? kVertexValid | kVertexInGuardBand : kVertexValid;
  }
  // Then each input of every drawn vertex, its way of reading decided once per input.
  auto relative = [&](std::size_t k) {
    return vj.range ? std::int64_t(k) : std::int64_t(indices[k]) - std::int64_t(vj.firstIndex);
  };
  for (int i = 0; i < attrCount; ++i) {
    float* const first = screen + 4 + 4 * i;  // input i of vertex 0
    const int kind = kinds[i];
    if (kind >= 0 && vj.range && vj.fetch[kind].last >= std::int64_t(end) - 1 &&
        (vj.fetch[kind].format == Format::R32G32_FLOAT || vj.fetch[kind].format == Format::R8G8B8A8_UNORM)) {
      // Inside the buffer throughout: the element's own decoding without the bounds test.
      const ElementFetch& f = vj.fetch[kind];
      const std::uint8_t* const base = bases[kind];
      if (f.format == Format::R32G32_FLOAT) {
        const __m128 zeroOne = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
        for (std::size_t k = begin; k < end; ++k) {
          if (!flags[k]) continue;
          _mm_storeu_ps(first + k * stride, _mm_loadl_pi(zeroOne, reinterpret_cast<const __m64*>(base + k * f.stride)));
        }
      } else {
        for (std::size_t k = begin; k < end; ++k) {
          if (!flags[k]) continue;
          float* a = first + k * stride;
          // v / 255 in each lane, as the table holds it.
          std::uint32_t bytes;
          std::memcpy(&bytes, base + k * f.stride, 4);
          const __m128i zero = _mm_setzero_si128();
          const __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), zero), zero);
          _mm_storeu_ps(a, _mm_div_ps(_mm_cvtepi32_ps(c), _mm_set1_ps(255.0f)));
        }
      }
      continue;
    }
    for (std::size_t k = begin; k < end; ++k) {
      if (!flags[k]) continue;
      float* a = first + k * stride;
      switch (kind) {
        case kZeros: a[0] = a[1] = a[2] = a[3] = 0.0f; break;
        case kDefault:
          a[0] = a[1] = a[2] = 0.0f;
          a[3] = 1.0f;
          break;
        case kPosition: {
          Float4 position{{0, 0, 0, 1}};
          if (positionElement >= 0)
            FetchElement(vj.fetch[positionElement], bases[positionElement], relative(k), position.v);
          position.v[2] = 0.0f;
          position.v[3] = 1.0f;
          std::memcpy(a, position.v, sizeof position.v);
          break;
        }
        default: FetchElement(vj.fetch[kind], bases[kind], relative(k), a); break;
      }
    }
  }
}

void DrawPipeline::ShadeVertices(DrawRecord& rec, std::size_t begin, std::size_t end) {
  const VertexJob& vj = rec.vj;
  const shader::Program& vs = *vj.vs;
  const std::uint8_t* bases[shader::kMaxInputs * 2];
  for (int e = 0; e < vj.fetchCount; ++e) {
    const ElementFetch& f = vj.fetch[e];
    bases[e] = f.copied ? FVertexCopy.data() + f.copyOffset : f.base;
  }
  if (vj.passThrough) {
    ShadePassThrough(rec, bases, begin, end);
    return;
  }
  shader::ExecutionContext vsExec;
  std::memcpy(vsExec.constants, vj.constants, sizeof vsExec.constants);
  std::memcpy(vsExec.constantSizes, vj.constantSizes, sizeof vsExec.constantSizes);
  const int outCount = static_cast<int>(vs.outputs.size());
  const int attrCount = rec.attrCount;
  const int inCount = static_cast<int>(vs.inputs.size());
  const Viewport& vp = vj.vp;
  const float hw = vp.Width * 0.5f, hh = vp.Height * 0.5f;
  const float gx0 = rec.gx0, gy0 = rec.gy0, gx1 = rec.gx1, gy1 = rec.gy1;
  const std::size_t stride = rec.stride, floatBase = rec.floatBase, vertexBase = rec.firstVertex;
  // For each pixel-shader input, the output it reads: position, an input register, or
  // nothing (zeros).
  const Float4* sources[shader::kMaxInputs];
  Float4 in[shader::kMaxInputs], out[shader::kMaxOutputs];
  Float4 position;
  const Float4* outputs[shader::kMaxOutputs];
  if (vj.passThrough) {
    for (int o = 0; o < outCount; ++o) outputs[o] = vs.copyFrom[o] >= 0 ? &in[vs.copyFrom[o]] : &position;
  } else {
    for (int o = 0; o < outCount; ++o) outputs[o] = &out[o];
  }
  static const Float4 kZero{};
  for (int i = 0; i < attrCount; ++i) {
    const int o = vj.link[rec.pixel.attrInput[i]];
    sources[i] = o >= 0 ? outputs[o] : &kZero;
  }
  const Float4& pos = *outputs[vj.positionOutput];
  for (std::size_t k = begin; k < end; ++k) {
    for (int r = 0; r < inCount; ++r) in[r] = Float4{{0, 0, 0, 1}};
    const std::int64_t rel = vj.range ? std::int64_t(k) : std::int64_t(FIndices[k]) - std::int64_t(vj.firstIndex);
    for (int e = 0; e < vj.fetchCount; ++e) FetchElement(vj.fetch[e], bases[e], rel, in[vj.fetch[e].reg].v);
    // The pass-through program's outputs are its inputs: they are read in place.
    if (vj.passThrough) {
      position = Float4{{in[vj.positionRegister].v[0], in[vj.positionRegister].v[1], 0.0f, 1.0f}};
    } else {
      for (int o = 0; o < outCount; ++o) out[o] = Float4{};
      shader::Execute(vs, in, out, vsExec);
    }
    // Viewport transform and the values the pixel shader interpolates.
    Vertex& v = *reinterpret_cast<Vertex*>(FScreen.data() + floatBase + k * stride);
    std::uint8_t& flags = FFlags[vertexBase + k];
    flags = 0;
    const float w = pos.v[3];
    if (!(w > 0.0f) || !std::isfinite(pos.v[0]) || !std::isfinite(pos.v[1]) || !std::isfinite(pos.v[2])) continue;
    const float invW = 1.0f / w;
    MapToScreen(vj.screenSpace, vp, hw, hh, pos.v[0], pos.v[1], invW, v);
    v.z = pos.v[2] * invW * (vp.MaxDepth - vp.MinDepth) + vp.MinDepth;
    v.invW = invW;
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    if (w == 1.0f) {
      for (int i = 0; i < attrCount; ++i) std::memcpy(v.attr + 4 * i, sources[i]->v, sizeof(Float4));
    } else {
      for (int i = 0; i < attrCount; ++i)
        for (int c = 0; c < 4; ++c) v.attr[4 * i + c] = sources[i]->v[c] * invW;
    }
    flags = kVertexValid;
    if (w != 1.0f) flags |= kVertexPerspective;
    if (v.x >= gx0 && v.x <= gx1 && v.y >= gy0 && v.y <= gy1) flags |= kVertexInGuardBand;
  }
}

}  // namespace nuvek::raster
