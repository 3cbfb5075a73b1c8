#include "render/font.h"
#include "ui/control_math.h"
#include "ui/label.h"
#include "ui/paint_common.h"
#include "ui/paint_controls.h"
#include "ui/style_values.h"

namespace nuvek {

void PaintLabel(const TCustomALabel& Label) {
  TPaintContext ctx;
  if (!TPaintContext::For(Label, ctx)) return;
  TCustomCanvas& canvas = *ctx.Canvas;
  const TEdgeRect r = ControlRect(Label);
  const TBorder& border = *Label.GetBorder();

  if (!Label.GetTransparent()) PaintImageOrFill(ctx, *Label.GetImage(), false, *Label.GetColor(), r);
  PaintBorder(canvas, r, border);

  const TFormatedFont& fontStyle = *Label.GetFont();
  TAFTFont* font = ctx.Font(fontStyle);
  const std::u16string& caption = Label.GetCaption();
  if (!font || caption.empty()) return;

  const int s = border.GetSize(), m = Label.GetMargin();
  const int w = Label.GetWidth(), h = Label.GetHeight();
  const TColorPair color = ToColorPair(*fontStyle.GetColor());
  if (Label.GetWordWrap()) {
    // No line breaking happens: the box form places the one-line caption in the box.
    font->Print(Point2f(float(r.Left + s + m), float(r.Top + s + m + 1)),
                Point2f(float(w - 2 * s - 2 * m), float(h - 2 * s - 2 * m)), caption, color, 1.0f,
                ToHAlign(Label.GetTextHorzAlign()), ToVAlign(Label.GetTextVertAlign()));
    return;
  }

  const int x0 = r.Left + m + s, y0 = r.Top + m + s;
  const int bw = w - 2 * m - 2 * s, bh = h - 2 * m - 2 * s;
  // The clip starts one pixel left of the text box.
  TClipScope clip(canvas, IntRectBDS(x0 - 1, y0, x0 + bw, y0 + bh));
  const float width = font->GetStringWidth(caption);
  const int textH = font->CharMaxSize().Y;
  int x = x0, y = y0;
  switch (Label.GetTextHorzAlign()) {
    case taCenter: x = x0 + bw / 2 - Nearest(width / 2); break;
    case taTrailing: x = x0 + bw - Nearest(width); break;
    default: break;
  }
  switch (Label.GetTextVertAlign()) {
    case taCenter: y = y0 + bh / 2 - textH / 2; break;
    case taTrailing: y = y0 + bh - textH; break;
    default: break;
  }
  font->Print(Point2f(float(x), float(y)), caption, color, 1.0f, thaLeft, tvaTop);
}

}  // namespace nuvek
