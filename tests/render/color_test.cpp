#include "render/color.h"

#include <gtest/gtest.h>

namespace nuvek {
namespace {

TEST(ColorArithmetic, PremultiplyTruncatesEachChannel) {
  EXPECT_EQ(PremultiplyColor(0x80FF8040u), 0x80804020u);
  EXPECT_EQ(PremultiplyColor(0xFF123456u), 0xFF123456u);
  EXPECT_EQ(PremultiplyColor(0x00FFFFFFu), 0x00000000u);
}

TEST(ColorArithmetic, UnpremultiplyInvertsAndLeavesZeroAlphaAlone) {
  EXPECT_EQ(UnpremultiplyColor(0x00123456u), 0x00123456u);
  EXPECT_EQ(UnpremultiplyColor(0x80804020u), 0x80FF7F3Fu);
  // A channel above alpha is not premultiplied; it saturates instead of spilling.
  EXPECT_EQ(UnpremultiplyColor(0x10FF0000u), 0x10FF0000u);
}

TEST(ColorArithmetic, BlendEndsAreExactAndDirectionDecidesRounding) {
  const TIntColor Cases[][2] = {{0x00000000u, 0xFFFFFFFFu}, {0x12345678u, 0x9ABCDEF0u}, {0xFFFFFFFFu, 0x01020304u}};
  for (auto& C : Cases) {
    EXPECT_EQ(BlendColors(C[0], C[1], 0), C[0]);
    EXPECT_EQ(BlendColors(C[0], C[1], 255), C[1]);
  }
  EXPECT_EQ(BlendColors(0x00000000u, 0xFFFFFFFFu, 128), 0x80808080u);
  // A falling channel rounds up, a rising one down (truncation toward zero).
  EXPECT_EQ(BlendColors(0xFFFFFFFFu, 0x00000000u, 128), 0x7F7F7F7Fu);
  EXPECT_EQ(BlendColors(0x00000000u, 0x000000FFu, 1), 0x00000001u);
  EXPECT_EQ(BlendColors(0x000000FFu, 0x00000000u, 1), 0x000000FEu);
}

TEST(ColorArithmetic, LerpRoundsHalvesToEven) {
  EXPECT_EQ(LerpColors(0x00000000u, 0x01010101u, 0.5f), 0x00000000u);
  EXPECT_EQ(LerpColors(0x00000000u, 0x03030303u, 0.5f), 0x02020202u);
  EXPECT_EQ(LerpColors(0x10203040u, 0x10203040u, 0.3f), 0x10203040u);
  EXPECT_EQ(LerpColors(0xFF000000u, 0x00FF0000u, 1.0f), 0x00FF0000u);
}

TEST(ColorArithmetic, FourColorFormsBlendRowsThenColumns) {
  EXPECT_EQ(BlendFourColors(0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 255, 77), 0xFFFFFFFFu);
  EXPECT_EQ(BlendFourColors(0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 255), 0xFFFFFFFFu);
  EXPECT_EQ(LerpFourColors(0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.2f, 0.0f), 0u);
  EXPECT_EQ(LerpFourColors(0, 0, 0x02020202u, 0x02020202u, 0.0f, 0.5f), 0x01010101u);
}

TEST(ColorArithmetic, ChannelwiseHelpers) {
  EXPECT_EQ(SwapRedBlue(0x11223344u), 0x11443322u);
  EXPECT_EQ(MultiplyColors(0xFF808080u, 0x80FF4000u), 0x80802000u);
  EXPECT_EQ(AverageColors(0xFF000001u, 0x01000002u), 0x80000001u);
  EXPECT_EQ(AverageFourColors(0xFF, 0xFF, 0xFF, 0x00), 0xBFu);
  EXPECT_EQ(AverageSixColors(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00), 0xD4u);
}

TEST(ColorArithmetic, GrayUsesLumaWeights) {
  EXPECT_EQ(ColorToGray(0xFFFFFFFFu), 255u);
  EXPECT_EQ(ColorToGray(0xFFFF0000u), 76u);
  EXPECT_EQ(ColorToGray16(0xFFFFFFFFu), 65280u);
  EXPECT_NEAR(ColorToGrayFloat(0xFFFFFFFFu), 1.0f, 1e-6f);
  EXPECT_NEAR(ColorToGrayFloat(0xFF00FF00u), 0.587f, 1e-6f);
}

TEST(ColorRecords, SingleColorConvertsToAllMembers) {
  const TColorPair Pair = 0xFF102030u;
  EXPECT_EQ(Pair.First, Pair.Second);
  const TColorRect Rect = 0xFF102030u;
  for (std::size_t I = 0; I < 4; ++I) EXPECT_EQ(Rect[I], 0xFF102030u);
  TColorRect Corners(1, 2, 3, 4);
  EXPECT_EQ(Corners[2], Corners.BottomRight);
  Corners[3] = 9;
  EXPECT_EQ(Corners.BottomLeft, 9u);
}

}  // namespace
}  // namespace nuvek
