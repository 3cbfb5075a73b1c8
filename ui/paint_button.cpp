#include "render/font.h"
#include "ui/button.h"
#include "ui/paint_common.h"
#include "ui/paint_controls.h"
#include "ui/style_values.h"

namespace nuvek {

void PaintButton(const TCustomAButton& Button) {
  TPaintContext ctx;
  if (!TPaintContext::For(Button, ctx)) return;
  TCustomCanvas& canvas = *ctx.Canvas;
  const TEdgeRect r = ControlRect(Button);
  const TActiveBorder& border = *Button.GetBorder();
  const TFormatedFont& fontStyle = *Button.GetFont();
  const bool pressed = Button.GetControlState().Contains(csClicked);
  const bool hovered = !pressed && Button.GetControlState().Contains(csMouseHover);

  if (!Button.GetTransparent()) {
    const TFormatedImage* image = Button.GetEnabled() ? Button.GetImage() : Button.GetImageDisabled();
    const TFillColor* fill = Button.GetColor();
    if (pressed) {
      image = Button.GetImagePressed();
      fill = Button.GetColorPressed();
    } else if (hovered) {
      image = Button.GetImageHover();
      fill = Button.GetColorHover();
    }
    PaintImageOrFill(ctx, *image, false, *fill, r);
  }

  const int s = border.GetSize(), m = Button.GetMargin();
  const TIntColor borderColor =
      pressed ? border.GetColorPressed() : hovered ? border.GetColorHover() : border.GetColor();
  PaintBorder(canvas, r, borderColor, s, border.GetEdges());

  const std::u16string& caption = Button.GetCaption();
  if (TAFTFont* font = ctx.Font(fontStyle); font && !caption.empty()) {
    const TTextColor& color = pressed   ? *fontStyle.GetColorPressed()
                              : hovered ? *fontStyle.GetColorHover()
                                        : *fontStyle.GetColor();
    font->Print(Point2f(float(r.Left + s + m), float(r.Top + s + m + 1)),
                Point2f(float(Button.GetWidth() - 2 * s - 2 * m),
                        float(Button.GetHeight() - 2 * s - 2 * m)),
                caption, ToColorPair(color), 1.0f, ToHAlign(Button.GetTextHorzAlign()),
                ToVAlign(Button.GetTextVertAlign()));
  }

  if (Button.GetShadow()) {
    FillEdges(canvas, {r.Right, r.Top + 1, r.Right + 1, r.Bottom}, 0x40000000, TBlendingEffect::Shadow);
    FillEdges(canvas, {r.Left + 1, r.Bottom, r.Right + 1, r.Bottom + 1}, 0x40000000,
              TBlendingEffect::Shadow);
  }
  if (ctx.IsActive(Button)) PaintFocusFrame(canvas, Button.GetFocusRect(), r);
}

}  // namespace nuvek
