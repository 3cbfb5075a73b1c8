#pragma once

// Pieces every control's painting shares: what a paint takes from the control's manager,
// the border procedure, image-or-fill backgrounds, focus frames, colour conversions and
// the caption alignments. Rectangles are given by their edges (left, top, right, bottom)
// and reach the canvas as float rectangles of those edges.

#include <cstdint>
#include <string>

#include "render/canvas.h"
#include "render/font.h"
#include "ui/input_types.h"
#include "ui/style_enums.h"

namespace nuvek {

class TAControl;
class TAtlasImage;
class TBorder;
class TBtBox;
class TActiveBorder;
class TFillColor;
class TTextColor;
class TFormatedFont;
class TFormatedImage;
class TFontManager;
class TImageManager;
class TWControl;

// What painting needs from the manager. A control paints only when its manager has a
// canvas; the image and font managers may be missing (no images, no text).
struct TPaintContext {
  TCustomCanvas* Canvas = nullptr;
  TImageManager* Images = nullptr;
  TFontManager* Fonts = nullptr;
  const TWControl* Active = nullptr;

  // False when the control has no manager or the manager no canvas.
  static bool For(const TAControl& Control, TPaintContext& Out);

  TAtlasImage* Image(const TFormatedImage& Ref, bool UseDefault) const;
  TAFTFont* Font(const TFormatedFont& Font) const;
  bool IsActive(const TAControl& Control) const;
};

// The font the control's manager has for the style, or null. Works without a canvas, for
// the pointer mapping of the edit box.
TAFTFont* FontFor(const TAControl& Control, const TFormatedFont& Font);

struct TEdgeRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A geometry rectangle (the boxes of a track bar or list box) as painting edges.
inline TEdgeRect EdgeRect(const TRect& R) { return {R.Left, R.Top, R.Right, R.Bottom}; }
// The control's whole area (CL, CT, CL + W, CT + H).
TEdgeRect ControlRect(const TAControl& Control);

TColorRect ToColorRect(const TFillColor& Fill);
TColorPair ToColorPair(const TTextColor& Color);
// Top colour on the top corners, bottom colour on the bottom ones.
TColorRect ToColorRect(const TTextColor& Color);

TATextHAlign ToHAlign(TATextAlign Align);
TATextVAlign ToVAlign(TATextAlign Align);

void FillEdges(TCustomCanvas& Canvas, const TEdgeRect& R, const TColorRect& Colors,
               TBlendingEffect Effect = TBlendingEffect::Normal);

// The border procedure: top and bottom edges full width, the side edges between them.
// Nothing when Size is 0.
void PaintBorder(TCustomCanvas& Canvas, const TEdgeRect& R, TIntColor Color, int Size,
                 TEdges Edges);
void PaintBorder(TCustomCanvas& Canvas, const TEdgeRect& R, const TBorder& Border);

// Stretches the reference's source rectangle of the image's texture 0 over R.
void DrawImage(TCustomCanvas& Canvas, const TAtlasImage& Image, const TFormatedImage& Ref,
               const TEdgeRect& R);

// The image when the manager has one for the reference, otherwise the four-corner fill.
void PaintImageOrFill(const TPaintContext& Ctx, const TFormatedImage& Ref, bool UseDefault,
                      const TFillColor& Fill, const TEdgeRect& R);

// What a push box (a track bar's thumb, a list box's scroll boxes) shows in its state:
// pressed, else hovered, else normal.
struct TPushBoxLook {
  const TFormatedImage* Image = nullptr;
  const TFillColor* Fill = nullptr;
  TIntColor BorderColor = 0;
};
TPushBoxLook PushBoxLook(const TBtBox& Box);

// A one-pixel frame just outside R: Light or Dark by style, nothing for fNone. The
// controls share the default colours; the edit box has a fainter dark one.
void PaintFocusFrame(TCustomCanvas& Canvas, TFocusRect Style, const TEdgeRect& R,
                     TIntColor Light = 0x40FFFFFF, TIntColor Dark = 0x30000000);

// Sets the canvas clip to Clip intersected with the current one and restores the old
// clip when it goes out of scope.
class TClipScope {
 public:
  TClipScope(TCustomCanvas& Canvas, const TIntRect& Clip);
  ~TClipScope();
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  TCustomCanvas& FCanvas;
  TIntRect FOld;
};

}  // namespace nuvek
