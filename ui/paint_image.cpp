#include "ui/image.h"
#include "ui/paint_common.h"
#include "ui/paint_controls.h"
#include "ui/style_values.h"

namespace nuvek {

void PaintImage(const TCustomAImage& Image) {
  TPaintContext ctx;
  if (!TPaintContext::For(Image, ctx)) return;
  const TEdgeRect r = ControlRect(Image);
  // An empty or unknown name gives the image manager's fallback picture, when it has one;
  // the Color fill is never drawn.
  const TFormatedImage& ref = *Image.GetImage();
  if (const TAtlasImage* picture = ctx.Image(ref, true)) DrawImage(*ctx.Canvas, *picture, ref, r);
  PaintBorder(*ctx.Canvas, r, *Image.GetBorder());
}

}  // namespace nuvek
