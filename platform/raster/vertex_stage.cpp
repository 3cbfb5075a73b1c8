#include <cmath>
#include <cstring>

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
  for (std::size_t k = begin; k < end; ++k) {
    const std::int64_t rel = vj.range ? std::int64_t(k) : std::int64_t(indices[k]) - std::int64_t(vj.firstIndex);
    Float4 position{{0, 0, 0, 1}};
    if (positionElement >= 0) FetchElement(vj.fetch[positionElement], bases[positionElement], rel, position.v);
    position.v[2] = 0.0f;
    position.v[3] = 1.0f;
    flags[k] = 0;
    if (!std::isfinite(position.v[0]) || !std::isfinite(position.v[1])) continue;
    Vertex& v = *reinterpret_cast<Vertex*>(screen + k * stride);
    if (vj.screenSpace) {
      v.x = position.v[0] + 0.5f;
      v.y = position.v[1] + 0.5f;
    } else {
      v.x = (position.v[0] * invW + 1.0f) * hw + vp.TopLeftX;
      v.y = (1.0f - position.v[1] * invW) * hh + vp.TopLeftY;
    }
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
        for (std::size_t k = begin; k < end; ++k) {
          if (!flags[k]) continue;
          float* a = first + k * stride;
          std::memcpy(a, base + k * f.stride, 8);
          a[2] = 0.0f;
          a[3] = 1.0f;
        }
      } else {
        for (std::size_t k = begin; k < end; ++k) {
          if (!flags[k]) continue;
          float* a = first + k * stride;
          const std::uint8_t* p = base + k * f.stride;
          for (int c = 0; c < 4; ++c) a[c] = kUnorm8[p[c]];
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
    if (vj.screenSpace) {
      v.x = pos.v[0] + 0.5f;
      v.y = pos.v[1] + 0.5f;
    } else {
      v.x = (pos.v[0] * invW + 1.0f) * hw + vp.TopLeftX;
      v.y = (1.0f - pos.v[1] * invW) * hh + vp.TopLeftY;
    }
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
