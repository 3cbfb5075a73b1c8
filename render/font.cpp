#include "render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "render/atlas_image.h"
#include "render/canvas.h"
#include "render/pixel_surface.h"
#include "render/texture.h"

namespace nuvek {

// ---------------------------------------------------------------------------------------
// Face

TAFTFace::~TAFTFace() {
  if (Face) FT_Done_Face(Face);
  if (_library) FT_Done_FreeType(_library);
}

bool TAFTFace::LoadFromFile(const std::string& Path) {
  if (loaded) return true;
  if (FT_Init_FreeType(&_library) != 0) {
    _library = nullptr;
    return false;
  }
  if (FT_New_Face(_library, Path.c_str(), 0, &Face) != 0 || Face->num_glyphs <= 0) {
    if (Face) FT_Done_Face(Face);
    Face = nullptr;
    FT_Done_FreeType(_library);
    _library = nullptr;
    return false;
  }
  loaded = true;
  return true;
}

int TAFTFace::GlyphCount() const { return Face ? static_cast<int>(Face->num_glyphs) : 0; }

// ---------------------------------------------------------------------------------------
// Glyph

TAFTGlyph::TAFTGlyph(TCustomDevice* ADevice, TCustomCanvas* ACanvas, TAFTFace& AFace,
                     unsigned ASize)
    : FDevice(ADevice), FCanvas(ACanvas), Face(AFace.Face), _library(AFace._library), Size(ASize) {}

TAFTGlyph::~TAFTGlyph() = default;

bool TAFTGlyph::Render(unsigned GlyphIndex, bool ABold, bool AItalic) {
  const auto style = static_cast<TGlyphStyle>((ABold ? 1 : 0) | (AItalic ? 2 : 0));
  TGlyphCoverage cov;
  if (!RenderGlyphCoverage(Face, GlyphIndex, Size, style, cov)) {
    Failed = true;
    return false;
  }
  Top = cov.Top;
  Left = cov.Left;
  TexW = cov.Width;
  TexH = cov.Rows;
  Offset = static_cast<int>(Size) - static_cast<int>(TexH);
  Image = std::move(cov.Coverage);
  Bold = ABold;
  Italic = AItalic;
  Strike = false;
  ImgW = ImgH = GlyphTextureSide(TexW, TexH);

  std::vector<TIntColor> pixels(std::size_t(ImgW) * ImgH, 0);
  for (std::uint32_t y = 0; y < TexH; ++y)
    for (std::uint32_t x = 0; x < TexW; ++x) {
      const std::uint8_t c = Image[std::size_t(y) * TexW + x];
      if (c > 0) pixels[std::size_t(y) * ImgW + x] = (TIntColor(c) << 24) | 0xFFFFFFu;
    }
  Upload(pixels, ImgW, ImgH);
  Cached = true;
  return true;
}

bool TAFTGlyph::RenderOutlined(unsigned GlyphIndex, TIntColor FillColor, TIntColor OutlineColor,
                               float OutlineWidth) {
  TOutlinedGlyph out;
  if (!RenderOutlinedGlyph(_library, Face, GlyphIndex, Size, FillColor, OutlineColor,
                           OutlineWidth, out)) {
    Failed = true;
    return false;
  }
  Top = out.Top;
  Left = out.Left;
  TexW = ImgW = out.Width;
  TexH = ImgH = out.Height;
  Offset = static_cast<int>(Size) - static_cast<int>(TexH);
  Image.clear();
  Bold = Italic = false;
  Strike = true;
  if (out.Width > 0 && out.Height > 0) Upload(out.Pixels, out.Width, out.Height);
  Cached = true;
  return true;
}

void TAFTGlyph::Upload(const std::vector<TIntColor>& Pixels, unsigned Width, unsigned Height) {
  Tex.reset();
  auto image = std::make_unique<TAtlasImage>(FDevice, true);
  TCustomLockableTexture* texture = image->InsertTexture(static_cast<int>(Width),
                                                         static_cast<int>(Height));
  if (!texture) return;
  TPixelSurface source;
  if (!source.SetSize(static_cast<int>(Width), static_cast<int>(Height), TPixelFormat::A8R8G8B8))
    return;
  for (unsigned y = 0; y < Height; ++y)
    std::memcpy(source.GetScanline(static_cast<int>(y)), Pixels.data() + std::size_t(y) * Width,
                std::size_t(Width) * sizeof(TIntColor));
  // The glyph is white, so whichever red/blue order the backend chose does not matter.
  if (!texture->CopyFromSurface(&source)) return;
  Tex = std::move(image);
}

// ---------------------------------------------------------------------------------------
// Font

namespace {

bool IsBlank(const std::u16string& S) {
  for (char16_t c : S)
    if (c > u' ') return false;
  return true;
}

}  // namespace

TAFTFont::TAFTFont(TCustomDevice* ADevice, TCustomCanvas* ACanvas)
    : FDevice(ADevice), FCanvas(ACanvas) {}

TAFTFont::~TAFTFont() = default;

bool TAFTFont::Attach(TAFTFace* Face, unsigned Size) {
  if (!FCanvas) return false;
  if (FAttached) return true;
  if (!Face || !Face->loaded || Size == 0 || Size > MaxFontPixelSize) return false;
  FTFace = Face;
  FSize = Size;
  Glyphs.clear();
  Glyphs.resize(static_cast<std::size_t>(Face->GlyphCount()));
  FAttached = true;
  return true;
}

unsigned TAFTFont::CharIndex(char16_t AWideChar) const {
  if (!FAttached) return 0;
  return FT_Get_Char_Index(FTFace->Face, AWideChar);
}

TAFTGlyph* TAFTFont::PlainGlyph(unsigned Index) {
  if (Index == 0 || Index >= Glyphs.size()) return nullptr;
  auto& slot = Glyphs[Index - 1];
  if (!slot) slot = std::make_unique<TAFTGlyph>(FDevice, FCanvas, *FTFace, FSize);
  if (!slot->Cached && !slot->Failed) slot->Render(Index, false, false);
  return slot.get();
}

TAFTGlyph* TAFTFont::StyledGlyph(unsigned Index, bool ABold, bool AItalic, bool AStrike) {
  if (Index == 0 || Index >= Glyphs.size()) return nullptr;
  if (!ABold && !AItalic && !AStrike) return PlainGlyph(Index);
  TStyledKey key{Index, false, false, AStrike, 0, 0, 0};
  if (AStrike) {
    key.Fill = FStrikeFill;
    key.Outline = FStrikeOutline;
    key.Width = FStrikeWidth;
  } else {
    key.Bold = ABold;
    key.Italic = AItalic;
  }
  auto& slot = FStyledGlyphs[key];
  if (!slot) {
    slot = std::make_unique<TAFTGlyph>(FDevice, FCanvas, *FTFace, FSize);
    if (AStrike)
      slot->RenderOutlined(Index, FStrikeFill, FStrikeOutline, FStrikeWidth);
    else
      slot->Render(Index, ABold, AItalic);
  }
  return slot.get();
}

const TAFTGlyph* TAFTFont::Glyph(unsigned GlyphIndex) const {
  if (GlyphIndex == 0 || GlyphIndex >= Glyphs.size()) return nullptr;
  return Glyphs[GlyphIndex - 1].get();
}

const TAFTFont::TCharEntry& TAFTFont::CharEntry(char16_t AWideChar) {
  auto& page = FCharPages[AWideChar >> 8];
  if (!page) page = std::make_unique<TCharPage>();
  TCharEntry& e = (*page)[AWideChar & 0xFF];
  if (e.Width >= 0) return e;
  e.Index = CharIndex(AWideChar);
  const TAFTGlyph* g = PlainGlyph(e.Index);
  e.Glyph = g && g->Cached ? g : nullptr;
  // Without ink (a space) or without a glyph, half the size below U+2000, else the size.
  const long long ink = e.Glyph ? static_cast<long long>(e.Glyph->TexW) + e.Glyph->Left : 0;
  e.Width = ink > 0 ? static_cast<int>(ink)
                    : static_cast<int>(AWideChar < 0x2000 ? FSize / 2 : FSize);
  return e;
}

unsigned TAFTFont::GetGlyphByChar(char16_t AWideChar) {
  if (!FAttached) return 0;
  return CharEntry(AWideChar).Index;
}

unsigned TAFTFont::GetGlyphByChar(char16_t AWideChar, bool ABold, bool AItalic, bool AStrike) {
  const unsigned index = CharIndex(AWideChar);
  StyledGlyph(index, ABold, AItalic, AStrike);
  return index;
}

int TAFTFont::GetWidthFromCharacter(char16_t AWideChar) {
  if (!FAttached) return AWideChar < 0x2000 ? static_cast<int>(FSize / 2) : static_cast<int>(FSize);
  return CharEntry(AWideChar).Width;
}

TPoint2i TAFTFont::GetDimension(const std::u16string& AString) {
  int width = 0;
  for (char16_t c : AString) width += GetWidthFromCharacter(c) + GlobalKerningWidth;
  return Point2i(width, static_cast<int>(FSize));
}

float TAFTFont::GetStringWidth(const std::u16string& AString) {
  return static_cast<float>(GetDimension(AString).X);
}

float TAFTFont::GetHeight() { return static_cast<float>(GetDimension(u"A").Y); }

TPoint2i TAFTFont::CharMaxSize() {
  if (!FCharMaxSizeCached) {
    FCharMaxSize = GetDimension(u"A");
    FCharMaxSizeCached = true;
  }
  return FCharMaxSize;
}

int TAFTFont::GetCharacterFromPos(const std::u16string& AString, int Pixel_X) {
  if (AString.empty()) return -1;
  if (Pixel_X <= 0) return 1;
  long long sum = 0;
  for (std::size_t i = 0; i < AString.size(); ++i) {
    sum += GetWidthFromCharacter(AString[i]);
    if (sum >= Pixel_X) return static_cast<int>(i + 1);
  }
  return -1;
}

void TAFTFont::SetKerningWidth(int Kerning) { GlobalKerningWidth = Kerning; }
void TAFTFont::SetKerningHeight(int Kerning) { GlobalKerningHeight = Kerning; }
int TAFTFont::GetKerningWidth(char16_t, char16_t) { return GlobalKerningWidth; }
int TAFTFont::GetLerningHeight() { return GlobalKerningHeight; }

void TAFTFont::SetSpacing(float Spacing) {
  SetKerningWidth(static_cast<int>(std::nearbyint(Spacing)));
}

void TAFTFont::DrawGlyph(const TAFTGlyph& G, float X, float Y, TIntColor Color) {
  if (!G.Cached || !G.Tex || !FCanvas) return;
  const float w = static_cast<float>(G.ImgW), h = static_cast<float>(G.ImgH);
  FCanvas->UseImagePx(G.Tex.get(), Quad(0.0f, 0.0f, w, h), 0);
  FCanvas->TexQuad(Quad(X + static_cast<float>(G.Left),
                        Y + static_cast<float>(FSize) - static_cast<float>(G.Top), w, h),
                   TColorRect(Color), TBlendingEffect::Normal);
}

void TAFTFont::Print(float X, float Y, TATextHAlign Align, bool VCenter,
                     const std::u16string& AString) {
  if (!FAttached || IsBlank(AString)) return;
  if (Align == thaCenter || Align == thaRight) {
    const int width = GetDimension(AString).X;
    X -= static_cast<float>(Align == thaCenter ? width / 2 : width);
  }
  if (VCenter) Y -= static_cast<float>(static_cast<int>(FSize) / 2);
  for (char16_t c : AString) {
    const TCharEntry& e = CharEntry(c);
    if (e.Glyph) DrawGlyph(*e.Glyph, X, Y, FColor);
    X += static_cast<float>(e.Width + GlobalKerningWidth);
  }
}

void TAFTFont::Print(float X, float Y, const std::u16string& AString, bool ABold, bool AItalic,
                     bool /*AUnderline: no underline is drawn*/) {
  if (!FAttached) return;
  for (char16_t c : AString) {
    if (const TAFTGlyph* g = StyledGlyph(CharIndex(c), ABold, AItalic, false))
      DrawGlyph(*g, X, Y, FColor);
    X += static_cast<float>(GetWidthFromCharacter(c) + GlobalKerningWidth);
  }
}

void TAFTFont::Print(const TPoint2f& APos, const std::u16string& AString, const TColorPair& AColor,
                     float /*AAlpha*/, TATextHAlign /*AHAlign*/, TATextVAlign /*AVAlign*/) {
  FColor = AColor.First;
  Print(APos.X, APos.Y, thaLeft, false, AString);
}

void TAFTFont::Print(const TPoint2f& APos, const TPoint2f& ASize, const std::u16string& AString,
                     const TColorPair& AColor, float /*AAlpha*/, TATextHAlign AHAlign,
                     TATextVAlign AVAlign) {
  float x = APos.X, y = APos.Y;
  if (AHAlign == thaCenter) x += (ASize.X - GetStringWidth(AString)) / 2;
  if (AHAlign == thaRight) x += ASize.X - GetStringWidth(AString);
  if (AVAlign == tvaMiddle) y += (ASize.Y - static_cast<float>(CharMaxSize().Y)) / 2;
  if (AVAlign == tvaBottom) y += ASize.Y - static_cast<float>(CharMaxSize().Y);
  FColor = AColor.First;
  Print(x, y, thaLeft, false, AString);
}

void TAFTFont::PrintStrike(float X, float Y, const std::u16string& AString, TIntColor FontCol,
                           TIntColor OutlineCol, float OutlineWidth) {
  if (!FAttached || !std::isfinite(OutlineWidth)) return;
  FStrikeFill = FontCol;
  FStrikeOutline = OutlineCol;
  FStrikeWidth = OutlineWidth;
  for (char16_t c : AString) {
    // The outlined image carries its own colours: draw it untinted.
    if (const TAFTGlyph* g = StyledGlyph(CharIndex(c), false, false, true))
      DrawGlyph(*g, X, Y, 0xFFFFFFFFu);
    X += static_cast<float>(GetWidthFromCharacter(c) + GlobalKerningWidth);
  }
}

}  // namespace nuvek
