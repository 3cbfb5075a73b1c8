#include "render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/atlas_image.h"
#include "render/log.h"
#include "tests/support/recording_backend.h"

namespace nuvek {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

void ExpectPoint(const TPoint2f& Actual, float X, float Y) {
  EXPECT_NEAR(Actual.X, X, 1e-4f);
  EXPECT_NEAR(Actual.Y, Y, 1e-4f);
}

class CanvasTest : public ::testing::Test {
 protected:
  TRecordingBackend B;
  TRecordingCanvas& C = *B.Canvas;

  const TRecordedCall& Only() {
    EXPECT_EQ(C.Calls.size(), 1u);
    return C.Calls.back();
  }
};

// ---- Rectangles, frames, lines -----------------------------------------------------------

TEST_F(CanvasTest, FillRectIsTwoTrianglesOverTheRectangle) {
  C.FillRect(FloatRect(10, 20, 30, 40), 0xFF112233u);
  const TRecordedCall& Call = Only();
  EXPECT_EQ(Call.Topology, TRecordedTopology::Triangles);
  EXPECT_FALSE(Call.Textured);
  ASSERT_EQ(Call.Vertices.size(), 4u);
  ExpectPoint(Call.Vertices[0], 10, 20);
  ExpectPoint(Call.Vertices[1], 40, 20);
  ExpectPoint(Call.Vertices[2], 40, 60);
  ExpectPoint(Call.Vertices[3], 10, 60);
  EXPECT_EQ(Call.Indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(Call.Colors, std::vector<TIntColor>(4, 0xFF112233u));
  EXPECT_EQ(Call.Effect, TBlendingEffect::Normal);
  EXPECT_EQ(Call.ClipRect, C.CurrentClipRect);
}

TEST_F(CanvasTest, FrameRectIsAOnePixelBandInsideTheQuad) {
  const TColorRect Colors(1, 2, 3, 4);
  C.FrameRect(FloatRect(0, 0, 10, 6), Colors, TBlendingEffect::Add);
  const TRecordedCall& Call = Only();
  ASSERT_EQ(Call.Vertices.size(), 8u);
  ExpectPoint(Call.Vertices[4], 1, 1);
  ExpectPoint(Call.Vertices[5], 9, 1);
  ExpectPoint(Call.Vertices[6], 9, 5);
  ExpectPoint(Call.Vertices[7], 1, 5);
  EXPECT_EQ(Call.Indices, (std::vector<std::uint32_t>{0, 1, 4, 4, 1, 5, 1, 2, 5, 5, 2, 6,
                                                      2, 3, 6, 6, 3, 7, 3, 0, 7, 7, 0, 4}));
  EXPECT_EQ(Call.Colors, (std::vector<TIntColor>{1, 2, 3, 4, 1, 2, 3, 4}));
  EXPECT_EQ(Call.Effect, TBlendingEffect::Add);
  // The band: outer area minus the 8 x 4 inside.
  EXPECT_FLOAT_EQ(Call.CoveredArea(), 60.0f - 32.0f);
}

TEST_F(CanvasTest, FrameRectOnTwoByTwoCoversTheWholeRectangle) {
  C.FrameRect(FloatRect(5, 5, 2, 2), 0xFFFFFFFFu);
  const TRecordedCall& Call = Only();
  for (int I = 4; I < 8; ++I) ExpectPoint(Call.Vertices[I], 6, 6);
  EXPECT_FLOAT_EQ(Call.CoveredArea(), 4.0f);
}

TEST_F(CanvasTest, HorizontalAndVerticalLinesAreGradientQuads) {
  const TIntColor A = 0xFF0000FFu, Z = 0xFFFF0000u;
  C.HorizLine(2, 3, 10, TColorPair(A, Z));
  C.VertLine(2, 3, 10, TColorPair(A, Z));
  ASSERT_EQ(C.Calls.size(), 2u);
  ExpectPoint(C.Calls[0].Vertices[2], 12, 4);
  EXPECT_EQ(C.Calls[0].Colors, (std::vector<TIntColor>{A, Z, Z, A}));
  ExpectPoint(C.Calls[1].Vertices[2], 3, 13);
  EXPECT_EQ(C.Calls[1].Colors, (std::vector<TIntColor>{A, A, Z, Z}));
}

TEST_F(CanvasTest, FillTriAndFillQuadPassCornersInOrder) {
  C.FillTri(Point2f(0, 0), Point2f(4, 0), Point2f(0, 4), 1, 2, 3, TBlendingEffect::Shadow);
  C.FillQuad(Quad(Point2f(0, 0), Point2f(4, 0), Point2f(4, 4), Point2f(0, 4)), TColorRect(5, 6, 7, 8));
  ASSERT_EQ(C.Calls.size(), 2u);
  EXPECT_EQ(C.Calls[0].Indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(C.Calls[0].Colors, (std::vector<TIntColor>{1, 2, 3}));
  EXPECT_EQ(C.Calls[0].Effect, TBlendingEffect::Shadow);
  EXPECT_EQ(C.Calls[1].Colors, (std::vector<TIntColor>{5, 6, 7, 8}));
}

TEST_F(CanvasTest, WireShapesAreLinesBetweenCorners) {
  C.WireQuad(Quad(0, 0, 4, 2), TColorRect(1, 2, 3, 4));
  ASSERT_EQ(C.Calls.size(), 4u);
  ExpectPoint(C.Calls[1].Vertices[0], 4, 0);
  ExpectPoint(C.Calls[1].Vertices[1], 4, 2);
  EXPECT_EQ(C.Calls[3].Colors, (std::vector<TIntColor>{4, 1}));

  C.ClearCalls();
  const TPoint2f Points[3] = {Point2f(0, 0), Point2f(1, 0), Point2f(1, 1)};
  C.LineArray(Points, 1, 0xFFFFFFFFu);
  EXPECT_TRUE(C.Calls.empty());
  C.LineArray(Points, 3, 0xFFFFFFFFu);
  EXPECT_EQ(C.CallsOf(TRecordedTopology::Lines).size(), 2u);
}

TEST_F(CanvasTest, EllipseJoinsTruncatedRimPoints) {
  C.Ellipse(Point2f(10.7f, 10.7f), Point2f(5, 3), 4, 0xFFFFFFFFu);
  ASSERT_EQ(C.Calls.size(), 4u);
  ExpectPoint(C.Calls[0].Vertices[0], 15, 10);  // angle 0, truncated
  ExpectPoint(C.Calls[0].Vertices[1], 10, 7);   // angle pi/2 is up on screen
  ExpectPoint(C.Calls[3].Vertices[1], 15, 10);  // closed
}

TEST_F(CanvasTest, WuLineSpreadsCoverageOverNeighbouringPixels) {
  C.WuLine(Point2f(0, 0), Point2f(4, 0), TColorPair(0xFFFFFFFFu));
  std::vector<std::pair<float, TIntColor>> Row0;
  for (const TRecordedCall* P : C.CallsOf(TRecordedTopology::Points)) {
    EXPECT_TRUE(P->Vertices[0].Y == 0.0f || P->Vertices[0].Y == 1.0f);
    if (P->Vertices[0].Y == 0.0f) Row0.emplace_back(P->Vertices[0].X, P->Colors[0] >> 24);
  }
  // Half-covered ends (0.5 * 255 rounds to even), fully covered middle.
  const std::vector<std::pair<float, TIntColor>> Expected = {{0, 128}, {4, 128}, {1, 255}, {2, 255}, {3, 255}};
  EXPECT_EQ(Row0, Expected);
  EXPECT_EQ(C.Calls.size(), 10u);
}

TEST_F(CanvasTest, WuLineAlphaScalesTheColoursOwnAlpha) {
  C.WuLine(Point2f(0, 0), Point2f(0, 3), TColorPair(0x80FF0000u, 0x80FF0000u));
  for (const TRecordedCall* P : C.CallsOf(TRecordedTopology::Points)) {
    EXPECT_EQ(P->Colors[0] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_LE(P->Colors[0] >> 24, 0x80u);
    if (P->Vertices[0].X == 0.0f && P->Vertices[0].Y == 1.0f) {
      EXPECT_EQ(P->Colors[0] >> 24, 0x80u);
    }
  }
}

// ---- Arcs, ribbons, holes, hexagons --------------------------------------------------------

TEST_F(CanvasTest, FillArcWithOneStepIsOneTriangleToBothEnds) {
  C.FillArc(Point2f(50, 50), Point2f(10, 10), 0.0f, Pi / 2, 1, 0xFFFFFFFFu);
  const TRecordedCall& Call = Only();
  ASSERT_EQ(Call.Vertices.size(), 3u);
  ExpectPoint(Call.Vertices[0], 50, 50);
  ExpectPoint(Call.Vertices[1], 60, 50);
  ExpectPoint(Call.Vertices[2], 50, 40);
  EXPECT_EQ(Call.Indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(CanvasTest, FillArcTakesTheBoundingBoxGradientAtTheRim) {
  const TColorRect Colors(0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu);
  C.FillArc(Point2f(50, 50), Point2f(10, 10), 0.0f, Pi, 2, Colors);
  const TRecordedCall& Call = Only();
  ASSERT_EQ(Call.Vertices.size(), 4u);
  EXPECT_EQ(Call.TriangleCount(), 2);
  EXPECT_EQ(Call.Colors[0], AverageFourColors(Colors.TopLeft, Colors.TopRight, Colors.BottomRight, Colors.BottomLeft));
  // Angle 0: right edge, half way down (127.5 rounds to 128).
  EXPECT_EQ(Call.Colors[1], BlendFourColors(Colors.TopLeft, Colors.TopRight, Colors.BottomRight, Colors.BottomLeft,
                                            255, 128));
  // Angle pi/2: top edge, half way across.
  EXPECT_EQ(Call.Colors[2], BlendFourColors(Colors.TopLeft, Colors.TopRight, Colors.BottomRight, Colors.BottomLeft,
                                            128, 0));
}

TEST_F(CanvasTest, ShapesWithoutStepsDrawNothing) {
  C.FillArc(Point2f(0, 0), Point2f(1, 1), 0, 1, 0, 0xFFFFFFFFu);
  C.FillEllipse(Point2f(0, 0), Point2f(1, 1), -3, 0xFFFFFFFFu);
  C.FillRibbon(Point2f(0, 0), Point2f(1, 1), Point2f(2, 2), 0, 1, 0, 0xFFFFFFFFu);
  C.QuadHole(Point2f(0, 0), Point2f(10, 10), Point2f(5, 5), Point2f(2, 2), 1, 2, 1);
  C.Ellipse(Point2f(0, 0), Point2f(1, 1), 0, 0xFFFFFFFFu);
  EXPECT_TRUE(C.Calls.empty());
}

TEST_F(CanvasTest, FillRibbonAlternatesInsideAndOutsideRings) {
  C.FillRibbon(Point2f(0, 0), Point2f(1, 1), Point2f(2, 2), 0.0f, Pi, 2, 0xFFFFFFFFu);
  const TRecordedCall& Call = Only();
  ASSERT_EQ(Call.Vertices.size(), 6u);
  ExpectPoint(Call.Vertices[0], 1, 0);
  ExpectPoint(Call.Vertices[1], 2, 0);
  ExpectPoint(Call.Vertices[3], 0, -2);
  EXPECT_EQ(Call.Indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
}

TEST_F(CanvasTest, SixColourRibbonRunsColoursAlongIt) {
  C.FillRibbon(Point2f(0, 0), Point2f(1, 1), Point2f(2, 2), 0.0f, Pi, 4, 0xFF000000u, 0xFF808080u, 0xFFFFFFFFu,
               0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u);
  const TRecordedCall& Call = Only();
  EXPECT_EQ(Call.Colors[0], 0xFF000000u);
  EXPECT_EQ(Call.Colors[1], 0xFF0000FFu);
  EXPECT_EQ(Call.Colors[4], 0xFF808080u);  // half way: colour 2
  EXPECT_EQ(Call.Colors[5], 0xFF00FF00u);
  EXPECT_EQ(Call.Colors[8], 0xFFFFFFFFu);
  EXPECT_EQ(Call.Colors[9], 0xFFFF0000u);
}

TEST_F(CanvasTest, QuadHoleDrawsFourStripsAroundTheHole) {
  C.QuadHole(Point2f(0, 0), Point2f(10, 10), Point2f(5, 5), Point2f(2, 2), 0xFF000000u, 0x00000000u, 3);
  ASSERT_EQ(C.Calls.size(), 4u);
  const TRecordedCall& Top = C.Calls[0];
  ASSERT_EQ(Top.Vertices.size(), 6u);
  EXPECT_EQ(Top.Indices, (std::vector<std::uint32_t>{0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4}));
  ExpectPoint(Top.Vertices[0], 0, 0);
  ExpectPoint(Top.Vertices[2], 10, 0);
  ExpectPoint(Top.Vertices[4], 5, 3);  // hole top, angle pi/2
  EXPECT_EQ(Top.Colors, (std::vector<TIntColor>{0xFF000000u, 0xFF000000u, 0xFF000000u, 0, 0, 0}));
  const TRecordedCall& Bottom = C.Calls[3];
  ExpectPoint(Bottom.Vertices[0], 0, 10);
  ExpectPoint(Bottom.Vertices[4], 5, 7);  // hole bottom, angle 3 pi / 2
}

TEST_F(CanvasTest, HexagonFansFromItsCentre) {
  C.FillHexagon(IdentityMatrix3f, 6, 12, 18, 24, 30, 36);
  const TRecordedCall& Call = Only();
  ASSERT_EQ(Call.Vertices.size(), 7u);
  ExpectPoint(Call.Vertices[0], 0, 0);
  ExpectPoint(Call.Vertices[1], 1, -0.57735f);
  ExpectPoint(Call.Vertices[2], 0, -1.1547f);
  ExpectPoint(Call.Vertices[4], -1, 0.57735f);
  EXPECT_EQ(Call.Colors[0], AverageSixColors(6, 12, 18, 24, 30, 36));
  EXPECT_EQ(Call.Indices.back(), 1u);

  C.ClearCalls();
  C.WireHexagon(IdentityMatrix3f, 1, 2, 3, 4, 5, 6);
  ASSERT_EQ(C.Calls.size(), 6u);
  EXPECT_EQ(C.Calls[5].Colors, (std::vector<TIntColor>{6, 1}));
}

// ---- Textures ------------------------------------------------------------------------------

TEST_F(CanvasTest, UseTexturePxNormalisesByTheTextureSize) {
  auto Texture = B.Provider->CreateLockableTexture(B.Device.get(), false);
  Texture->SetSize(Point2i(256, 128));
  Texture->SetPremultipliedAlpha(true);
  ASSERT_TRUE(Texture->Initialize());
  C.UseTexturePx(Texture.get(), Quad(0, 0, 128, 64));
  EXPECT_TRUE(C.CurrentPremultipliedAlpha());
  C.TexQuad(Quad(10, 10, 20, 20), ColorRectWhite);
  const TRecordedCall& Call = Only();
  EXPECT_TRUE(Call.Textured);
  EXPECT_EQ(Call.Texture, Texture.get());
  ExpectPoint(Call.TexCoords[0], 0, 0);
  ExpectPoint(Call.TexCoords[2], 0.5f, 0.5f);
  ExpectPoint(Call.Vertices[2], 30, 30);
  EXPECT_EQ(Call.Indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
  // A side of no texels keeps its coordinates in pixels; the other is still normalised.
  auto Flat = B.Provider->CreateLockableTexture(B.Device.get(), false);
  Flat->SetSize(Point2i(0, 4));
  C.UseTexturePx(Flat.get(), Quad(3, 2, 5, 4));
  ExpectPoint(C.CurrentTextureMapping().TopLeft, 3, 0.5f);
  ExpectPoint(C.CurrentTextureMapping().BottomRight, 8, 1.5f);
  ExpectPoint(C.CurrentTextureMapping().BottomLeft, 3, 1.5f);
}

TEST_F(CanvasTest, ImageRegionsSelectTheirTextureAndMapping) {
  TAtlasImage Image(B.Device.get());
  Image.InsertTexture(100, 50);
  Image.InsertTexture(200, 100);
  Image.Regions().Add(IntRect(20, 10, 40, 20), reinterpret_cast<void*>(std::intptr_t{1}));

  C.UseImageRegion(&Image, 0);
  EXPECT_EQ(C.CurrentTexture(), Image.GetTexture(1));
  ExpectPoint(C.CurrentTextureMapping().TopLeft, 0.1f, 0.1f);
  ExpectPoint(C.CurrentTextureMapping().BottomRight, 0.3f, 0.3f);

  // Part of the region, mirrored: left and right swap.
  C.UseImageRegion(&Image, 0, IntRect(0, 0, 20, 20), true, false);
  ExpectPoint(C.CurrentTextureMapping().TopLeft, 0.2f, 0.1f);
  ExpectPoint(C.CurrentTextureMapping().TopRight, 0.1f, 0.1f);

  C.UseImageRegion(&Image, 0, false, true);
  ExpectPoint(C.CurrentTextureMapping().TopLeft, 0.1f, 0.3f);

  C.UseImageRegion(&Image, 1);  // past the end
  EXPECT_EQ(C.CurrentTexture(), nullptr);
  EXPECT_TRUE(C.CurrentTextureMapping() == Quad(0, 0, 0, 0));
  C.UseImageRegion(nullptr, 0, true, true);
  EXPECT_EQ(C.CurrentTexture(), nullptr);

  C.UseImagePx(&Image, Quad(0, 0, 50, 25), 0);
  EXPECT_EQ(C.CurrentTexture(), Image.GetTexture(0));
  ExpectPoint(C.CurrentTextureMapping().BottomRight, 0.5f, 0.5f);
  C.UseImage(&Image, Quad(0, 0, 1, 1), 7);
  EXPECT_EQ(C.CurrentTexture(), nullptr);
  C.UseImage(&Image);
  EXPECT_EQ(C.CurrentTexture(), Image.GetTexture(0));

  C.Reset();
  EXPECT_EQ(C.CurrentTexture(), nullptr);
  EXPECT_TRUE(C.CurrentTextureMapping() == Quad(0, 0, 0, 0));
}

// ---- Lifecycle and scenes ------------------------------------------------------------------

TEST(CanvasLifecycle, InitializeOnceAndScenesOnlyWhenInitialized) {
  TRecordingBackend B;
  TRecordingCanvas Fresh(B.Device.get());
  EXPECT_FALSE(Fresh.BeginScene());
  EXPECT_TRUE(Fresh.Initialize());
  EXPECT_FALSE(Fresh.Initialize());
  EXPECT_EQ(Fresh.InitCount, 1);
  Fresh.Finalize();
  EXPECT_EQ(Fresh.DoneCount, 1);
  EXPECT_FALSE(Fresh.Initialized());

  TRecordingCanvas Failing(B.Device.get());
  Failing.FailInit = true;
  EXPECT_FALSE(Failing.Initialize());
  EXPECT_FALSE(Failing.Initialized());

  TRecordingCanvas Refusing(B.Device.get());
  Refusing.FailBeginDraw = true;
  ASSERT_TRUE(Refusing.Initialize());
  EXPECT_FALSE(Refusing.BeginScene());
  Refusing.EndScene();
  EXPECT_EQ(Refusing.EndDrawCount, 0);
}

TEST_F(CanvasTest, NestedScenesRestoreTheEnclosingClipRectangle) {
  const TIntRect Initial = C.CurrentClipRect;
  ASSERT_TRUE(C.BeginScene());
  EXPECT_EQ(C.BeginDrawCount, 1);
  EXPECT_EQ(C.Attributes(), TCanvasAttributes{TCanvasAttribute::Antialias});
  C.SetClipRect(IntRect(10, 10, 50, 50));

  ASSERT_TRUE(C.BeginScene());
  EXPECT_EQ(C.ClipRect(), Initial);  // a nested scene starts with the whole area
  C.SetClipRect(IntRect(20, 20, 5, 5));
  C.EndScene();
  EXPECT_EQ(C.ClipRect(), IntRect(10, 10, 50, 50));
  EXPECT_EQ(C.EndDrawCount, 0);

  C.EndScene();
  EXPECT_EQ(C.EndDrawCount, 1);
  C.EndScene();  // more ends than begins
  EXPECT_EQ(C.EndDrawCount, 1);
  EXPECT_EQ(C.BeginDrawCount, 1);
}

TEST_F(CanvasTest, AttributesNotifyTheBackendOnlyOnChange) {
  const int Before = C.UpdateAttributesCount;
  C.SetAttributes(TCanvasAttributes{TCanvasAttribute::Antialias, TCanvasAttribute::MipMapping});
  C.SetAttributes(TCanvasAttributes{TCanvasAttribute::Antialias, TCanvasAttribute::MipMapping});
  EXPECT_EQ(C.UpdateAttributesCount, Before + 1);
}

TEST_F(CanvasTest, DeviceEventsReachTheCanvas) {
  RendererLog().SetEnabled(false);
  C.FailDeviceRestore = true;
  B.Device->OnRestore()->Notify(B.Device.get(), nullptr);
  B.Device->OnRelease()->Notify(B.Device.get(), nullptr);
  EXPECT_EQ(C.DeviceRestoreCount, 1);
  EXPECT_EQ(C.DeviceReleaseCount, 1);
  RendererLog().SetEnabled(true);
}

TEST(CanvasLifecycle, DestroyedCanvasNoLongerListensToItsDevice) {
  TRecordingBackend B;
  auto Extra = std::make_unique<TRecordingCanvas>(B.Device.get());
  Extra.reset();
  B.Device->OnRelease()->Notify(B.Device.get(), nullptr);  // must not reach the freed canvas
  EXPECT_EQ(B.Canvas->DeviceReleaseCount, 1);
}

}  // namespace
}  // namespace nuvek
