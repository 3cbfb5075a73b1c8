#include <algorithm>
#include <string>

#include "render/font.h"
#include "ui/control_math.h"
#include "ui/paint_common.h"
#include "ui/paint_controls.h"
#include "ui/progress_bar.h"
#include "ui/style_values.h"
#include "ui/text.h"
#include "ui/track_bar.h"

namespace nuvek {

void PaintProgressBar(const TCustomAProgressBar& Bar) {
  TPaintContext ctx;
  if (!TPaintContext::For(Bar, ctx)) return;
  TCustomCanvas& canvas = *ctx.Canvas;
  const TEdgeRect r = ControlRect(Bar);
  const TBorder& border = *Bar.GetBorder();
  const int s = border.GetSize(), m = Bar.GetMargin();
  const int w = Bar.GetWidth(), h = Bar.GetHeight();
  // 0 when Max is 0: an empty bar. A stored position beyond Max fills the bar, no more.
  const double f = std::clamp(Bar.Fraction(), 0.0, 1.0);

  if (!Bar.GetTransparent()) {
    PaintImageOrFill(ctx, *Bar.GetImage(), false, *Bar.GetColor(), r);
    const TFormatedImage& positionRef = *Bar.GetImagePosition();
    if (const TAtlasImage* image = ctx.Image(positionRef, false)) {
      // The whole source rectangle is squeezed into the filled width.
      DrawImage(canvas, *image, positionRef, {r.Left, r.Top, r.Left + Nearest(f * w), r.Bottom});
    } else {
      const int filled = Nearest(f * (w - s - m));
      // The fill starts inside the border: a fill that would end before it draws nothing.
      if (filled > 0 && r.Left + filled > r.Left + s + m)
        FillEdges(canvas, {r.Left + s + m, r.Top + s + m, r.Left + filled, r.Bottom - s - m},
                  ToColorRect(*Bar.GetProgressColor()));
    }
  }
  PaintBorder(canvas, r, border);

  std::u16string text;
  switch (Bar.GetDisplay()) {
    case pdValue: text = Utf8ToUtf16(std::to_string(Bar.GetPosition())); break;
    case pdPercentage: text = Utf8ToUtf16(std::to_string(Bar.GetPercentage()) + "%"); break;
    case pdCustom: text = Bar.GetCaption(); break;
    default: break;
  }
  const TFormatedFont& fontStyle = *Bar.GetFont();
  if (TAFTFont* font = ctx.Font(fontStyle); font && !text.empty())
    font->Print(Point2f(float(r.Left + s + m), float(r.Top + s + m + 1)),
                Point2f(float(w - 2 * s - 2 * m), float(h - 2 * s - 2 * m)), text,
                ToColorPair(*fontStyle.GetColor()), 1.0f, thaCenter, tvaMiddle);
}

void PaintTrackBar(const TCustomATrackBar& Bar) {
  TPaintContext ctx;
  if (!TPaintContext::For(Bar, ctx)) return;
  TCustomCanvas& canvas = *ctx.Canvas;
  const TEdgeRect r = ControlRect(Bar);

  if (!Bar.GetTransparent()) PaintImageOrFill(ctx, *Bar.GetImage(), true, *Bar.GetColor(), r);
  PaintBorder(canvas, r, *Bar.GetBorder());
  if (ctx.IsActive(Bar)) PaintFocusFrame(canvas, Bar.GetFocusRect(), r);

  const TBtBox& thumb = *Bar.GetButton();
  const TPushBoxLook look = PushBoxLook(thumb);
  const TActiveBorder& thumbBorder = *thumb.GetBorder();

  const TTrackBarGeometry g = Bar.Geometry();
  const TEdgeRect thumbRect = EdgeRect(g.Thumb);
  if (const TAtlasImage* image = ctx.Image(*look.Image, true)) {
    DrawImage(canvas, *image, *look.Image, thumbRect);
  } else {
    const int bh = thumb.GetHeight();
    FillEdges(canvas,
              {g.X0, thumbRect.Top + bh / 2 - 1, g.X0 + g.Travel, thumbRect.Bottom - bh / 2 + 1},
              0x20000000);
    FillEdges(canvas, thumbRect, ToColorRect(*look.Fill));
  }
  PaintBorder(canvas, thumbRect, look.BorderColor, thumbBorder.GetSize(), thumbBorder.GetEdges());
}

}  // namespace nuvek
