#include "ui/paint_common.h"

#include "render/atlas_image.h"
#include "render/font_manager.h"
#include "render/image_manager.h"
#include "ui/control.h"
#include "ui/manager.h"
#include "ui/style_values.h"
#include "ui/text.h"
#include "ui/wcontrol.h"

namespace nuvek {

bool TPaintContext::For(const TAControl& Control, TPaintContext& Out) {
  const TCustomManager* manager = Control.GetControlManager();
  if (!manager || !manager->GetCanvas()) return false;
  Out.Canvas = manager->GetCanvas();
  Out.Images = manager->GetImageManager();
  Out.Fonts = manager->GetFontManager();
  Out.Active = manager->GetActiveControl();
  return true;
}

TAtlasImage* TPaintContext::Image(const TFormatedImage& Ref, bool UseDefault) const {
  if (!Images) return nullptr;
  const std::u16string& name = Ref.GetImage();
  return Images->GetImage(name.empty() ? std::string() : Utf16ToUtf8(name), UseDefault);
}

namespace {

TAFTFont* FindFont(TFontManager* Fonts, const TFormatedFont& Font) {
  return Fonts ? Fonts->GetFont(Utf16ToUtf8(Font.GetName()), Font.GetSize()) : nullptr;
}

}  // namespace

TAFTFont* TPaintContext::Font(const TFormatedFont& Font) const { return FindFont(Fonts, Font); }

TAFTFont* FontFor(const TAControl& Control, const TFormatedFont& Font) {
  const TCustomManager* manager = Control.GetControlManager();
  return manager ? FindFont(manager->GetFontManager(), Font) : nullptr;
}

bool TPaintContext::IsActive(const TAControl& Control) const {
  return Active && static_cast<const TAControl*>(Active) == &Control;
}

TEdgeRect ControlRect(const TAControl& Control) {
  const int cl = Control.GetClientLeft(), ct = Control.GetClientTop();
  return {cl, ct, cl + Control.GetWidth(), ct + Control.GetHeight()};
}

TColorRect ToColorRect(const TFillColor& Fill) {
  return TColorRect(Fill.GetTopLeft(), Fill.GetTopRight(), Fill.GetBottomRight(),
                    Fill.GetBottomLeft());
}

TColorPair ToColorPair(const TTextColor& Color) {
  return TColorPair(Color.GetTop(), Color.GetBottom());
}

TColorRect ToColorRect(const TTextColor& Color) {
  return TColorRect(Color.GetTop(), Color.GetTop(), Color.GetBottom(), Color.GetBottom());
}

TATextHAlign ToHAlign(TATextAlign Align) {
  switch (Align) {
    case taCenter: return thaCenter;
    case taTrailing: return thaRight;
    default: return thaLeft;
  }
}

TATextVAlign ToVAlign(TATextAlign Align) {
  switch (Align) {
    case taCenter: return tvaMiddle;
    case taTrailing: return tvaBottom;
    default: return tvaTop;
  }
}

void FillEdges(TCustomCanvas& Canvas, const TEdgeRect& R, const TColorRect& Colors,
               TBlendingEffect Effect) {
  Canvas.FillRect(FloatRectBDS(float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)),
                  Colors, Effect);
}

void PaintBorder(TCustomCanvas& Canvas, const TEdgeRect& R, TIntColor Color, int Size,
                 TEdges Edges) {
  if (Size == 0) return;
  const bool top = Edges.Contains(eTop), bottom = Edges.Contains(eBottom);
  if (top) FillEdges(Canvas, {R.Left, R.Top, R.Right, R.Top + Size}, Color);
  if (bottom) FillEdges(Canvas, {R.Left, R.Bottom - Size, R.Right, R.Bottom}, Color);
  const int t = top ? Size : 0, b = bottom ? Size : 0;
  if (Edges.Contains(eLeft)) FillEdges(Canvas, {R.Left, R.Top + t, R.Left + Size, R.Bottom - b}, Color);
  if (Edges.Contains(eRight))
    FillEdges(Canvas, {R.Right - Size, R.Top + t, R.Right, R.Bottom - b}, Color);
}

void PaintBorder(TCustomCanvas& Canvas, const TEdgeRect& R, const TBorder& Border) {
  PaintBorder(Canvas, R, Border.GetColor(), Border.GetSize(), Border.GetEdges());
}

void DrawImage(TCustomCanvas& Canvas, const TAtlasImage& Image, const TFormatedImage& Ref,
               const TEdgeRect& R) {
  Canvas.UseImagePx(&Image,
                    Quad(float(Ref.GetLeft()), float(Ref.GetTop()), float(Ref.GetWidth()),
                         float(Ref.GetHeight())),
                    0);
  Canvas.TexQuad(Quad(float(R.Left), float(R.Top), float(R.Right - R.Left), float(R.Bottom - R.Top)),
                 ColorRectWhite, TBlendingEffect::Normal);
}

void PaintImageOrFill(const TPaintContext& Ctx, const TFormatedImage& Ref, bool UseDefault,
                      const TFillColor& Fill, const TEdgeRect& R) {
  if (const TAtlasImage* image = Ctx.Image(Ref, UseDefault))
    DrawImage(*Ctx.Canvas, *image, Ref, R);
  else
    FillEdges(*Ctx.Canvas, R, ToColorRect(Fill));
}

TPushBoxLook PushBoxLook(const TBtBox& Box) {
  const TControlState state = Box.GetControlState();
  const TActiveBorder& border = *Box.GetBorder();
  if (state.Contains(csClicked))
    return {Box.GetImagePressed(), Box.GetColorPressed(), border.GetColorPressed()};
  if (state.Contains(csMouseHover))
    return {Box.GetImageHover(), Box.GetColorHover(), border.GetColorHover()};
  return {Box.GetImage(), Box.GetColor(), border.GetColor()};
}

void PaintFocusFrame(TCustomCanvas& Canvas, TFocusRect Style, const TEdgeRect& R,
                     TIntColor Light, TIntColor Dark) {
  if (Style == fNone) return;
  Canvas.FrameRect(FloatRectBDS(float(R.Left - 1), float(R.Top - 1), float(R.Right + 1),
                                float(R.Bottom + 1)),
                   Style == fLight ? Light : Dark, TBlendingEffect::Normal);
}

TClipScope::TClipScope(TCustomCanvas& Canvas, const TIntRect& Clip)
    : FCanvas(Canvas), FOld(Canvas.ClipRect()) {
  FCanvas.SetClipRect(Clip.Intersect(FOld));
}

TClipScope::~TClipScope() { FCanvas.SetClipRect(FOld); }

}  // namespace nuvek
