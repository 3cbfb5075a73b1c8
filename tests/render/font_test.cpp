#include "tests/support/temp_dir.h"
#include "render/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/atlas_image.h"
#include "render/font_manager.h"
#include "tests/support/recording_backend.h"

namespace nuvek {
namespace {

namespace fs = std::filesystem;

const std::string kFontDir = std::string(NUVEK_SOURCE_DIR) + "/examples/workspace/font/";

class FontTest : public ::testing::Test {
 protected:
  FontTest() : Fonts(B.Device.get(), B.Canvas.get()) { Fonts.SetFontFileDir(kFontDir); }

  TAFTFont& Font(unsigned Size = 20) {
    TAFTFont* f = Fonts.GetFont("simsun", Size);
    EXPECT_NE(f, nullptr);
    return *f;
  }
  std::vector<const TRecordedCall*> Quads() const {
    std::vector<const TRecordedCall*> out;
    for (const TRecordedCall& c : B.Canvas->Calls)
      if (c.Textured) out.push_back(&c);
    return out;
  }
  const TRecordingLockableTexture* TextureOf(const TAFTGlyph& G) {
    return G.Tex ? dynamic_cast<const TRecordingLockableTexture*>(G.Tex->GetTexture(0)) : nullptr;
  }

  TRecordingBackend B;
  TFontManager Fonts;
};

// ---- Manager ----------------------------------------------------------------------------

TEST_F(FontTest, SameNameAndSizeShareOneFontAndOtherSizesShareTheFace) {
  TAFTFont* a = Fonts.GetFont("simsun", 20);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Fonts.GetFont("simsun", 20), a);
  TAFTFont* b = Fonts.GetFont("simsun", 14);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  a->GetGlyphByChar(u'A');
  b->GetGlyphByChar(u'A');
  const unsigned index = a->GetGlyphByChar(u'A');
  EXPECT_EQ(a->Glyph(index)->Face, b->Glyph(index)->Face);
}

TEST_F(FontTest, RefusedNamesGiveNull) {
  // Names come from .ui files: none may reach outside the font folder, even when the
  // file they point at exists.
  const std::string escape = "../font/simsun";
  ASSERT_TRUE(fs::exists(kFontDir + escape + ".ttf"));
  for (const std::string& name : {std::string(), std::string("   "), escape, std::string("font/simsun"),
                                 std::string("..\\simsun"), std::string("..simsun"),
                                 std::string("sim\0sun", 7), std::string("no-such-font")})
    EXPECT_EQ(Fonts.GetFont(name, 20), nullptr) << name;
  EXPECT_FALSE(IsSafeFontName("a/b"));
  EXPECT_TRUE(IsSafeFontName("simsun"));
}

TEST_F(FontTest, EmptyAndAbsurdSizesGiveNull) {
  EXPECT_EQ(Fonts.GetFont("simsun", 0), nullptr);
  EXPECT_EQ(Fonts.GetFont("simsun", 100000), nullptr);
  EXPECT_NE(Fonts.GetFont("simsun", MaxFontPixelSize), nullptr);
}

TEST(FontManager, FilesFreeTypeCannotReadGiveNull) {
  TRecordingBackend b;
  const TTempDir folder("nuvek-fonts");
  const fs::path& dir = folder.Path();
  std::ifstream real(kFontDir + "simsun.ttf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  std::ofstream(dir / "garbage.ttf", std::ios::binary) << "not a font at all";
  std::ofstream(dir / "empty.ttf", std::ios::binary);
  std::ofstream(dir / "truncated.ttf", std::ios::binary) << bytes.substr(0, 2000);
  fs::create_directories(dir / "folder.ttf");

  TFontManager fonts(b.Device.get(), b.Canvas.get());
  fonts.SetFontFileDir(dir.string() + "/");
  for (const char* name : {"garbage", "empty", "folder"}) EXPECT_EQ(fonts.GetFont(name, 20), nullptr) << name;
  // A truncated file may open; its text must then be skipped, not crash.
  if (TAFTFont* font = fonts.GetFont("truncated", 20)) {
    font->Print(0, 0, thaLeft, false, u"Abc");
    EXPECT_GE(font->GetStringWidth(u"Abc"), 0.0f);
  }
}

TEST(FontManager, OneProcessWideInstance) {
  TRecordingBackend b;
  TFontManager* m = GetFontManager(b.Device.get(), b.Canvas.get());
  EXPECT_EQ(GetFontManager(nullptr, nullptr), m);
  FreeFontManager();
  TFontManager* again = GetFontManager(nullptr, nullptr);
  EXPECT_EQ(again->Canvas(), nullptr);
  FreeFontManager();
}

TEST(FontAttach, NeedsACanvasAndALoadedFace) {
  TAFTFace face;
  ASSERT_TRUE(face.LoadFromFile(kFontDir + "simsun.ttf"));
  TRecordingBackend b;
  TAFTFont noCanvas(b.Device.get(), nullptr);
  EXPECT_FALSE(noCanvas.Attach(&face, 20));
  TAFTFace notLoaded;
  TAFTFont font(b.Device.get(), b.Canvas.get());
  EXPECT_FALSE(font.Attach(&notLoaded, 20));
  EXPECT_TRUE(font.Attach(&face, 20));
  EXPECT_TRUE(font.Attach(nullptr, 0));  // already attached
}

// ---- Measuring --------------------------------------------------------------------------

TEST_F(FontTest, WidthFallsBackToHalfOrWholeSizeWithoutInk) {
  TAFTFont& f = Font(20);
  EXPECT_EQ(f.GetWidthFromCharacter(u' '), 10);        // a glyph without ink
  EXPECT_EQ(f.GetWidthFromCharacter(u'\u0378'), 10);   // no glyph, below U+2000
  EXPECT_EQ(f.GetWidthFromCharacter(u'\u4E00'), 20);   // no glyph, at or above U+2000
  const TAFTGlyph* a = f.Glyph(f.GetGlyphByChar(u'A'));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(f.GetWidthFromCharacter(u'A'), int(a->TexW) + a->Left);
}

TEST_F(FontTest, DimensionAddsKerningAfterEveryCharacter) {
  TAFTFont& f = Font(20);
  const int plain = f.GetDimension(u"Amr").X;
  EXPECT_EQ(plain, 41);
  EXPECT_EQ(f.GetDimension(u"Amr").Y, 20);
  f.SetSpacing(2.4f);
  EXPECT_EQ(f.GetKerningWidth(u'a', u'b'), 2);
  EXPECT_EQ(f.GetDimension(u"Amr").X, plain + 6);
  EXPECT_FLOAT_EQ(f.GetStringWidth(u"Amr"), float(plain + 6));
  f.SetKerningHeight(7);
  EXPECT_EQ(f.GetLerningHeight(), 7);
}

TEST_F(FontTest, CharMaxSizeIsTheSizeOfAFromTheFirstRequest) {
  TAFTFont& f = Font(20);
  const TPoint2i first = f.CharMaxSize();
  EXPECT_EQ(first, Point2i(14, 20));
  EXPECT_EQ(f.CharMaxSize(), first);
  EXPECT_FLOAT_EQ(f.GetHeight(), 20.0f);
}

TEST_F(FontTest, CharacterFromPosition) {
  TAFTFont& f = Font(20);  // A = 14, m = 18, r = 9
  const struct {
    int X, Expected;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {14, 1}, {15, 2}, {32, 2}, {33, 3}, {41, 3}, {42, -1}};
  for (const auto& c : cases) EXPECT_EQ(f.GetCharacterFromPos(u"Amr", c.X), c.Expected) << c.X;
  EXPECT_EQ(f.GetCharacterFromPos(u"", 0), -1);
}

// ---- Glyph textures ---------------------------------------------------------------------

TEST_F(FontTest, GlyphTextureHoldsWhiteCoverageInItsTopLeftCorner) {
  TAFTFont& f = Font(15);  // 'm' renders 13 x 9 at this size
  const TAFTGlyph* g = f.Glyph(f.GetGlyphByChar(u'm'));
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->Cached);
  EXPECT_EQ(g->TexW, 13u);
  EXPECT_EQ(g->TexH, 9u);
  EXPECT_EQ(g->ImgW, 16u);
  EXPECT_EQ(g->ImgH, 16u);
  EXPECT_EQ(g->Offset, 15 - 9);
  const TRecordingLockableTexture* tex = TextureOf(*g);
  ASSERT_NE(tex, nullptr);
  ASSERT_EQ(tex->Surface.Size(), Point2i(16, 16));
  int inked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const TIntColor p = tex->Surface.GetPixel(x, y);
      const std::uint8_t c = (x < 13 && y < 9) ? g->Image[std::size_t(y) * 13 + x] : 0;
      EXPECT_EQ(p, c ? (TIntColor(c) << 24) | 0xFFFFFF : 0u) << x << "," << y;
      inked += c > 0;
    }
  EXPECT_GT(inked, 20);
}

// ---- Printing ---------------------------------------------------------------------------

TEST_F(FontTest, PrintDrawsOneTintedQuadPerGlyphFromTheTopOfTheLine) {
  TAFTFont& f = Font(20);
  f.SetColor(0xFF112233);
  f.Print(100, 50, thaLeft, false, u"Am");
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  const TAFTGlyph& a = *f.Glyph(f.GetGlyphByChar(u'A'));
  const TAFTGlyph& m = *f.Glyph(f.GetGlyphByChar(u'm'));
  const TRecordedCall& qa = *quads[0];
  EXPECT_EQ(qa.Texture, a.Tex->GetTexture(0));
  EXPECT_EQ(qa.Effect, TBlendingEffect::Normal);
  EXPECT_EQ(qa.Vertices[0], Point2f(100.0f + a.Left, 50.0f + 20 - a.Top));
  EXPECT_EQ(qa.Vertices[2], Point2f(100.0f + a.Left + a.ImgW, 50.0f + 20 - a.Top + a.ImgH));
  EXPECT_EQ(qa.TexCoords[0], Point2f(0, 0));
  EXPECT_EQ(qa.TexCoords[2], Point2f(1, 1));
  for (TIntColor c : qa.Colors) EXPECT_EQ(c, 0xFF112233u);
  // The pen advances by the first glyph's width.
  EXPECT_EQ(quads[1]->Vertices[0], Point2f(100.0f + 14 + m.Left, 50.0f + 20 - m.Top));
}

TEST_F(FontTest, AlignmentMovesThePenByWholePixels) {
  TAFTFont& f = Font(20);
  const TAFTGlyph& a = *f.Glyph(f.GetGlyphByChar(u'A'));
  const struct {
    TATextHAlign Align;
    bool VCenter;
    float X, Y;
  } cases[] = {{thaLeft, false, 100, 50},   {thaJustify, false, 100, 50},
               {thaCenter, false, 80, 50},  // 41 div 2 = 20
               {thaRight, true, 59, 40}};
  for (const auto& c : cases) {
    B.Canvas->ClearCalls();
    f.Print(100, 50, c.Align, c.VCenter, u"Amr");
    ASSERT_FALSE(Quads().empty());
    EXPECT_EQ(Quads()[0]->Vertices[0], Point2f(c.X + a.Left, c.Y + 20 - a.Top)) << int(c.Align);
  }
}

TEST_F(FontTest, BlankTextAndMissingGlyphsDrawNothing) {
  TAFTFont& f = Font(20);
  f.Print(0, 0, thaLeft, false, u"  \t ");
  f.Print(0, 0, thaLeft, false, u"");
  EXPECT_TRUE(B.Canvas->Calls.empty());
  // A character outside the font draws nothing but still advances the pen.
  f.Print(0, 0, thaLeft, false, u"\u4E00A");
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  const TAFTGlyph& a = *f.Glyph(f.GetGlyphByChar(u'A'));
  EXPECT_EQ(quads[0]->Vertices[0].X, 20.0f + a.Left);
}

TEST_F(FontTest, PointAndBoxFormsUseTheFirstColourAndPlaceTheLine) {
  TAFTFont& f = Font(20);
  const TAFTGlyph& a = *f.Glyph(f.GetGlyphByChar(u'A'));
  f.Print(Point2f(10, 20), u"A", TColorPair(0xFFAA0000, 0xFF0000AA), 1.0f, thaRight, tvaBottom);
  ASSERT_EQ(Quads().size(), 1u);
  // The point form ignores its alignments.
  EXPECT_EQ(Quads()[0]->Vertices[0], Point2f(10.0f + a.Left, 40.0f - a.Top));
  EXPECT_EQ(Quads()[0]->Colors[0], 0xFFAA0000u);
  EXPECT_EQ(f.GetColor(), 0xFFAA0000u);

  const struct {
    TATextHAlign H;
    TATextVAlign V;
    float X, Y;
  } cases[] = {{thaLeft, tvaTop, 10, 20},
               {thaCenter, tvaMiddle, 10 + (101 - 14) / 2.0f, 20 + (41 - 20) / 2.0f},
               {thaRight, tvaBottom, 10 + 101 - 14, 20 + 41 - 20}};
  for (const auto& c : cases) {
    B.Canvas->ClearCalls();
    f.Print(Point2f(10, 20), Point2f(101, 41), u"A", TColorPair(0xFF00FF00, 0), 1.0f, c.H, c.V);
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0]->Vertices[0], Point2f(c.X + a.Left, c.Y + 20 - a.Top)) << int(c.H);
    EXPECT_EQ(Quads()[0]->Colors[0], 0xFF00FF00u);
  }
}

TEST_F(FontTest, StyledGlyphsKeepThePlainOnesAlive) {
  TAFTFont& f = Font(20);
  const unsigned index = f.GetGlyphByChar(u'l');
  const TAFTGlyph* plain = f.Glyph(index);
  const TCustomBaseTexture* plainTexture = plain->Tex->GetTexture(0);
  f.Print(0, 0, u"ll", true, true, false);
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  // The emboldened, sheared glyph is a rendering of its own, wider than the plain one.
  EXPECT_NE(quads[0]->Texture, plainTexture);
  EXPECT_GT(quads[0]->Vertices[1].X - quads[0]->Vertices[0].X, 0.0f);
  EXPECT_EQ(f.Glyph(index), plain);
  EXPECT_EQ(plain->Tex->GetTexture(0), plainTexture);
  EXPECT_FALSE(plain->Bold);
  // Both advance by the plain width.
  EXPECT_EQ(quads[1]->Vertices[0].X - quads[0]->Vertices[0].X, float(f.GetWidthFromCharacter(u'l')));
}

TEST_F(FontTest, StrikePrintsOutlineUnderFill) {
  TAFTFont& f = Font(20);
  f.PrintStrike(0, 0, u"I", 0xFF00FF00, 0xFF0000FF, 2.0f);
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  const auto* tex = dynamic_cast<const TRecordingLockableTexture*>(quads[0]->Texture);
  ASSERT_NE(tex, nullptr);
  for (TIntColor c : quads[0]->Colors) EXPECT_EQ(c, 0xFFFFFFFFu);
  // The middle of the stem is fill, its outer columns are outline only.
  const TPoint2i size = tex->Surface.Size();
  const int midY = size.Y / 2;
  EXPECT_EQ(tex->Surface.GetPixel(size.X / 2, midY), 0xFF00FF00u);
  EXPECT_EQ(tex->Surface.GetPixel(0, midY) & 0x00FFFFFFu, 0x000000FFu);
  // Bad widths are refused instead of allocating without bound.
  B.Canvas->ClearCalls();
  f.PrintStrike(0, 0, u"I", 0xFF00FF00, 0xFF0000FF, 1e9f);
  f.PrintStrike(0, 0, u"I", 0xFF00FF00, 0xFF0000FF, std::nanf(""));
  EXPECT_TRUE(Quads().empty());
}

}  // namespace
}  // namespace nuvek
