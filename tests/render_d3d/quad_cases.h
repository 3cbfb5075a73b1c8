#pragma once

// Quads for the canvases' own quad paths, drawn that way or through the general triangle
// lists with the same corners, so that a test can compare the bytes each way leaves in the
// canvas's buffers.

#include <cmath>
#include <cstdint>
#include <iterator>

#include "render/canvas.h"

namespace nuvek::testing {

// Draws a lead triangle (when Lead) and then Count quads: corners giving zeros, fractions,
// huge and non-finite values in turn, with colours whose channels all differ. Solid quads
// take no texture; the others are textured with a mapping whose corners all differ, and
// Texture may be null (a mapping without a texture). They go through FillQuad / TexQuad, or
// with General through DrawIndexedTriangles / DrawTexturedTriangles.
inline void DrawQuadCases(TCustomCanvas& Canvas, bool Solid, TCustomBaseTexture* Texture, bool Lead, int Count,
                          bool General) {
  const float inf = INFINITY, nan = NAN;
  const TQuad quads[] = {Quad(0, 0, 200, 100), Quad(-3.25f, 7.5f, 0.3f, 99.99f),
                         TQuad(Point2f(1e30f, -1e30f), Point2f(inf, -inf), Point2f(nan, 0.1f), Point2f(-0.0f, nan))};
  const TColorRect colors(0x80112233u, 0xFF445566u, 0x01778899u, 0x00AABBCCu);
  const TQuad mapping = TQuad(Point2f(0.125f, 0.5f), Point2f(1, 0.25f), Point2f(0.75f, 1), Point2f(0, 0.375f));
  const std::uint32_t quadIndices[6] = {0, 1, 2, 2, 3, 0};
  const TPoint2f lead[3] = {Point2f(1, 2), Point2f(30, 4), Point2f(5, 60)};
  const TIntColor leadColors[3] = {0xFF000001u, 0xFF000002u, 0xFF000003u};
  if (Lead && Solid)
    Canvas.DrawIndexedTriangles(lead, leadColors, quadIndices, 3, 1, TBlendingEffect::Normal);
  else if (Lead)
    Canvas.DrawTexturedTriangles(Texture, lead, lead, leadColors, quadIndices, 3, 1, TBlendingEffect::Normal);
  Canvas.UseTexture(Texture, mapping);
  for (int r = 0; r < Count; ++r) {
    const TQuad& q = quads[std::size_t(r) % std::size(quads)];
    const TPoint2f corners[4] = {q.TopLeft, q.TopRight, q.BottomRight, q.BottomLeft};
    const TIntColor cornerColors[4] = {colors.TopLeft, colors.TopRight, colors.BottomRight, colors.BottomLeft};
    const TPoint2f uv[4] = {mapping.TopLeft, mapping.TopRight, mapping.BottomRight, mapping.BottomLeft};
    if (!General && Solid)
      Canvas.FillQuad(q, colors, TBlendingEffect::Normal);
    else if (!General)
      Canvas.TexQuad(q, colors, TBlendingEffect::Normal);
    else if (Solid)
      Canvas.DrawIndexedTriangles(corners, cornerColors, quadIndices, 4, 2, TBlendingEffect::Normal);
    else
      Canvas.DrawTexturedTriangles(Texture, corners, uv, cornerColors, quadIndices, 4, 2, TBlendingEffect::Normal);
  }
}

}  // namespace nuvek::testing
