#include <algorithm>
#include <cmath>

#include <emmintrin.h>

#include "platform/raster/draw_pipeline.h"
#include "platform/raster/draw_record.h"

namespace nuvek::raster {

namespace {

// Two triangles (v0, v1, v2) and (v2, v3, v0) that make an axis-aligned rectangle with
// planar attributes cover exactly the pixel centres in [left, right) x [top, bottom) under
// the top-left rule, so they are drawn as one rectangle: half the spans, no diagonal.
bool IsPlanarRectangle(const Vertex* const* a, const Vertex* const* b, int attrCount) {
  const Vertex& v0 = *a[0];
  const Vertex& v1 = *a[1];
  const Vertex& v2 = *a[2];
  const Vertex& v3 = *b[1];
  auto same = [&](const Vertex& p, const Vertex& q) {
    if (&p == &q) return true;  // the same index
    if (p.x != q.x || p.y != q.y || p.z != q.z || p.invW != q.invW) return false;
    for (int i = 0; i < attrCount * 4; ++i)
      if (p.attr[i] != q.attr[i]) return false;
    return true;
  };
  if (!same(*b[0], v2) || !same(*b[2], v0)) return false;
  const bool horizontalFirst = v0.y == v1.y && v1.x == v2.x && v2.y == v3.y && v3.x == v0.x;
  const bool verticalFirst = v0.x == v1.x && v1.y == v2.y && v2.x == v3.x && v3.y == v0.y;
  if (!horizontalFirst && !verticalFirst) return false;
  if (v0.z != v1.z || v0.z != v2.z || v0.z != v3.z) return false;
  for (int i = 0; i < attrCount * 4; i += 4) {
    const __m128 sum02 = _mm_add_ps(_mm_loadu_ps(v0.attr + i), _mm_loadu_ps(v2.attr + i));
    const __m128 sum13 = _mm_add_ps(_mm_loadu_ps(v1.attr + i), _mm_loadu_ps(v3.attr + i));
    if (_mm_movemask_ps(_mm_cmpneq_ps(sum02, sum13)) != 0) return false;
  }
  return true;
}

}  // namespace

// Set-up of primitives [begin, end) of a record: which are drawn, how, and which bands
// they may touch (a pixel to spare on either side). The two triangles of a rectangle are
// paired in order, exactly as drawing the whole record at once pairs them.
bool DrawPipeline::SetUp(const DrawRecord& rec, std::size_t begin, std::size_t end, bool firstConsumed,
                         BandRange* ranges) {
  const int perPrimitive = rec.perPrimitive, attrCount = rec.attrCount;
  const float* const floats = FScreen.data() + rec.floatBase;
  const std::size_t firstVertex = rec.firstVertex, stride = rec.stride;
  auto vertex = [&](std::uint32_t k) {
    return reinterpret_cast<const Vertex*>(floats + (k - firstVertex) * stride);
  };
  const std::uint8_t* const flags = FFlags.data();
  const std::uint32_t* const slots = FSlots.data() + rec.firstSlot;
  const std::size_t primitives = rec.primitives;
  PrimInfo* const info = FPrims.data() + rec.firstPrim;
  const int bands = FBandCount;
  const float bandHeight = static_cast<float>(FBandHeight);
  for (int b = 0; b < bands; ++b) ranges[b] = {1, 0};
  auto band = [&](float y) {
    const float b = std::floor(std::clamp(y, -1.0f, 1.0e9f) / bandHeight);
    return static_cast<std::uint8_t>(std::clamp(b, 0.0f, static_cast<float>(bands - 1)));
  };
  // The bands a primitive of these vertices may touch, from their least and greatest y
  // (looked at only with more than one band).
  auto note = [&](std::size_t p, const Vertex* const* v, int count) {
    PrimInfo& i = info[p];
    if (bands == 1) {  // drawing at once: every primitive is in the one band
      i.bandLo = i.bandHi = 0;
      if (ranges[0].first > ranges[0].last) ranges[0].first = static_cast<std::uint32_t>(p);
      ranges[0].last = static_cast<std::uint32_t>(p);
      return;
    }
    float lo = v[0]->y, hi = v[0]->y;
    for (int k = 1; k < count; ++k) {
      lo = std::min(lo, v[k]->y);
      hi = std::max(hi, v[k]->y);
    }
    i.bandLo = band(lo - 1.0f);
    i.bandHi = band(hi + 1.0f);
    for (int b = i.bandLo; b <= i.bandHi; ++b) {
      if (ranges[b].first > ranges[b].last) ranges[b].first = static_cast<std::uint32_t>(p);
      ranges[b].last = static_cast<std::uint32_t>(p);
    }
  };
  // Only unculled triangles may pair into rectangles (those without perspective).
  const bool pairs = perPrimitive == 3 && rec.cull == Cull::NONE;
  bool consumesNext = false;
  std::size_t p = begin;
  if (firstConsumed && p < end) info[p++].kind = kPrimConsumed;
  for (; p < end; ++p) {
    const std::uint32_t* slot = slots + p * perPrimitive;
    std::uint8_t all = kVertexValid | kVertexInGuardBand, any = 0;
    for (int i = 0; i < perPrimitive; ++i) {
      all &= flags[slot[i]];
      any |= flags[slot[i]];
    }
    if (!(all & kVertexValid)) {
      info[p].kind = kPrimSkip;
      continue;
    }
    const Vertex* prim[3] = {vertex(slot[0]), perPrimitive > 1 ? vertex(slot[1]) : nullptr,
                             perPrimitive > 2 ? vertex(slot[2]) : nullptr};
    if (pairs && !(any & kVertexPerspective) && p + 1 < primitives && (all & kVertexInGuardBand)) {
      const std::uint32_t* nextSlot = slot + 3;
      const std::uint8_t nextAll = flags[nextSlot[0]] & flags[nextSlot[1]] & flags[nextSlot[2]];
      const std::uint8_t nextAny = flags[nextSlot[0]] | flags[nextSlot[1]] | flags[nextSlot[2]];
      if ((nextAll & kVertexValid) && (nextAll & kVertexInGuardBand) && !(nextAny & kVertexPerspective)) {
        // Quads share the diagonal's two indices: their vertices are the ones at hand.
        const Vertex* next[3] = {nextSlot[0] == slot[2] ? prim[2] : vertex(nextSlot[0]), vertex(nextSlot[1]),
                                 nextSlot[2] == slot[0] ? prim[0] : vertex(nextSlot[2])};
        if (IsPlanarRectangle(prim, next, attrCount)) {
          info[p].kind = kPrimRectangle;
          const Vertex* corners[4] = {prim[0], prim[1], prim[2], next[1]};
          note(p, corners, 4);
          if (p + 1 == end) {
            consumesNext = true;
          } else {
            info[p + 1].kind = kPrimConsumed;
          }
          ++p;
          continue;
        }
      }
    }
    info[p].kind = perPrimitive == 1 ? kPrimPoint : perPrimitive == 2 ? kPrimLine : kPrimTriangle;
    note(p, prim, perPrimitive);
  }
  return consumesNext;
}

}  // namespace nuvek::raster
