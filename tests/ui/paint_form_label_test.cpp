#include "tests/ui/paint_fixture.h"
#include "ui/label.h"
#include "ui/style_values.h"

namespace nuvek {
namespace {

using PaintForm = PaintTest;
using PaintLabel = PaintTest;

TEST_F(PaintForm, ShadowIsNineBandsLargestFirstThenFillThenBorder) {
  Form->SetShadow(true);
  Form->SetBounds(20, 20, 100, 50);
  PaintOnly(*Form);
  const auto fills = Fills();
  ASSERT_EQ(fills.size(), 9u + 1 + 4);
  const int n[] = {12, 10, 8, 6, 5, 4, 3, 2, 1};
  const TIntColor colors[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFEFFFFFF,
                              0xFEFFFFFF, 0xFCFFFFFF, 0xFCFFFFFF, 0xFCFFFFFF};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(EdgesOf(*fills[i]), (TEdges4{20.0f - n[i], 20.0f - n[i], 120.0f + n[i], 70.0f + n[i]}));
    EXPECT_EQ(fills[i]->Effect, TBlendingEffect::Shadow);
    EXPECT_EQ(fills[i]->Colors[0], colors[i]);
  }
  EXPECT_EQ(EdgesOf(*fills[0]), (TEdges4{8, 8, 132, 82}));
  // Background: the four corner colours, top-left first.
  EXPECT_EQ(EdgesOf(*fills[9]), (TEdges4{20, 20, 120, 70}));
  EXPECT_EQ(fills[9]->Colors, (std::vector<TIntColor>{0xFFA6CAF0, 0xFFA6CAF0, 0xFF4090F0, 0xFF4090F0}));
  // Border of size 1: top, bottom, then the sides between them.
  EXPECT_EQ(EdgesOf(*fills[10]), (TEdges4{20, 20, 120, 21}));
  EXPECT_EQ(EdgesOf(*fills[11]), (TEdges4{20, 69, 120, 70}));
  EXPECT_EQ(EdgesOf(*fills[12]), (TEdges4{20, 21, 21, 69}));
  EXPECT_EQ(EdgesOf(*fills[13]), (TEdges4{119, 21, 120, 69}));
  EXPECT_EQ(fills[10]->Colors[0], 0x80000000u);
}

TEST_F(PaintForm, BorderEdgesAndSize) {
  Form->SetBounds(0, 0, 100, 50);
  TBorder border(0xFF123456, TEdges{eLeft, eBottom}, 3);
  Form->SetBorder(&border);
  PaintOnly(*Form);
  const auto fills = Fills();
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(EdgesOf(*fills[1]), (TEdges4{0, 47, 100, 50}));
  // Without a top edge the side runs from the top; it stops above the bottom edge.
  EXPECT_EQ(EdgesOf(*fills[2]), (TEdges4{0, 0, 3, 47}));
  TBorder none(0xFF123456, AllEdges, 0);
  Form->SetBorder(&none);
  PaintOnly(*Form);
  EXPECT_EQ(Fills().size(), 1u);
}

TEST_F(PaintForm, ImageStretchesItsRectangleAndAMissingOneNeverFallsBack) {
  UseImages({"back.png", "sys_miss.png"});
  Form->SetBounds(10, 10, 200, 100);
  TFormatedImage ref;
  ref.ParseFrom(u"nothere(0,0,8,8)");
  Form->SetImage(&ref);
  PaintOnly(*Form);
  EXPECT_TRUE(Textured().empty());
  ASSERT_EQ(Fills().size(), 5u);  // the fill, not the substitute picture

  ref.ParseFrom(u"back.png(16,8,48,40)");
  Form->SetImage(&ref);
  PaintOnly(*Form);
  ASSERT_EQ(Textured().size(), 1u);
  const TRecordedCall& q = *Textured()[0];
  EXPECT_EQ(q.Texture, Images->GetImage("back.png", false)->GetTexture(0));
  EXPECT_EQ(EdgesOf(q), (TEdges4{10, 10, 210, 110}));
  EXPECT_EQ(q.TexCoords[0], Point2f(0.25f, 0.125f));
  EXPECT_EQ(q.TexCoords[2], Point2f(0.75f, 0.625f));
  EXPECT_EQ(q.Colors[0], 0xFFFFFFFFu);
  EXPECT_EQ(Fills().size(), 4u);  // border only
}

TEST_F(PaintForm, RenderPaintsVisibleChildrenAfterTheFormUnclipped) {
  auto* label = new TALabel(Form);
  label->SetBounds(990, 10, 50, 20);  // reaches past the form
  auto* hidden = new TALabel(Form);
  hidden->SetVisible(false);
  Form->GetColor()->SetFillColor(1, 2, 3, 4);
  Manager.Render();
  ASSERT_FALSE(Glyphs().empty());
  EXPECT_EQ(Fills()[0]->Colors[0], 1u);
  // The form sets no clip: the label clips to its own text box (cut by the target).
  for (const TRecordedCall* c : Fills()) EXPECT_EQ(c->ClipRect, IntRect(0, 0, 1024, 768));
  EXPECT_EQ(Glyphs()[0]->ClipRect, IntRectBDS(991, 12, 1024, 28));
  // Only the visible label's caption ("Label1") is drawn: six glyphs.
  EXPECT_EQ(Glyphs().size(), 6u);
}

TEST_F(PaintLabel, DefaultDrawsOnlyItsCaptionLeftAlignedAndCentredInTheInsetBox) {
  auto* label = new TALabel(Form);
  label->SetBounds(30, 40, 128, 40);
  label->SetCaption(u"Ab");
  PaintOnly(*label);
  EXPECT_TRUE(Fills().empty());
  const auto glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 2u);
  TAFTFont& f = Font();
  // Box (32, 42) 124 x 36; text height 14: y = 42 + 18 - 7.
  EXPECT_EQ(PenOf(*glyphs[0], f, u'A'), Point2f(32, 53));
  EXPECT_EQ(glyphs[0]->Colors[0], 0xFFFFFFFFu);
  // The clip starts one pixel left of the box, and is restored afterwards.
  EXPECT_EQ(glyphs[0]->ClipRect, IntRectBDS(31, 42, 156, 78));
  EXPECT_EQ(B.Canvas->CurrentClipRect, IntRect(0, 0, 1024, 768));
}

TEST_F(PaintLabel, OpaqueWithoutImageFillsAndBorders) {
  UseImages({"sys_miss.png"});
  auto* label = new TALabel(Form);
  label->SetBounds(0, 0, 100, 30);
  label->SetTransparent(false);
  TBorder border(0xFF00FF00, AllEdges, 2);
  label->SetBorder(&border);
  PaintOnly(*label);
  const auto fills = Fills();
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(fills[0]->Colors, (std::vector<TIntColor>{0xFFA6CAF0, 0xFFA6CAF0, 0xFF4090F0, 0xFF4090F0}));
  EXPECT_EQ(EdgesOf(*fills[1]), (TEdges4{0, 0, 100, 2}));
  EXPECT_TRUE(Textured().size() == Glyphs().size());  // no substitute picture
}

TEST_F(PaintLabel, TrailingEndsAtTheInnerRightEdgeInBothForms) {
  auto* label = new TALabel(Form);
  label->SetBounds(10, 10, 200, 40);  // S 0, M 2
  label->SetCaption(u"Amr");
  label->SetTextHorzAlign(taTrailing);
  TAFTFont& f = Font();
  const float width = f.GetStringWidth(u"Amr");
  for (bool wrap : {false, true}) {
    label->SetWordWrap(wrap);
    PaintOnly(*label);
    ASSERT_EQ(Glyphs().size(), 3u);
    EXPECT_EQ(PenOf(*Glyphs()[0], f, u'A').X, 10 + 200 - 0 - 2 - width) << wrap;
  }
}

TEST_F(PaintLabel, LongCaptionIsCutOnlyInTheNonWrappingFormAndLineBreaksStayOnOneLine) {
  auto* label = new TALabel(Form);
  label->SetBounds(10, 10, 40, 40);
  label->SetCaption(u"A\rA\nAAAAAAAAAA");
  PaintOnly(*label);
  const auto glyphs = Glyphs();
  ASSERT_FALSE(glyphs.empty());
  for (const TRecordedCall* g : glyphs) {
    EXPECT_EQ(g->ClipRect, IntRectBDS(11, 12, 48, 48));
    EXPECT_EQ(g->Vertices[0].Y, glyphs[0]->Vertices[0].Y);  // one line
  }
  label->SetWordWrap(true);
  PaintOnly(*label);
  for (const TRecordedCall* g : Glyphs()) EXPECT_EQ(g->ClipRect, IntRect(0, 0, 1024, 768));
}

TEST_F(PaintLabel, WithoutAFontOnlyBackgroundAndBorderAreDrawn) {
  auto* label = new TALabel(Form);
  label->SetTransparent(false);
  label->GetFont()->SetName(u"missing");
  PaintOnly(*label);
  EXPECT_EQ(Fills().size(), 1u);
  EXPECT_TRUE(Textured().empty());
}

TEST_F(PaintLabel, ManagerWithoutCanvasPaintsNothing) {
  TAControlManager designer(nullptr, nullptr, nullptr);
  auto* form = new TAForm(designer.GetRoot());
  new TALabel(form);
  designer.Render();
  EXPECT_TRUE(B.Canvas->Calls.empty());
}

}  // namespace
}  // namespace nuvek
