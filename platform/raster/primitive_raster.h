#pragma once

// Rasterization of set-up primitives into a draw's pixel stage: triangles (clipped to the
// guard band), axis-aligned rectangles, points and lines, each within the draw's clip.

#include "platform/raster/draw_pipeline.h"
#include "platform/raster/pixel_stage.h"

namespace nuvek::raster {

struct ClipRect {
  int left, top, right, bottom;  // right and bottom exclusive
};

// Everything the pipeline reads from the context, resolved once per draw.
struct DrawState {
  PixelStage stage;
  ClipRect clip;
  Cull cull = Cull::BACK;
  bool frontCCW = false;
  // Every vertex of the draw has the same depth and 1 / w (the pass-through stage's), so
  // their planes are constant without looking.
  bool flatDepth = false;
};

void RasterTriangle(DrawState& ds, const Vertex* const* v, int attrCount);
// Two triangles (v0, v1, v2) and (v2, v3, v0) that make an axis-aligned rectangle with
// planar attributes (as the set-up finds them) are drawn as one. corners: the first
// triangle's three vertices, then the fourth corner.
void RasterRectangle(DrawState& ds, const Vertex* const* corners, int attrCount);
// Triangles reaching past the guard band [gx0, gx1] x [gy0, gy1] are cut to it first.
void ClipAndRaster(DrawState& ds, const Vertex* const* tri, int attrCount, float gx0, float gy0, float gx1,
                   float gy1);
void RasterPoint(DrawState& ds, const Vertex& v, int attrCount);
void RasterLine(DrawState& ds, const Vertex& a, const Vertex& b, int attrCount, float gx0, float gy0, float gx1,
                float gy1);

}  // namespace nuvek::raster
