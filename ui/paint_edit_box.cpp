#include <algorithm>

#include "render/font.h"
#include "ui/control_math.h"
#include "ui/edit_box.h"
#include "ui/paint_common.h"
#include "ui/paint_controls.h"
#include "ui/style_values.h"

namespace nuvek {

namespace {

// The one width the painting and the pointer mapping both use for a character.
int CharWidth(TAFTFont& Font, char16_t C) { return Nearest(Font.GetStringWidth(std::u16string(1, C))); }

int ClampPos(int Pos, int Length) { return std::clamp(Pos, 0, Length); }

}  // namespace

void PaintEditBox(TCustomAEditBox& Box) {
  TPaintContext ctx;
  if (!TPaintContext::For(Box, ctx)) return;
  TCustomCanvas& canvas = *ctx.Canvas;
  const TEdgeRect r = ControlRect(Box);
  const TBorder& border = *Box.GetBorder();
  const TFormatedFont& fontStyle = *Box.GetFont();
  const bool active = ctx.IsActive(Box);

  PaintImageOrFill(ctx, *Box.GetImage(), false, *Box.GetColor(), r);
  PaintBorder(canvas, r, border);

  if (TAFTFont* font = ctx.Font(fontStyle)) {
    const int s = border.GetSize(), m = Box.GetMargin();
    int x = r.Left + m + s;
    const int y = r.Top + m + s;
    const int bw = Box.GetWidth() - 2 * m - 2 * s, bh = Box.GetHeight() - 2 * m - 2 * s;
    TClipScope clip(canvas, IntRectBDS(x - 1, y, x + bw, y + bh));

    const std::u16string& text = Box.GetText();
    const int length = static_cast<int>(text.size());
    // Positions may lie beyond a text shortened from outside: they count as its end.
    const int start = ClampPos(Box.GetSelection().StartPos, length);
    const int end = ClampPos(Box.GetSelection().EndPos, length);
    const int lo = std::min(start, end), hi = std::max(start, end);

    // Scroll so that the caret end sits at the right edge of the area.
    int sum = 0;
    for (int j = 0; j < end; ++j) sum += CharWidth(*font, text[std::size_t(j)]);
    int scroll = 0;
    if (sum > bw) {
      scroll = bw - sum;
      x += scroll;
    }
    Box.SetVirtualPosition(scroll);

    const int textY = y + bh / 2 - font->CharMaxSize().Y / 2 - 1;
    const TColorPair textColor = ToColorPair(*fontStyle.GetColor());
    for (int j = 0; j <= length; ++j) {
      const std::u16string ch = j < length ? std::u16string(1, text[std::size_t(j)]) : std::u16string();
      const int w = j < length ? CharWidth(*font, ch[0]) : 0;
      if (j < lo || j >= hi) {
        font->Print(Point2f(float(x), float(textY)), ch, textColor, 1.0f, thaLeft, tvaTop);
      } else {
        FillEdges(canvas, {j == lo ? x - 1 : x, y, x + w, y + bh},
                  ToColorRect(*fontStyle.GetSelectionColor()));
        FillEdges(canvas, {x, y + 1, j + 1 == hi ? x + w - 1 : x + w, y + bh - 1}, 0x25FFFFFF);
        font->Print(Point2f(float(x), float(textY)), ch, TColorPair(0xB0FFFFFF), 1.0f, thaLeft, tvaTop);
      }
      // The phase is read at every position, focused or not: reading is what advances the
      // blink, so every painted box keeps it running.
      if (TCaretBlink::CaretVisible() && active) {
        if (j == start && j == end)
          canvas.Line(Point2f(float(x), float(y)), Point2f(float(x), float(y + bh)), textColor);
        else if (j == end)
          canvas.Line(Point2f(float(x - 1), float(y)), Point2f(float(x - 1), float(y + bh)), textColor);
      }
      x += w;
    }
  }

  if (active) PaintFocusFrame(canvas, Box.GetFocusRect(), r, 0x40FFFFFF, 0x20000000);
}

bool EditBoxPositionAt(const TCustomAEditBox& Box, float X, int& Position) {
  TAFTFont* font = FontFor(Box, *Box.GetFont());
  if (!font) return false;
  const std::u16string& text = Box.GetText();
  long long a = static_cast<long long>(Box.GetClientLeft()) + Box.GetBorder()->GetSize() +
                Box.GetMargin() + Box.GetVirtualPosition();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int w = CharWidth(*font, text[i]);
    if (float(a) < X && X <= float(a + w)) {
      Position = static_cast<int>(i + 1);
      return true;
    }
    a += w;
  }
  // Past the last character the caret goes to the end; left of the text it stays at 0.
  Position = X >= float(a) ? static_cast<int>(text.size()) : 0;
  return true;
}

}  // namespace nuvek
