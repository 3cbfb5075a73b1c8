#include <string>
#include <vector>

#include "tests/ui/paint_fixture.h"
#include "ui/check_box.h"
#include "ui/image.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/style_values.h"
#include "ui/track_bar.h"

namespace nuvek {
namespace {

using PaintCheckBox = PaintTest;
using PaintProgressBar = PaintTest;
using PaintTrackBar = PaintTest;
using PaintListBox = PaintTest;
using PaintImage = PaintTest;

std::vector<TPoint2f> Corners(const TRecordedCall& C) { return {C.Vertices.begin(), C.Vertices.begin() + 4}; }

// ---- Check box and radio button ---------------------------------------------------------

// The default control is 160 x 44 with a 40-pixel box: at (20, 30) the box spans
// (22, 32)-(62, 72).
TEST_F(PaintCheckBox, CheckMarkOfTheDefaultBoxCaptionAndFocusFrame) {
  auto* box = new TACheckBox(Form);
  box->SetLeft(20);
  box->SetTop(30);
  box->SetChecked(true);
  box->SetFocusRect(fLight);
  Manager.SetActiveControl(box);
  PaintOnly(*box);
  const auto fills = Fills();
  // Transparent by default and no border: box fill, two strokes, box border, frame.
  ASSERT_EQ(fills.size(), 1u + 2 + 4 + 1);
  EXPECT_EQ(EdgesOf(*fills[0]), (TEdges4{22, 32, 62, 72}));
  EXPECT_EQ(fills[0]->Colors, (std::vector<TIntColor>{0xFF4090F0, 0xFF4090F0, 0xFF6EAAF4, 0xFF6EAAF4}));
  // First stroke from (BL + 7, BT + 16) to (BL + 15, BB - 1); the second runs from
  // (BL + 15, BB - 12) up to (BR - 2, BT + 2).
  EXPECT_EQ(Corners(*fills[1]),
            (std::vector<TPoint2f>{{29, 48}, {37, 61}, {37, 71}, {24, 53}}));
  EXPECT_EQ(Corners(*fills[2]),
            (std::vector<TPoint2f>{{37, 60}, {60, 34}, {60, 44}, {37, 70}}));
  for (int i : {1, 2}) EXPECT_EQ(fills[i]->Colors[0], 0xB0FFFFFFu);
  EXPECT_EQ(EdgesOf(*fills[3]), (TEdges4{22, 32, 62, 33}));  // box border
  // The focus frame wraps the box, not the control.
  EXPECT_EQ(EdgesOf(*fills[7]), (TEdges4{21, 31, 63, 73}));
  EXPECT_EQ(fills[7]->Colors[0], 0x40FFFFFFu);
  // The caption sits right of the box, left-aligned and centred vertically.
  TAFTFont& f = Font();
  ASSERT_EQ(Glyphs().size(), 9u);  // "CheckBox1"
  EXPECT_EQ(PenOf(*Glyphs()[0], f, u'C'), Point2f(66, 33 + (40 - float(f.CharMaxSize().Y)) / 2));

  box->SetChecked(false);
  PaintOnly(*box);
  EXPECT_EQ(Fills().size(), 1u + 4 + 1);  // no mark
}

TEST_F(PaintCheckBox, PicturesAndTheRadioButtonsFallback) {
  UseImages({"on.png", "off.png"}, 64, 64);
  auto* check = new TACheckBox(Form);
  auto* radio = new TARadioButton(Form);
  for (TCustomACheckControl* c : {static_cast<TCustomACheckControl*>(check),
                                  static_cast<TCustomACheckControl*>(radio)}) {
    c->SetLeft(20);
    c->SetTop(30);
    c->SetTransparent(false);
    c->SetChecked(true);
  }
  // Without pictures the radio button draws a filled inner square.
  PaintOnly(*radio);
  ASSERT_EQ(Fills().size(), 1u + 1 + 1 + 4);
  EXPECT_EQ(EdgesOf(*Fills()[2]), (TEdges4{32, 42, 52, 62}));
  EXPECT_TRUE(Pictures().empty());

  // The checked picture from its own rectangle into the box, the unchecked one likewise.
  TFormatedImage on, off;
  on.ParseFrom(u"on.png(0,32,32,64)");
  off.ParseFrom(u"off.png(32,0,64,32)");
  check->GetBox()->SetCheckedImage(&on);
  check->GetBox()->SetImage(&off);
  for (bool checked : {true, false}) {
    SCOPED_TRACE(checked);
    check->SetChecked(checked);
    PaintOnly(*check);
    ASSERT_EQ(Pictures().size(), 1u);
    const TRecordedCall& q = *Pictures()[0];
    EXPECT_EQ(q.Texture, Images->GetImage(checked ? "on.png" : "off.png", false)->GetTexture(0));
    EXPECT_EQ(q.TexCoords[0], checked ? Point2f(0, 0.5f) : Point2f(0.5f, 0));
    EXPECT_EQ(EdgesOf(q), (TEdges4{22, 32, 62, 72}));
    ASSERT_EQ(Fills().size(), 1u + 4);  // background fill and box border: no box fill, no mark
  }

  // With a fallback picture the radio button shows it for its background and its box; the
  // check box never uses it.
  WriteRawImage(ImageDir + "/sys_miss.png", 8, 8, 0xFFFFFFFF);
  Images = std::make_unique<TImageManager>(B.Device.get(), B.Canvas.get());
  Images->SetRoot(ImageDir);
  Manager.SetImageManager(Images.get());
  ASSERT_NE(Images->DefaultImage(), nullptr);
  PaintOnly(*radio);
  const auto fallback = Pictures();
  ASSERT_EQ(fallback.size(), 2u);
  for (const TRecordedCall* q : fallback) EXPECT_EQ(q->Texture, Images->DefaultImage()->GetTexture(0));
  EXPECT_EQ(EdgesOf(*fallback[0]), (TEdges4{20, 30, 180, 74}));
  EXPECT_EQ(EdgesOf(*fallback[1]), (TEdges4{22, 32, 62, 72}));
  EXPECT_EQ(Fills().size(), 4u);  // the box border only
  TFormatedImage none;
  check->GetBox()->SetCheckedImage(&none);
  check->SetChecked(true);
  PaintOnly(*check);
  EXPECT_TRUE(Pictures().empty());
  EXPECT_EQ(Fills().size(), 1u + 1 + 2 + 4);
}

// ---- Progress bar -----------------------------------------------------------------------

// The default bar is 729 x 56 with border 1 and margin 1: at (10, 20) the inner area
// starts at (12, 22) and ends at (737, 74).
TEST_F(PaintProgressBar, FillWidthAndTextByPositionAndDisplay) {
  auto* bar = new TAProgressBar(Form);
  bar->SetLeft(10);
  bar->SetTop(20);
  struct Case {
    const char* Name;
    std::uint32_t Max, Position;
    TProgressDisplay Display;
    std::u16string Caption;
    float FillRight;  // 0: no fill
    std::u16string Text;
  };
  const Case cases[] = {
      {"half", 100, 50, pdPercentage, u"", 10 + 364, u"50%"},
      {"full ends at the inner right edge", 100, 100, pdPercentage, u"", 10 + 727, u"100%"},
      {"new bar", 100, 0, pdPercentage, u"", 0, u"0%"},
      // One pixel of fill would end inside the border: nothing is drawn.
      {"a sliver", 1000, 1, pdValue, u"", 0, u"1"},
      {"value", 100, 42, pdValue, u"", 10 + 305, u"42"},
      {"custom", 100, 0, pdCustom, u"Loading", 0, u"Loading"},
      {"empty custom text", 100, 0, pdCustom, u"", 0, u""},
      {"none", 100, 0, pdNone, u"x", 0, u""},
  };
  TAFTFont& f = Font();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    bar->SetMax(c.Max);
    bar->SetPosition(c.Position);
    bar->SetDisplay(c.Display);
    bar->SetCaption(c.Caption);
    PaintOnly(*bar);
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), (c.FillRight > 0 ? 2u : 1u) + 4);
    EXPECT_EQ(EdgesOf(*fills[0]), (TEdges4{10, 20, 739, 76}));
    if (c.FillRight > 0) {
      EXPECT_EQ(EdgesOf(*fills[1]), (TEdges4{12, 22, c.FillRight, 74}));
      EXPECT_EQ(fills[1]->Colors[0], bar->GetProgressColor()->GetTopLeft());
    }
    const auto glyphs = Glyphs();
    std::size_t inked = 0;
    for (char16_t ch : c.Text) inked += ch != u' ';
    ASSERT_EQ(glyphs.size(), inked);
    if (!glyphs.empty()) {
      EXPECT_EQ(PenOf(*glyphs[0], f, c.Text[0]).X, 12 + (725 - f.GetStringWidth(c.Text)) / 2);
    }
  }
}

TEST_F(PaintProgressBar, TransparentDrawsBorderAndTextAndAPositionPictureIsSqueezed) {
  UseImages({"bar.png"}, 64, 16);
  auto* bar = new TAProgressBar(Form);
  bar->SetLeft(10);
  bar->SetTop(20);
  bar->SetPosition(50);
  bar->SetTransparent(true);
  PaintOnly(*bar);
  ASSERT_EQ(Fills().size(), 4u);
  EXPECT_EQ(EdgesOf(*Fills()[0]), (TEdges4{10, 20, 739, 21}));
  EXPECT_EQ(Glyphs().size(), 3u);

  TFormatedImage position;
  position.ParseFrom(u"bar.png(0,0,64,16)");
  bar->SetImagePosition(&position);
  bar->SetTransparent(false);
  PaintOnly(*bar);
  // From the outer left edge over the full height: Nearest(0.5 * 729) = 364.
  ASSERT_GT(Textured().size(), Glyphs().size());
  const TRecordedCall& q = *Textured()[0];
  EXPECT_EQ(EdgesOf(q), (TEdges4{10, 20, 374, 76}));
  EXPECT_EQ(q.TexCoords[2], Point2f(1, 1));
  EXPECT_EQ(Fills().size(), 1u + 4);
}

// ---- Track bar --------------------------------------------------------------------------

TEST_F(PaintTrackBar, ThumbByStateOverTheGrooveUnlessItHasAPicture) {
  auto* bar = new TATrackBar(Form);
  bar->SetBounds(10, 20, 200, 30);
  bar->SetPosition(bar->GetMax() / 2);
  TBtBox& thumb = *bar->GetButton();
  thumb.GetColor()->SetFillColor(1, 1, 1, 1);
  thumb.GetColorHover()->SetFillColor(2, 2, 2, 2);
  thumb.GetColorPressed()->SetFillColor(3, 3, 3, 3);
  thumb.GetBorder()->SetColor(0xFF000001);
  thumb.GetBorder()->SetColorHover(0xFF000002);
  thumb.GetBorder()->SetColorPressed(0xFF000003);
  const TTrackBarGeometry g = bar->Geometry();
  const TEdges4 thumbEdges{float(g.Thumb.Left), float(g.Thumb.Top), float(g.Thumb.Right),
                           float(g.Thumb.Bottom)};
  const float bh = float(thumb.GetHeight());
  struct Case {
    TControlState State;
    TIntColor Fill, Border;
  };
  const Case cases[] = {{{}, 1, 0xFF000001},
                        {{csMouseHover}, 2, 0xFF000002},
                        {{csClicked, csMouseHover}, 3, 0xFF000003}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fill);
    thumb.SetControlState(c.State);
    PaintOnly(*bar);
    const auto fills = Fills();
    ASSERT_GE(fills.size(), 6u);
    // Groove (two pixels high across the travel), thumb, then the thumb's four border edges.
    const TRecordedCall& groove = *fills[fills.size() - 6];
    EXPECT_EQ(EdgesOf(groove), (TEdges4{float(g.X0), thumbEdges.Top + bh / 2 - 1,
                                        float(g.X0 + g.Travel), thumbEdges.Bottom - bh / 2 + 1}));
    EXPECT_EQ(groove.Colors[0], 0x20000000u);
    EXPECT_EQ(EdgesOf(*fills[fills.size() - 5]), thumbEdges);
    EXPECT_EQ(fills[fills.size() - 5]->Colors[0], c.Fill);
    EXPECT_EQ(fills.back()->Colors[0], c.Border);
  }
  // A thumb picture (here the image manager's fallback) replaces both groove and fill.
  UseImages({"sys_miss.png"});
  thumb.SetControlState({});
  PaintOnly(*bar);
  const auto pictures = Pictures();
  ASSERT_FALSE(pictures.empty());
  EXPECT_EQ(EdgesOf(*pictures.back()), thumbEdges);
  for (const TRecordedCall* f : Fills()) EXPECT_NE(f->Colors[0], 0x20000000u);
}

// ---- List box ---------------------------------------------------------------------------

// The default list is 391 x 400 with border 1, margin 1 and 21 x 19 scroll boxes: at
// (10, 10) the items span (12, 12)-(378, 408) and the scroll bar starts at 378.
TEST_F(PaintListBox, ItemsAreClippedToTheirAreaAndScrollOnlyWhenTheyDoNotFit) {
  auto* list = new TAListBox(Form);
  list->SetLeft(10);
  list->SetTop(10);
  list->GetFont()->GetSelectionColor()->SetColor(0xFF0000AA, 0xFF0000BB);
  struct Case {
    int Items, VirtualPos, Expected;
  };
  const Case cases[] = {{3, -40, 0},     // everything fits: reset
                        {20, -40, 0},    // 380 pixels in 396: still fits
                        {30, -40, -40}};  // kept
  TAFTFont& f = Font();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Items);
    list->GetLines()->Clear();
    for (int i = 0; i < c.Items; ++i)
      list->AddItem(std::u16string{u'A', char16_t(u'a' + i % 26), char16_t(u'a' + i / 26)});
    list->SetItemIndex(1);
    list->SetVirtualPos(c.VirtualPos);
    PaintOnly(*list);
    EXPECT_EQ(list->GetVirtualPos(), c.Expected);
    const auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 3u * c.Items);  // every item is drawn
    for (int i : {0, 1, c.Items - 1}) {
      EXPECT_EQ(PenOf(*glyphs[3 * i], f, u'A'), Point2f(12, float(12 + c.Expected + 19 * i)));
      EXPECT_EQ(glyphs[3 * i]->Colors[0], i == 1 ? 0xB0FFFFFFu : 0xFFFFFFFFu);
      EXPECT_EQ(glyphs[3 * i]->ClipRect, IntRectBDS(12, 12, 378, 408));
    }
    bool selection = false;
    for (const TRecordedCall* fill : Fills())
      if (fill->Colors[0] == 0xFF0000AA) {
        selection = true;
        EXPECT_EQ(EdgesOf(*fill), (TEdges4{12, float(31 + c.Expected), 378, float(50 + c.Expected)}));
        EXPECT_EQ(fill->Colors[3], 0xFF0000BBu);
      }
    EXPECT_TRUE(selection);
  }
  EXPECT_EQ(B.Canvas->CurrentClipRect, IntRect(0, 0, 1024, 768));
}

TEST_F(PaintListBox, ScrollBarTrackAndArrowsAtFractionalCorners) {
  auto* list = new TAListBox(Form);
  list->SetLeft(10);
  list->SetTop(10);
  list->SetTransparent(true);  // the track shows all the same
  PaintOnly(*list);
  std::vector<const TRecordedCall*> arrows;
  const TRecordedCall* track = nullptr;
  for (const TRecordedCall* c : Fills()) {
    if (c->Vertices.size() == 3) arrows.push_back(c);
    if (c->Vertices.size() == 4 && c->Colors[0] == 0x20000000) track = c;
  }
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(EdgesOf(*track), (TEdges4{378, 12, 399, 408}));
  ASSERT_EQ(arrows.size(), 2u);
  // Up box (378, 12)-(399, 31), down box (378, 389)-(399, 408); border 1.
  EXPECT_EQ(arrows[0]->Vertices,
            (std::vector<TPoint2f>{{388.5f, 14.375f}, {381.625f, 26.625f}, {395.375f, 26.625f}}));
  EXPECT_EQ(arrows[1]->Vertices,
            (std::vector<TPoint2f>{{381.625f, 393.375f}, {395.375f, 393.375f}, {388.5f, 405.625f}}));
  for (const TRecordedCall* a : arrows) EXPECT_EQ(a->Colors, (std::vector<TIntColor>(3, 0x20000000)));
}

// ---- Image ------------------------------------------------------------------------------

TEST_F(PaintImage, StretchesItsSourceRectangleAndFallsBackOnlyToTheManagersPicture) {
  UseImages({"atlas.png"}, 256, 128);
  auto* image = new TAImage(Form);
  image->SetLeft(5);
  image->SetTop(6);
  TFormatedImage ref;
  ref.ParseFrom(u"atlas.png(0,0,64,32)");
  image->SetImage(&ref);
  PaintOnly(*image);
  ASSERT_EQ(B.Canvas->Calls.size(), 1u);
  const TRecordedCall& q = B.Canvas->Calls[0];
  EXPECT_EQ(EdgesOf(q), (TEdges4{5, 6, 133, 134}));  // 64 x 32 onto 128 x 128
  EXPECT_EQ(q.TexCoords[0], Point2f(0, 0));
  EXPECT_EQ(q.TexCoords[2], Point2f(0.25f, 0.25f));

  // An empty name draws nothing without a fallback picture, and never the Color fill.
  TFormatedImage empty;
  image->SetImage(&empty);
  PaintOnly(*image);
  EXPECT_TRUE(B.Canvas->Calls.empty());
  WriteRawImage(ImageDir + "/sys_miss.png", 8, 8, 0xFFFFFFFF);
  Images = std::make_unique<TImageManager>(B.Device.get(), B.Canvas.get());
  Images->SetRoot(ImageDir);
  Manager.SetImageManager(Images.get());
  PaintOnly(*image);
  ASSERT_EQ(B.Canvas->Calls.size(), 1u);
  EXPECT_EQ(B.Canvas->Calls[0].Texture, Images->DefaultImage()->GetTexture(0));
}

}  // namespace
}  // namespace nuvek
