#pragma once

// FreeType side of the font engine: turning one glyph of a face into an 8-bit coverage
// bitmap (plain, emboldened, sheared) or into a coloured outlined image. Nothing here
// knows about devices or textures; the font (render/font.h) uploads the results.

#include <cstdint>
#include <vector>

#include "render/color.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace nuvek {

// Largest pixel size a font may be attached with, and the largest bitmap side a glyph
// may render to. Beyond them the text is skipped rather than allocating without bound.
inline constexpr unsigned MaxFontPixelSize = 512;
inline constexpr unsigned MaxGlyphBitmapSide = 2048;

// One pixel of an outlined glyph image (memory order of a TIntColor).
struct TAPixel32 {
  std::uint8_t b = 0, g = 0, r = 0, a = 0;

  static TAPixel32 FromColor(TIntColor C) {
    return {static_cast<std::uint8_t>(C), static_cast<std::uint8_t>(C >> 8),
            static_cast<std::uint8_t>(C >> 16), static_cast<std::uint8_t>(C >> 24)};
  }
  TIntColor ToColor() const {
    return TIntColor(b) | (TIntColor(g) << 8) | (TIntColor(r) << 16) | (TIntColor(a) << 24);
  }
  std::int32_t int32() const { return static_cast<std::int32_t>(ToColor()); }
};

// A horizontal run of coverage produced by FreeType's span callback. Y grows upwards
// (outline coordinates), X is the run's first pixel.
struct TSpan {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Coverage = 0;
};

class TSpanClass {
 public:
  int Add(const TSpan& Value);
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // Out-of-range indices read a zero span and write nothing.
  TSpan GetSpan(int Index) const;
  void SetSpan(int Index, const TSpan& Value);

 private:
  std::vector<TSpan> FItems;
};

// 8-bit anti-aliased coverage of one glyph, rows top to bottom.
struct TGlyphCoverage {
  int Left = 0;  // pen position to the first column
  int Top = 0;   // baseline up to the first row
  unsigned Width = 0;
  unsigned Rows = 0;
  std::vector<std::uint8_t> Coverage;  // Rows * Width bytes
};

// Copies a rendered bitmap of Rows x Width bytes (Pitch bytes apart, negative for rows
// stored bottom up) into Out. A blank glyph may have rows but no width and no buffer.
void CopyGlyphCoverage(const std::uint8_t* Buffer, int Pitch, unsigned Width, unsigned Rows,
                       TGlyphCoverage& Out);

enum class TGlyphStyle : std::uint8_t { Plain = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// Sets the face to Size pixels, loads the outline of GlyphIndex (no hinting, no embedded
// bitmaps), applies the style (embolden by one pixel, shear 0.7) and renders it in normal
// anti-aliased mode. False when the glyph cannot be loaded, is no outline, fails to render
// or is larger than MaxGlyphBitmapSide; Out is then left empty.
bool RenderGlyphCoverage(FT_Face Face, unsigned GlyphIndex, unsigned Size, TGlyphStyle Style,
                         TGlyphCoverage& Out);

// Coloured image of an outlined glyph: the border made by the stroker in OutlineColor
// under the glyph's fill in FillColor. Pixels are TIntColor, rows top to bottom.
struct TOutlinedGlyph {
  int Left = 0;
  int Top = 0;
  unsigned Width = 0;
  unsigned Height = 0;
  std::vector<TIntColor> Pixels;
};

// Loads GlyphIndex at Size (in points at 90 dpi), renders its outline and an outside
// border of OutlineWidth pixels into spans and composes them. False on any FreeType
// failure, an absurd outline width or an image larger than MaxGlyphBitmapSide.
bool RenderOutlinedGlyph(FT_Library Library, FT_Face Face, unsigned GlyphIndex, unsigned Size,
                         TIntColor FillColor, TIntColor OutlineColor, float OutlineWidth,
                         TOutlinedGlyph& Out);

// Side of the square power-of-two texture that holds a Width x Rows bitmap.
unsigned GlyphTextureSide(unsigned Width, unsigned Rows);

}  // namespace nuvek
