#include "render/font.h"
#include "ui/check_box.h"
#include "ui/paint_common.h"
#include "ui/paint_controls.h"
#include "ui/radio_button.h"
#include "ui/style_values.h"

namespace nuvek {

namespace {

enum class TMark { Check, Dot };

void PaintBoxControl(const TCustomACheckControl& Control, bool UseDefaultImages, TMark Mark) {
  TPaintContext ctx;
  if (!TPaintContext::For(Control, ctx)) return;
  TCustomCanvas& canvas = *ctx.Canvas;
  const TEdgeRect r = ControlRect(Control);
  const TBorder& border = *Control.GetBorder();
  const TCkBox& box = *Control.GetBox();
  const TFormatedFont& fontStyle = *Control.GetFont();
  const int s = border.GetSize(), m = Control.GetMargin(), z = box.GetSize();
  const int w = Control.GetWidth(), h = Control.GetHeight();

  if (!Control.GetTransparent())
    PaintImageOrFill(ctx, *Control.GetImage(), UseDefaultImages, *Control.GetColor(), r);
  PaintBorder(canvas, r, border);

  const std::u16string& caption = Control.GetCaption();
  if (TAFTFont* font = ctx.Font(fontStyle); font && !caption.empty())
    font->Print(Point2f(float(r.Left + s + z + 3 * m), float(r.Top + s + m + 1)),
                Point2f(float(w - z - 2 * s - 4 * m), float(h - 2 * s - 2 * m)), caption,
                ToColorPair(*fontStyle.GetColor()), 1.0f, thaLeft, tvaMiddle);

  const int bl = r.Left + s + m, br = bl + z;
  const int bt = r.Top + s + m + (h - 2 * s - 2 * m) / 2 - z / 2, bb = bt + z;
  const TEdgeRect boxRect{bl, bt, br, bb};
  const TFormatedImage& ref = Control.GetChecked() ? *box.GetCheckedImage() : *box.GetImage();
  if (const TAtlasImage* image = ctx.Image(ref, UseDefaultImages)) {
    DrawImage(canvas, *image, ref, boxRect);
  } else {
    FillEdges(canvas, boxRect, ToColorRect(*box.GetColor()));
    if (Control.GetChecked()) {
      const TIntColor c = box.GetCheckedColor();
      if (Mark == TMark::Check) {
        const int v = bl + 2, u = z / 8;
        auto p = [](int x, int y) { return Point2f(float(x), float(y)); };
        canvas.FillQuad(Quad(p(v + u, bt + 3 * u + 1), p(v + z / 3, bb - z / 4 - 1),
                             p(v + z / 3, bb - 1), p(v, bt + z / 2 + 1)),
                        c, TBlendingEffect::Normal);
        canvas.FillQuad(Quad(p(v + z / 3, bb - z / 4 - 2), p(br - 2, bt + 2),
                             p(br - 2, bt + z / 4 + 2), p(v + z / 3, bb - 2)),
                        c, TBlendingEffect::Normal);
      } else {
        const int q = z / 4;
        FillEdges(canvas, {bl + q, bt + q, br - q, bb - q}, c);
      }
    }
  }
  const TBorder& boxBorder = *box.GetBorder();
  PaintBorder(canvas, boxRect, boxBorder);
  if (ctx.IsActive(Control))
    PaintFocusFrame(canvas, Control.GetFocusRect(), boxRect);
}

}  // namespace

void PaintCheckControl(const TCustomACheckControl& Box) {
  if (dynamic_cast<const TCustomARadioButton*>(&Box))
    PaintBoxControl(Box, true, TMark::Dot);
  else
    PaintBoxControl(Box, false, TMark::Check);
}

}  // namespace nuvek
