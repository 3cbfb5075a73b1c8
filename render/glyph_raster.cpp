#include "render/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace nuvek {

int TSpanClass::Add(const TSpan& Value) {
  FItems.push_back(Value);
  return Count() - 1;
}

TSpan TSpanClass::GetSpan(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  return FItems[static_cast<std::size_t>(Index)];
}

void TSpanClass::SetSpan(int Index, const TSpan& Value) {
  if (Index < 0 || Index >= Count()) return;
  FItems[static_cast<std::size_t>(Index)] = Value;
}

unsigned GlyphTextureSide(unsigned Width, unsigned Rows) {
  auto pow2 = [](unsigned v) {
    unsigned p = 1;
    while (p < v && p < (1u << 31)) p <<= 1;
    return p;
  };
  return std::max(pow2(Width), pow2(Rows));
}

namespace {

// Pixel extent of an outline's control box, so that an absurd glyph is refused before
// FreeType allocates its bitmap.
bool OutlineFits(const FT_Outline& Outline) {
  FT_BBox box;
  FT_Outline_Get_CBox(&Outline, &box);
  const long w = (box.xMax - box.xMin) / 64 + 2;
  const long h = (box.yMax - box.yMin) / 64 + 2;
  return w >= 0 && h >= 0 && w <= long(MaxGlyphBitmapSide) && h <= long(MaxGlyphBitmapSide);
}

void CollectSpans(int Y, int Count, const FT_Span* Spans, void* User) {
  auto* list = static_cast<TSpanClass*>(User);
  for (int i = 0; i < Count; ++i)
    list->Add(TSpan{Spans[i].x, Y, Spans[i].len, Spans[i].coverage});
}

bool RenderSpans(FT_Library Library, FT_Outline& Outline, TSpanClass& Spans) {
  if (!OutlineFits(Outline)) return false;
  FT_Raster_Params params;
  std::memset(&params, 0, sizeof(params));
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
  params.gray_spans = CollectSpans;
  params.user = &Spans;
  return FT_Outline_Render(Library, &Outline, &params) == 0;
}

bool ValidSize(unsigned Size) { return Size > 0 && Size <= MaxFontPixelSize; }

}  // namespace

void CopyGlyphCoverage(const std::uint8_t* Buffer, int Pitch, unsigned Width, unsigned Rows,
                       TGlyphCoverage& Out) {
  Out.Width = Width;
  Out.Rows = Rows;
  Out.Coverage.assign(std::size_t(Width) * Rows, 0);
  // Nothing to copy, and memcpy must not see the null pointers of empty buffers.
  if (Out.Coverage.empty() || !Buffer) return;
  for (unsigned y = 0; y < Rows; ++y) {
    const std::uint8_t* row = Buffer + static_cast<std::ptrdiff_t>(y) * Pitch;
    if (Pitch < 0) row = Buffer + static_cast<std::ptrdiff_t>(Rows - 1 - y) * -Pitch;
    std::memcpy(Out.Coverage.data() + std::size_t(y) * Width, row, Width);
  }
}

bool RenderGlyphCoverage(FT_Face Face, unsigned GlyphIndex, unsigned Size, TGlyphStyle Style,
                         TGlyphCoverage& Out) {
  Out = {};
  if (!Face || !ValidSize(Size)) return false;
  if (FT_Set_Pixel_Sizes(Face, 0, Size) != 0) return false;
  if (FT_Load_Glyph(Face, GlyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = Face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (Style == TGlyphStyle::Bold || Style == TGlyphStyle::BoldItalic)
    FT_Outline_Embolden(&slot->outline, 64);
  if (Style == TGlyphStyle::Italic || Style == TGlyphStyle::BoldItalic) {
    FT_Matrix shear{65536, 45875, 0, 65536};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (!OutlineFits(slot->outline)) return false;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;

  const FT_Bitmap& bmp = slot->bitmap;
  if (bmp.width > MaxGlyphBitmapSide || bmp.rows > MaxGlyphBitmapSide) return false;
  if (bmp.rows > 0 && bmp.width > 0 && bmp.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  Out.Left = slot->bitmap_left;
  Out.Top = slot->bitmap_top;
  CopyGlyphCoverage(bmp.buffer, bmp.pitch, bmp.width, bmp.rows, Out);
  return true;
}

bool RenderOutlinedGlyph(FT_Library Library, FT_Face Face, unsigned GlyphIndex, unsigned Size,
                         TIntColor FillColor, TIntColor OutlineColor, float OutlineWidth,
                         TOutlinedGlyph& Out) {
  Out = {};
  if (!Library || !Face || !ValidSize(Size)) return false;
  if (!std::isfinite(OutlineWidth) || OutlineWidth < 0 || OutlineWidth > float(MaxFontPixelSize))
    return false;
  const FT_F26Dot6 charSize = static_cast<FT_F26Dot6>(Size) * 64;
  if (FT_Set_Char_Size(Face, charSize, charSize, 90, 90) != 0) return false;
  if (FT_Load_Glyph(Face, GlyphIndex, FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = Face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;

  TSpanClass fill;
  if (!RenderSpans(Library, slot->outline, fill)) return false;

  TSpanClass border;
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(Library, &stroker) != 0) return false;
  FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(OutlineWidth * 64.0f)),
                 FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  FT_Glyph glyph = nullptr;
  bool ok = FT_Get_Glyph(slot, &glyph) == 0;
  // Outside border; the source glyph is destroyed and replaced by the stroked one.
  ok = ok && FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0;
  ok = ok && glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
       RenderSpans(Library, reinterpret_cast<FT_OutlineGlyph>(glyph)->outline, border);
  FT_Stroker_Done(stroker);
  if (glyph) FT_Done_Glyph(glyph);
  if (!ok) return false;
  if (fill.Empty() && border.Empty()) return true;  // nothing to draw (a space)

  int xMin = INT_MAX, xMax = INT_MIN, yMin = INT_MAX, yMax = INT_MIN;
  for (const TSpanClass* list : {&fill, &border})
    for (int i = 0; i < list->Count(); ++i) {
      const TSpan s = list->GetSpan(i);
      xMin = std::min(xMin, s.X);
      xMax = std::max(xMax, s.X + s.Width - 1);
      yMin = std::min(yMin, s.Y);
      yMax = std::max(yMax, s.Y);
    }
  const long w = long(xMax) - xMin + 1, h = long(yMax) - yMin + 1;
  if (w <= 0 || h <= 0 || w > long(MaxGlyphBitmapSide) || h > long(MaxGlyphBitmapSide))
    return false;
  Out.Left = xMin;
  Out.Top = yMax + 1;
  Out.Width = static_cast<unsigned>(w);
  Out.Height = static_cast<unsigned>(h);
  Out.Pixels.assign(std::size_t(w) * std::size_t(h), 0);

  auto at = [&](int x, int y) -> TIntColor& {
    return Out.Pixels[std::size_t(yMax - y) * Out.Width + std::size_t(x - xMin)];
  };
  const TIntColor outlineRgb = OutlineColor & 0x00FFFFFFu;
  for (int i = 0; i < border.Count(); ++i) {
    const TSpan s = border.GetSpan(i);
    for (int x = s.X; x < s.X + s.Width; ++x)
      at(x, s.Y) = outlineRgb | (TIntColor(s.Coverage) << 24);
  }
  const TAPixel32 f = TAPixel32::FromColor(FillColor);
  auto mix = [](int oldC, int newC, int cov) {
    return static_cast<std::uint8_t>(
        oldC + static_cast<int>(std::lround((newC - oldC) * cov / 255.0)));
  };
  for (int i = 0; i < fill.Count(); ++i) {
    const TSpan s = fill.GetSpan(i);
    for (int x = s.X; x < s.X + s.Width; ++x) {
      TIntColor& dst = at(x, s.Y);
      TAPixel32 p = TAPixel32::FromColor(dst);
      p.r = mix(p.r, f.r, s.Coverage);
      p.g = mix(p.g, f.g, s.Coverage);
      p.b = mix(p.b, f.b, s.Coverage);
      p.a = static_cast<std::uint8_t>(std::min(int(p.a) + s.Coverage, 255));
      dst = p.ToColor();
    }
  }
  return true;
}

}  // namespace nuvek
