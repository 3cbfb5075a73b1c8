#include "render/font.h"
#include "ui/list_box.h"
#include "ui/paint_common.h"
#include "ui/paint_controls.h"
#include "ui/string_list.h"
#include "ui/style_values.h"

namespace nuvek {

namespace {

enum class TArrow { None, Up, Down };

// One push box of the scroll bar in its state: image, or fill with an optional arrow;
// then its border.
void PaintPushBox(const TPaintContext& Ctx, const TBtBox& Box, const TEdgeRect& R, TArrow Arrow) {
  TCustomCanvas& canvas = *Ctx.Canvas;
  const TPushBoxLook look = PushBoxLook(Box);
  const TActiveBorder& border = *Box.GetBorder();

  if (const TAtlasImage* image = Ctx.Image(*look.Image, false)) {
    DrawImage(canvas, *image, *look.Image, R);
  } else {
    FillEdges(canvas, R, ToColorRect(*look.Fill));
    // Exact divisions: the arrow corners may be fractional.
    const float x = float(R.Left), bw = float(Box.GetWidth()), bh = float(Box.GetHeight());
    const float b = float(border.GetSize());
    const float left = x + bw / 8 + b, right = x + bw - bw / 8 - b, mid = x + bw / 2;
    if (Arrow == TArrow::Up) {
      const float t = float(R.Top), base = t + bh - bh / 8 - b - 1;
      canvas.FillTri(Point2f(mid, t + bh / 8 + b - 1), Point2f(left, base), Point2f(right, base),
                     0x20000000, 0x20000000, 0x20000000, TBlendingEffect::Normal);
    } else if (Arrow == TArrow::Down) {
      const float t = float(R.Bottom) - bh, base = t + bh / 8 + b + 1;
      canvas.FillTri(Point2f(left, base), Point2f(right, base),
                     Point2f(mid, float(R.Bottom) - bh / 8 - b + 1), 0x20000000, 0x20000000,
                     0x20000000, TBlendingEffect::Normal);
    }
  }
  PaintBorder(canvas, R, look.BorderColor, border.GetSize(), border.GetEdges());
}

}  // namespace

void PaintListBox(TCustomAListBox& List) {
  TPaintContext ctx;
  if (!TPaintContext::For(List, ctx)) return;
  TCustomCanvas& canvas = *ctx.Canvas;
  const TEdgeRect r = ControlRect(List);
  const TFormatedImage& background = *List.GetImage();

  if (!List.GetTransparent()) PaintImageOrFill(ctx, background, false, *List.GetColor(), r);
  PaintBorder(canvas, r, *List.GetBorder());
  if (ctx.IsActive(List)) PaintFocusFrame(canvas, List.GetFocusRect(), r);

  const TListBoxGeometry g = List.Geometry();
  // The track shows whenever the background names no image, whatever Transparent says.
  if (!ctx.Image(background, false))
    FillEdges(canvas, {g.ScrollBarX, g.Y0, r.Right - List.GetMargin() - List.GetBorder()->GetSize(), g.Y1},
              0x20000000);
  PaintPushBox(ctx, *List.GetUpButton(), EdgeRect(g.Up), TArrow::Up);
  PaintPushBox(ctx, *List.GetDownButton(), EdgeRect(g.Down), TArrow::Down);
  PaintPushBox(ctx, *List.GetScrollButton(), EdgeRect(g.Thumb), TArrow::None);

  TClipScope clip(canvas, IntRectBDS(g.X0, g.Y0, g.X0 + g.ItemWidth, g.Y0 + g.VisibleHeight));
  if (g.VisibleHeight >= g.Content) List.SetVirtualPos(0);
  const TFormatedFont& fontStyle = *List.GetFont();
  TAFTFont* font = ctx.Font(fontStyle);
  if (!font) return;
  const TAStringList& lines = *List.GetLines();
  const int lh = List.GetLineHeight(), vp = List.GetVirtualPos();
  const TColorPair textColor = ToColorPair(*fontStyle.GetColor());
  for (int i = 0; i < lines.Count(); ++i) {
    const int top = g.Y0 + vp + i * lh;
    // Every item is drawn; the clip hides those outside the area.
    if (i == List.GetItemIndex()) {
      FillEdges(canvas, {g.X0, top, g.X0 + g.ItemWidth, top + lh}, ToColorRect(*fontStyle.GetSelectionColor()));
      font->Print(Point2f(float(g.X0), float(top)), lines.Items()[std::size_t(i)],
                  TColorPair(0xB0FFFFFF), 1.0f, thaLeft, tvaTop);
    } else {
      font->Print(Point2f(float(g.X0), float(top)), lines.Items()[std::size_t(i)], textColor, 1.0f,
                  thaLeft, tvaTop);
    }
  }
}

}  // namespace nuvek
