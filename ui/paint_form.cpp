#include "ui/form.h"
#include "ui/paint_common.h"
#include "ui/paint_controls.h"

namespace nuvek {

void PaintForm(const TCustomAForm& Form) {
  TPaintContext ctx;
  if (!TPaintContext::For(Form, ctx)) return;
  TCustomCanvas& canvas = *ctx.Canvas;
  const TEdgeRect r = ControlRect(Form);

  if (Form.GetShadow()) {
    // Alpha is the low byte of K * 255 for K = 1, 2, 4: with the Shadow effect, which keeps
    // D * (1 - alpha), the bands darken to nearly black towards the form.
    static constexpr struct {
      int N;
      TIntColor Color;
    } bands[] = {{12, 0xFFFFFFFF}, {10, 0xFFFFFFFF}, {8, 0xFFFFFFFF}, {6, 0xFFFFFFFF},
                 {5, 0xFEFFFFFF},  {4, 0xFEFFFFFF},  {3, 0xFCFFFFFF}, {2, 0xFCFFFFFF},
                 {1, 0xFCFFFFFF}};
    for (const auto& band : bands)
      FillEdges(canvas, {r.Left - band.N, r.Top - band.N, r.Right + band.N, r.Bottom + band.N},
                band.Color, TBlendingEffect::Shadow);
  }
  PaintImageOrFill(ctx, *Form.GetImage(), false, *Form.GetColor(), r);
  PaintBorder(canvas, r, *Form.GetBorder());
}

}  // namespace nuvek
