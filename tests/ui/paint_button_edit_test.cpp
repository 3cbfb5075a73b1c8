#include <string>
#include <vector>

#include "tests/ui/paint_fixture.h"
#include "ui/button.h"
#include "ui/control_math.h"
#include "ui/edit_box.h"
#include "ui/style_values.h"

namespace nuvek {
namespace {

using PaintButton = PaintTest;

const std::vector<TIntColor> kButtonFill{0xFFA6CAF0, 0xFFA6CAF0, 0xFF4090F0, 0xFF4090F0};
const std::vector<TIntColor> kButtonPressedFill{0xFF4090F0, 0xFF4090F0, 0xFFA6CAF0, 0xFFA6CAF0};

// ---- Button -----------------------------------------------------------------------------

TEST_F(PaintButton, DefaultCentresItsCaptionInTheBoxInsideBorderAndMargin) {
  auto* button = new TAButton(Form);
  button->SetLeft(30);
  button->SetTop(40);
  PaintOnly(*button);
  // Fill, the four border edges in the normal border colour, then the shadow.
  const auto fills = Fills();
  ASSERT_EQ(fills.size(), 5u + 2);
  EXPECT_EQ(EdgesOf(*fills[0]), (TEdges4{30, 40, 197, 84}));
  EXPECT_EQ(fills[0]->Colors, kButtonFill);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(fills[i]->Colors[0], 0xB0FFFFFFu);
  EXPECT_EQ(fills[5]->Effect, TBlendingEffect::Shadow);
  // "Button1" in the box from (33, 44), 161 x 38.
  TAFTFont& f = Font("Arial");
  const auto glyphs = Glyphs();
  ASSERT_EQ(glyphs.size(), 7u);
  const float w = f.GetStringWidth(u"Button1");
  EXPECT_EQ(PenOf(*glyphs[0], f, u'B'),
            Point2f(33 + (161 - w) / 2, 44 + (38 - float(f.CharMaxSize().Y)) / 2));
  EXPECT_EQ(glyphs[0]->Colors[0], 0xFFFFFFFFu);
  // No clip is set for the caption.
  EXPECT_EQ(glyphs[0]->ClipRect, IntRect(0, 0, 1024, 768));
}

TEST_F(PaintButton, StatePicksImageFillBorderAndTextColour) {
  UseImages({"up.png", "over.png", "down.png", "off.png", "sys_miss.png"}, 64, 64);
  struct Case {
    const char* Name;
    TControlState State;
    bool Enabled;
    const char16_t* Pressed;   // ImagePressed reference
    const char16_t* Disabled;  // ImageDisabled reference
    const char* Texture;       // expected picture, or null for the fill
    std::vector<TIntColor> Fill;
    TIntColor Border, Text;
    TPoint2f TexTopLeft;
  };
  const Case cases[] = {
      {"normal", {}, true, u"", u"", "up.png", {}, 0xFF000001, 0xFFFFFFFF, {0, 0}},
      {"hovered", {csMouseHover}, true, u"", u"", "over.png", {}, 0xFF000002, 0xFF00FF00, {0, 0}},
      {"pressed beats hovered", {csClicked, csMouseHover}, true, u"down.png(16,32,48,64)", u"",
       "down.png", {}, 0xFF000003, 0xFFFFD040, {0.25f, 0.5f}},
      {"pressed without its image", {csClicked}, true, u"nothere(0,0,8,8)", u"", nullptr,
       kButtonPressedFill, 0xFF000003, 0xFFFFD040, {}},
      {"disabled draws its own picture and rectangle", {}, false, u"", u"off.png(8,8,40,40)",
       "off.png", {}, 0xFF000001, 0xFFFFFFFF, {0.125f, 0.125f}},
      {"disabled without its picture fills", {}, false, u"", u"", nullptr, kButtonFill,
       0xFF000001, 0xFFFFFFFF, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* button = new TAButton(Form);
    button->SetShadow(false);
    TFormatedImage image, hover, pressed, disabled;
    image.ParseFrom(u"up.png(0,0,64,64)");
    hover.ParseFrom(u"over.png(0,0,64,64)");
    pressed.ParseFrom(c.Pressed);
    disabled.ParseFrom(c.Disabled);
    button->SetImage(&image);
    button->SetImageHover(&hover);
    button->SetImagePressed(&pressed);
    button->SetImageDisabled(&disabled);
    button->GetBorder()->SetColor(0xFF000001);
    button->GetBorder()->SetColorHover(0xFF000002);
    button->GetBorder()->SetColorPressed(0xFF000003);
    button->GetFont()->GetColorHover()->SetColor(0xFF00FF00, 0xFF00FF00);
    button->SetEnabled(c.Enabled);
    button->SetControlState(c.State);
    PaintOnly(*button);

    const auto fills = Fills();
    if (c.Texture) {
      const auto textured = Textured();
      ASSERT_FALSE(textured.empty());
      EXPECT_EQ(textured[0]->Texture, Images->GetImage(c.Texture, false)->GetTexture(0));
      EXPECT_EQ(textured[0]->TexCoords[0], c.TexTopLeft);
      EXPECT_EQ(EdgesOf(*textured[0]), (TEdges4{0, 0, 167, 44}));
      ASSERT_EQ(fills.size(), 4u);
    } else {
      ASSERT_EQ(fills.size(), 5u);
      EXPECT_EQ(fills[0]->Colors, c.Fill);
    }
    EXPECT_EQ(fills.back()->Colors[0], c.Border);
    ASSERT_FALSE(Glyphs().empty());
    EXPECT_EQ(Glyphs()[0]->Colors[0], c.Text);
    delete button;
  }
}

TEST_F(PaintButton, TransparentKeepsBorderCaptionShadowAndFocusFrame) {
  auto* button = new TAButton(Form);
  button->SetBounds(10, 20, 100, 30);
  button->SetTransparent(true);
  button->SetShadow(true);
  button->SetFocusRect(fDark);
  Manager.SetActiveControl(button);
  PaintOnly(*button);
  const auto fills = Fills();
  ASSERT_EQ(fills.size(), 4u + 2 + 1);
  EXPECT_EQ(EdgesOf(*fills[0]), (TEdges4{10, 20, 110, 21}));  // border first: no background
  // One-pixel shadow bands outside the right and bottom edges, offset by one.
  EXPECT_EQ(EdgesOf(*fills[4]), (TEdges4{110, 21, 111, 50}));
  EXPECT_EQ(EdgesOf(*fills[5]), (TEdges4{11, 50, 111, 51}));
  for (int i : {4, 5}) {
    EXPECT_EQ(fills[i]->Effect, TBlendingEffect::Shadow);
    EXPECT_EQ(fills[i]->Colors[0], 0x40000000u);
  }
  EXPECT_EQ(fills[6]->Vertices.size(), 8u);  // the frame comes last
  EXPECT_FALSE(Glyphs().empty());
}

// ---- Focus frames of every focusable kind -------------------------------------------------

TEST_F(PaintButton, FocusFramesByStyleOnlyWhileActive) {
  struct Case {
    TFocusRect Style;
    bool Active;
    int Frames;
    TIntColor ButtonColor, EditColor;
  };
  const Case cases[] = {{fNone, true, 0, 0, 0},
                        {fLight, true, 1, 0x40FFFFFF, 0x40FFFFFF},
                        {fDark, true, 1, 0x30000000, 0x20000000},
                        {fLight, false, 0, 0, 0}};
  auto* button = new TAButton(Form);
  button->SetBounds(10, 20, 100, 30);
  auto* box = new TAEditBox(Form);
  box->SetBounds(10, 20, 100, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Style));
    for (TWControl* control : {static_cast<TWControl*>(button), static_cast<TWControl*>(box)}) {
      button->SetFocusRect(c.Style);
      box->SetFocusRect(c.Style);
      Manager.SetActiveControl(c.Active ? control : nullptr);
      PaintOnly(*control);
      const auto frames = Frames();
      ASSERT_EQ(int(frames.size()), c.Frames);
      if (frames.empty()) continue;
      // One pixel outside the control.
      EXPECT_EQ(EdgesOf(*frames[0]), (TEdges4{9, 19, 111, 51}));
      EXPECT_EQ(frames[0]->Colors[0], control == button ? c.ButtonColor : c.EditColor);
      EXPECT_EQ(frames[0]->Effect, TBlendingEffect::Normal);
    }
  }
}

// ---- Edit box ---------------------------------------------------------------------------

class PaintEditBoxTest : public PaintTest {
 protected:
  PaintEditBoxTest() {
    Form->Show(false);
    Box = new TAEditBox(Form);
    Box->SetBounds(100, 50, 160, 40);  // text area (103, 53), 154 x 34
    Box->SetAutoSelect(false);
  }
  ~PaintEditBoxTest() override { TCaretBlink::SetTickSource(nullptr); }

  // Pens of the drawn glyphs, in drawing order.
  std::vector<float> PenXs(const std::u16string& Text) {
    std::vector<float> out;
    std::size_t i = 0;
    for (const TRecordedCall* g : Glyphs()) {
      while (i < Text.size() && Text[i] == u' ') ++i;
      out.push_back(PenOf(*g, Font(), Text[i++]).X);
    }
    return out;
  }
  int W(char16_t C) { return Nearest(Font().GetStringWidth(std::u16string(1, C))); }

  TAEditBox* Box = nullptr;
};

TEST_F(PaintEditBoxTest, TextWiderThanTheAreaScrollsTheCaretEndToTheRightEdge) {
  const std::u16string text(20, u'A');
  Box->SetText(text);
  const int a = W(u'A');
  ASSERT_GT(20 * a, 154);
  struct Case {
    int End, Scroll;
  };
  const Case cases[] = {{20, 154 - 20 * a}, {3, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.End);
    Box->SetSelection({c.End, c.End});
    PaintOnly(*Box);
    EXPECT_EQ(Box->GetVirtualPosition(), c.Scroll);
    const auto pens = PenXs(text);
    ASSERT_EQ(pens.size(), 20u);
    EXPECT_EQ(pens[0], float(103 + c.Scroll));
    EXPECT_EQ(pens[19], float(103 + c.Scroll + 19 * a));
    // The text area clip starts one pixel left of it.
    EXPECT_EQ(Glyphs()[0]->ClipRect, IntRectBDS(102, 53, 257, 87));
  }
  EXPECT_EQ(B.Canvas->CurrentClipRect, IntRect(0, 0, 1024, 768));
}

TEST_F(PaintEditBoxTest, ClicksAndDragsMapThroughTheScrollOfTheLastPainting) {
  const std::u16string text(20, u'A');
  Box->SetText(text);
  const int a = W(u'A');
  Box->SetSelection({20, 20});
  PaintOnly(*Box);
  const int origin = 103 + Box->GetVirtualPosition();  // left of character 0 on screen
  struct Case {
    float X;
    int Position;
  };
  // Inside character k puts the caret after it; its left edge belongs to the one before.
  const Case cases[] = {{float(origin + 12 * a + 1), 13}, {float(origin + 12 * a), 12},
                        {float(origin + 20 * a + 1), 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.X);
    Press(c.X, 70);
    Release(c.X, 70);
    EXPECT_EQ(Box->GetSelection(), (TSelection{c.Position, c.Position}));
  }
  // A left-button drag moves the end alone.
  Press(float(origin + 12 * a + 1), 70);
  Drag(float(origin + 16 * a + 1), 70);
  Release(float(origin + 16 * a + 1), 70);
  EXPECT_EQ(Box->GetSelection(), (TSelection{13, 17}));
  // Unscrolled, the same character lies elsewhere: the mapping really used the scroll.
  Box->SetSelection({0, 0});
  PaintOnly(*Box);
  EXPECT_EQ(Box->GetVirtualPosition(), 0);
  Press(float(103 + 5 * a + 1), 70);
  Release(float(103 + 5 * a + 1), 70);
  EXPECT_EQ(Box->GetSelection(), (TSelection{6, 6}));
  Press(101, 70);  // left of the text: the caret stays at 0
  Release(101, 70);
  EXPECT_EQ(Box->GetSelection(), (TSelection{0, 0}));
}

TEST_F(PaintEditBoxTest, SelectionFillIsWiderOnTheLeftAndItsHighlightNarrowerOnTheRight) {
  Box->SetText(u"AmA");
  Box->GetFont()->GetSelectionColor()->SetColor(0xFF0000AA, 0xFF0000BB);
  const int a = W(u'A'), m = W(u'm');
  struct Case {
    TSelection Selection;
    std::vector<TEdges4> Fills, Highlights;
  };
  const float x1 = float(103 + a), x2 = x1 + float(m);
  const Case cases[] = {
      {{1, 2}, {{x1 - 1, 53, x2, 87}}, {{x1, 54, x2 - 1, 86}}},
      {{2, 1}, {{x1 - 1, 53, x2, 87}}, {{x1, 54, x2 - 1, 86}}},  // backwards: same look
      {{1, 3},
       {{x1 - 1, 53, x2, 87}, {x2, 53, x2 + float(a), 87}},
       {{x1, 54, x2, 86}, {x2, 54, x2 + float(a) - 1, 86}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Selection.StartPos * 10 + c.Selection.EndPos);
    Box->SetSelection(c.Selection);
    PaintOnly(*Box);
    std::vector<TEdges4> fills, highlights;
    for (const TRecordedCall* f : Fills()) {
      if (f->Colors[0] == 0xFF0000AA) {
        EXPECT_EQ(f->Colors, (std::vector<TIntColor>{0xFF0000AA, 0xFF0000AA, 0xFF0000BB, 0xFF0000BB}));
        fills.push_back(EdgesOf(*f));
      }
      if (f->Colors[0] == 0x25FFFFFF) highlights.push_back(EdgesOf(*f));
    }
    EXPECT_EQ(fills, c.Fills);
    EXPECT_EQ(highlights, c.Highlights);
    // Selected characters are drawn in the selection text colour, the others in Font.Color.
    const auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0]->Colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(glyphs[1]->Colors[0], 0xB0FFFFFFu);
  }
}

TEST_F(PaintEditBoxTest, CaretFollowsTheBlinkWhileActive) {
  Box->SetText(u"AmA");
  std::uint32_t now = 1000;
  TCaretBlink::SetTickSource([&] { return now; });
  const float x1 = float(103 + W(u'A'));
  struct Case {
    TSelection Selection;
    bool Active;
    int Steps;  // 300 ms blink steps taken, the painting's own read being the last
    std::vector<float> LineXs;
  };
  const Case cases[] = {{{1, 1}, true, 0, {x1}},
                        {{1, 1}, true, 1, {x1}},
                        {{1, 1}, true, 2, {}},  // third phase: hidden
                        {{1, 1}, false, 0, {}},
                        {{0, 1}, true, 0, {x1 - 1}}};  // the end of a selection, one pixel left
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Steps);
    TCaretBlink::Restart();
    for (int i = 0; i < c.Steps; ++i) {
      now += 300;
      if (i + 1 < c.Steps) TCaretBlink::ReadPhase();
    }
    Box->SetSelection(c.Selection);
    Manager.SetActiveControl(c.Active ? Box : nullptr);
    PaintOnly(*Box);
    std::vector<float> xs;
    for (const TRecordedCall* l : B.Canvas->CallsOf(TRecordedTopology::Lines)) {
      EXPECT_EQ(l->Vertices[0].Y, 53.0f);
      EXPECT_EQ(l->Vertices[1].Y, 87.0f);
      xs.push_back(l->Vertices[0].X);
    }
    EXPECT_EQ(xs, c.LineXs);
  }
}

TEST_F(PaintEditBoxTest, PaintingAnUnfocusedBoxStillAdvancesTheBlink) {
  Box->SetText(u"AmA");
  std::uint32_t now = 1000;
  TCaretBlink::SetTickSource([&] { return now; });
  TCaretBlink::Restart();
  Manager.SetActiveControl(nullptr);
  for (now = 1300; now <= 1600; now += 300) PaintOnly(*Box);
  now = 1600;
  // Two steps were taken by the two paintings; this read takes none.
  EXPECT_EQ(TCaretBlink::ReadPhase(), 2);
}

}  // namespace
}  // namespace nuvek
