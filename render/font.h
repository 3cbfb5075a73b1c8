#pragma once

// TrueType fonts rendered by FreeType. A face is one opened font file; a font is a face
// at one pixel size, rendering each glyph on first use into a texture of its own (white,
// alpha = coverage) and drawing text as one textured quad per character, tinted by the
// font colour. Fonts come from the font manager (render/font_manager.h), which owns them.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "render/color.h"
#include "render/geometry.h"
#include "render/glyph_raster.h"

namespace nuvek {

class TCustomDevice;
class TCustomCanvas;
class TAtlasImage;

enum class TATextHAlign { thaLeft, thaCenter, thaRight, thaJustify };
enum class TATextVAlign { tvaTop, tvaMiddle, tvaBottom };
using enum TATextHAlign;
using enum TATextVAlign;

// One font file, opened with a FreeType library instance of its own.
class TAFTFace {
 public:
  TAFTFace() = default;
  ~TAFTFace();
  TAFTFace(const TAFTFace&) = delete;
  TAFTFace& operator=(const TAFTFace&) = delete;

  // Opens face 0 of the file. False (and nothing kept open) when FreeType refuses it.
  bool LoadFromFile(const std::string& Path);
  int GlyphCount() const;

  bool loaded = false;
  FT_Library _library = nullptr;
  FT_Face Face = nullptr;
};

// A rendered glyph: its coverage bitmap, its placement and the texture that holds it.
class TAFTGlyph {
 public:
  TAFTGlyph(TCustomDevice* ADevice, TCustomCanvas* ACanvas, TAFTFace& AFace, unsigned ASize);
  ~TAFTGlyph();
  TAFTGlyph(const TAFTGlyph&) = delete;
  TAFTGlyph& operator=(const TAFTGlyph&) = delete;

  bool Cached = false;
  TCustomDevice* FDevice = nullptr;
  TCustomCanvas* FCanvas = nullptr;
  FT_Face Face = nullptr;
  FT_Library _library = nullptr;
  std::uint32_t Size = 0;
  std::int32_t Top = 0;   // baseline up to the bitmap's top row
  std::int32_t Left = 0;  // pen position to the bitmap's left column
  std::uint32_t TexW = 0, TexH = 0;
  std::uint32_t ImgW = 0, ImgH = 0;  // texture size
  std::unique_ptr<TAtlasImage> Tex;  // null when the texture could not be made
  int Offset = 0;                    // Size - TexH (kept, not used for drawing)
  std::vector<std::uint8_t> Image;   // TexH rows of TexW coverage bytes
  bool Bold = false, Italic = false, Strike = false;
  bool Failed = false;  // FreeType could not render it; it is not tried again

  // Renders the coverage form (optionally emboldened and sheared) and uploads it.
  bool Render(unsigned GlyphIndex, bool ABold, bool AItalic);
  // Renders the outlined form in the given colours and uploads it.
  bool RenderOutlined(unsigned GlyphIndex, TIntColor FillColor, TIntColor OutlineColor,
                      float OutlineWidth);

 private:
  void Upload(const std::vector<TIntColor>& Pixels, unsigned Width, unsigned Height);
};

class TAFTFont {
 public:
  TAFTFont(TCustomDevice* ADevice, TCustomCanvas* ACanvas);
  virtual ~TAFTFont();
  TAFTFont(const TAFTFont&) = delete;
  TAFTFont& operator=(const TAFTFont&) = delete;

  // False without a canvas, for a face that is not loaded and for an empty or absurd
  // size; true at once when already attached.
  bool Attach(TAFTFace* Face, unsigned Size);

  virtual TPoint2i GetDimension(const std::u16string& AString);
  // 1-based position of the character whose right edge reaches Pixel_X, or -1.
  virtual int GetCharacterFromPos(const std::u16string& AString, int Pixel_X);
  virtual void SetKerningWidth(int Kerning);
  virtual void SetKerningHeight(int Kerning);
  virtual int GetKerningWidth(char16_t ThisLetter, char16_t PreviousLetter);
  virtual int GetLerningHeight();
  // (X, Y) is the top-left of the text line; the baseline lies at Y + Size.
  virtual void Print(float X, float Y, TATextHAlign Align, bool VCenter,
                     const std::u16string& AString);
  virtual void Print(float X, float Y, const std::u16string& AString, bool ABold, bool AItalic,
                     bool AUnderline);
  virtual void Print(const TPoint2f& APos, const std::u16string& AString, const TColorPair& AColor,
                     float AAlpha, TATextHAlign AHAlign, TATextVAlign AVAlign);
  virtual void Print(const TPoint2f& APos, const TPoint2f& ASize, const std::u16string& AString,
                     const TColorPair& AColor, float AAlpha, TATextHAlign AHAlign,
                     TATextVAlign AVAlign);

  TIntColor GetColor() const { return FColor; }
  void SetColor(TIntColor Color) { FColor = Color; }
  float GetSpacing() { return static_cast<float>(GetKerningWidth(0, 0)); }
  void SetSpacing(float Spacing);
  float GetStringWidth(const std::u16string& AString);
  float GetHeight();
  TPoint2i CharMaxSize();
  // FreeType glyph index of the character (0 when the font has none), rendered plain.
  unsigned GetGlyphByChar(char16_t AWideChar);
  // The same with a rendering style; the outlined (strike) form uses the colours and
  // width of the last PrintStrike.
  unsigned GetGlyphByChar(char16_t AWideChar, bool ABold, bool AItalic, bool AStrike);
  int GetWidthFromCharacter(char16_t AWideChar);
  void PrintStrike(float X, float Y, const std::u16string& AString, TIntColor FontCol,
                   TIntColor OutlineCol, float OutlineWidth);

  bool Attached() const { return FAttached; }
  std::uint32_t Size() const { return FSize; }
  // The plain rendering of glyph GlyphIndex, or null when it was never rendered.
  const TAFTGlyph* Glyph(unsigned GlyphIndex) const;

 private:
  struct TStyledKey {
    unsigned Index;
    bool Bold, Italic, Strike;
    TIntColor Fill, Outline;
    float Width;
    auto Tie() const { return std::tie(Index, Bold, Italic, Strike, Fill, Outline, Width); }
    bool operator<(const TStyledKey& O) const { return Tie() < O.Tie(); }
  };

  // What measuring and drawing need of one character, looked up once: its glyph index,
  // its plain glyph (null without one) and its width. Pages of 256 characters are made on
  // first use, so a font costs memory only for the character ranges it is asked for.
  struct TCharEntry {
    const TAFTGlyph* Glyph = nullptr;
    unsigned Index = 0;
    int Width = -1;  // -1: not looked up yet
  };
  using TCharPage = std::array<TCharEntry, 256>;

  const TCharEntry& CharEntry(char16_t AWideChar);
  unsigned CharIndex(char16_t AWideChar) const;
  TAFTGlyph* PlainGlyph(unsigned Index);
  TAFTGlyph* StyledGlyph(unsigned Index, bool ABold, bool AItalic, bool AStrike);
  void DrawGlyph(const TAFTGlyph& G, float X, float Y, TIntColor Color);

  TCustomDevice* FDevice = nullptr;
  TCustomCanvas* FCanvas = nullptr;
  TAFTFace* FTFace = nullptr;  // owned by the manager
  // One slot per glyph of the face (item i is FreeType index i + 1), made on first use.
  std::vector<std::unique_ptr<TAFTGlyph>> Glyphs;
  // Styled renderings are kept apart from the plain ones, so a glyph drawn in several
  // styles is never re-rendered while a texture of it may still be queued for drawing.
  std::map<TStyledKey, std::unique_ptr<TAFTGlyph>> FStyledGlyphs;
  std::array<std::unique_ptr<TCharPage>, 256> FCharPages;
  bool FAttached = false;
  bool FCharMaxSizeCached = false;
  TPoint2i FCharMaxSize{};
  std::uint32_t FSize = 0;
  int GlobalKerningWidth = 0;
  int GlobalKerningHeight = 0;
  TIntColor FColor = 0xFFFFFFFF;
  // Outlined glyphs asked for before any PrintStrike use the stock colours and width.
  TIntColor FStrikeFill = 0x00FF00FF, FStrikeOutline = 0x0000FF00;
  float FStrikeWidth = 3.0f;
};

}  // namespace nuvek
