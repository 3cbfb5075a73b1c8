#include "render/glyph_raster.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace nuvek {
namespace {

class GlyphRaster : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FT_Init_FreeType(&Library), 0);
    const std::string path = std::string(NUVEK_SOURCE_DIR) + "/examples/workspace/font/simsun.ttf";
    ASSERT_EQ(FT_New_Face(Library, path.c_str(), 0, &Face), 0);
  }
  void TearDown() override {
    if (Face) FT_Done_Face(Face);
    FT_Done_FreeType(Library);
  }
  unsigned Index(char16_t C) { return FT_Get_Char_Index(Face, C); }

  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
};

TEST_F(GlyphRaster, CoverageOfAPlainGlyphSitsOnTheBaseline) {
  TGlyphCoverage g;
  ASSERT_TRUE(RenderGlyphCoverage(Face, Index(u'A'), 20, TGlyphStyle::Plain, g));
  EXPECT_EQ(g.Width, 14u);
  EXPECT_EQ(g.Rows, 15u);
  EXPECT_EQ(g.Top, 15);
  ASSERT_EQ(g.Coverage.size(), 14u * 15u);
  // The bottom row holds the feet of the A, the top row its apex.
  int bottom = 0;
  for (unsigned x = 0; x < g.Width; ++x) bottom += g.Coverage[(g.Rows - 1) * g.Width + x] > 0;
  EXPECT_GE(bottom, 2);
}

TEST_F(GlyphRaster, BoldThickensAndItalicShears) {
  TGlyphCoverage plain, bold, italic;
  ASSERT_TRUE(RenderGlyphCoverage(Face, Index(u'l'), 20, TGlyphStyle::Plain, plain));
  ASSERT_TRUE(RenderGlyphCoverage(Face, Index(u'l'), 20, TGlyphStyle::Bold, bold));
  ASSERT_TRUE(RenderGlyphCoverage(Face, Index(u'l'), 20, TGlyphStyle::Italic, italic));
  EXPECT_EQ(bold.Width, plain.Width + 1);
  // Shear 0.7: the top of a 15-pixel stem leans about 10 pixels to the right.
  EXPECT_GE(italic.Width, plain.Width + 9);
}

TEST_F(GlyphRaster, EmptyGlyphsAndRefusedInputs) {
  TGlyphCoverage space;
  ASSERT_TRUE(RenderGlyphCoverage(Face, Index(u' '), 20, TGlyphStyle::Plain, space));
  EXPECT_EQ(space.Width, 0u);
  EXPECT_TRUE(space.Coverage.empty());
  TGlyphCoverage g;
  EXPECT_FALSE(RenderGlyphCoverage(Face, Index(u'A'), 0, TGlyphStyle::Plain, g));
  EXPECT_FALSE(RenderGlyphCoverage(Face, Index(u'A'), MaxFontPixelSize + 1, TGlyphStyle::Plain, g));
  EXPECT_FALSE(RenderGlyphCoverage(Face, 1000000, 20, TGlyphStyle::Plain, g));
  EXPECT_FALSE(RenderGlyphCoverage(nullptr, 1, 20, TGlyphStyle::Plain, g));
  TOutlinedGlyph o;
  EXPECT_FALSE(RenderOutlinedGlyph(Library, Face, Index(u'A'), 20, 0, 0, -1.0f, o));
  EXPECT_FALSE(RenderOutlinedGlyph(Library, Face, Index(u'A'), 20, 0, 0, 1e9f, o));
}

// A font may hold a glyph whose bitmap has rows but no columns and no buffer: copying it
// must not hand memcpy a null pointer (undefined behaviour, caught by the sanitizer build).
TEST(GlyphCoverageCopy, BlankBitmapsAndBottomUpRows) {
  TGlyphCoverage g;
  CopyGlyphCoverage(nullptr, 0, 0, 5, g);
  EXPECT_EQ(g.Rows, 5u);
  EXPECT_TRUE(g.Coverage.empty());
  CopyGlyphCoverage(nullptr, 0, 0, 0, g);
  EXPECT_TRUE(g.Coverage.empty());
  const std::uint8_t rows[] = {1, 2, 3, 4, 5, 6};  // two rows of three, stored bottom up
  CopyGlyphCoverage(rows, -3, 3, 2, g);
  EXPECT_EQ(g.Coverage, (std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3}));
}

TEST_F(GlyphRaster, OutlinedGlyphHasTheBorderOutsideTheFill) {
  TOutlinedGlyph o;
  ASSERT_TRUE(RenderOutlinedGlyph(Library, Face, Index(u'I'), 20, 0xFF00FF00, 0xFF0000FF, 2.0f, o));
  TGlyphCoverage plain;
  ASSERT_TRUE(RenderGlyphCoverage(Face, Index(u'I'), 25, TGlyphStyle::Plain, plain));  // 20 pt at 90 dpi
  // The border adds two pixels on every side.
  EXPECT_GE(o.Width, plain.Width + 3);
  EXPECT_LE(o.Width, plain.Width + 5);
  ASSERT_EQ(o.Pixels.size(), std::size_t(o.Width) * o.Height);
  const unsigned mid = o.Height / 2;
  EXPECT_EQ(o.Pixels[mid * o.Width + o.Width / 2], 0xFF00FF00u);
  EXPECT_EQ(o.Pixels[mid * o.Width] & 0x00FFFFFFu, 0x0000FFu);
  EXPECT_GT(o.Pixels[mid * o.Width] >> 24, 0u);
}

TEST(GlyphTexture, SquarePowerOfTwoSide) {
  const struct {
    unsigned W, H, Side;
  } cases[] = {{13, 9, 16}, {17, 3, 32}, {0, 0, 1}, {1, 1, 1}, {16, 16, 16}, {3, 33, 64}};
  for (const auto& c : cases) EXPECT_EQ(GlyphTextureSide(c.W, c.H), c.Side) << c.W << "x" << c.H;
}

TEST(SpanList, AddGetSet) {
  TSpanClass spans;
  EXPECT_TRUE(spans.Empty());
  EXPECT_EQ(spans.Add({1, 2, 3, 4}), 0);
  spans.SetSpan(0, {5, 6, 7, 8});
  spans.SetSpan(3, {9, 9, 9, 9});  // out of range: nothing
  EXPECT_EQ(spans.Count(), 1);
  EXPECT_EQ(spans.GetSpan(0).Coverage, 8);
  EXPECT_EQ(spans.GetSpan(-1).Width, 0);
}

}  // namespace
}  // namespace nuvek
