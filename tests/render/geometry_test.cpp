#include "render/geometry.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

namespace nuvek {
namespace {

TEST(Points, RealScalingOfIntegerPointsRoundsHalvesToEven) {
  EXPECT_EQ(TPoint2i(5, 7) / 2.0f, TPoint2i(2, 4));
  EXPECT_EQ(TPoint2i(3, -3) * 0.5f, TPoint2i(2, -2));
  EXPECT_EQ(TPoint2i(0, 0).Lerp(TPoint2i(1, 3), 0.5f), TPoint2i(0, 2));
  EXPECT_EQ(TPoint2f(2.5f, 3.5f).ToInt(), TPoint2i(2, 4));
  EXPECT_EQ(TPoint2i(7, 3) / 2, TPoint2i(3, 1));
}

TEST(Points, FloatComparisonsUseTolerance) {
  EXPECT_EQ(TPoint2f(1.0f, 2.0f), TPoint2f(1.000001f, 2.0f));
  EXPECT_NE(TPoint2f(1.0f, 2.0f), TPoint2f(1.001f, 2.0f));
  EXPECT_TRUE(TPoint2f(0.000001f, -0.000001f).Empty());
  const TPoint2f Tiny(0.000001f, 0.0f);
  EXPECT_EQ(Tiny.Normalize().X, Tiny.X);
  EXPECT_EQ(TPoint2f(3.0f, 4.0f).Normalize(), TPoint2f(0.6f, 0.8f));
  EXPECT_EQ(TPoint2f(3, 4).Cross(TPoint2f(1, 2)), 2.0f);
  const TPoint2f Widened = TPoint2i(3, 4);
  EXPECT_EQ(Widened.Length(), 5.0f);
}

TEST(Points, InsideTriangleEitherWinding) {
  const TPoint2f A(0, 0), B(10, 0), C(0, 10);
  EXPECT_TRUE(TPoint2f(2, 2).InsideTriangle(A, B, C));
  EXPECT_TRUE(TPoint2f(2, 2).InsideTriangle(A, C, B));
  EXPECT_FALSE(TPoint2f(6, 6).InsideTriangle(A, B, C));
  EXPECT_TRUE(TPoint2i(1, 1).InsideTriangle({0, 0}, {4, 0}, {0, 4}));
}

TEST(IntRects, ConstructionEmptinessAndContainment) {
  const TIntRect Backwards = IntRectBDS(10, 10, 5, 5);
  EXPECT_EQ(Backwards.Width, -5);
  EXPECT_TRUE(Backwards.Empty());
  EXPECT_TRUE(IntRect(0, 0, 0, 3).Empty());
  const TIntRect R = IntRect(TPoint2i(2, 3), TPoint2i(4, 5));
  EXPECT_EQ(R.BottomRight(), TPoint2i(6, 8));
  EXPECT_TRUE(R.Contains(TPoint2i(2, 3)));
  EXPECT_FALSE(R.Contains(TPoint2i(6, 3)));
  EXPECT_FALSE(R.Contains(TPoint2i(2, 8)));
  EXPECT_TRUE(R.Contains(IntRect(2, 3, 4, 5)));
  EXPECT_FALSE(R.Contains(IntRect(2, 3, 5, 5)));
}

TEST(IntRects, TouchingEdgesNeitherOverlapNorIntersect) {
  const TIntRect A = IntRect(0, 0, 10, 10), B = IntRect(10, 0, 10, 10);
  EXPECT_FALSE(A.Overlaps(B));
  EXPECT_EQ(A.Intersect(B), ZeroIntRect);
  EXPECT_EQ(A.Union(B), IntRect(0, 0, 20, 10));
  EXPECT_EQ(A.Intersect(IntRect(5, -5, 10, 10)), IntRect(5, 0, 5, 5));
  EXPECT_EQ(A.Union(IntRect(30, 30, 1, 1)), IntRect(0, 0, 31, 31));
  EXPECT_EQ(A.Offset(2, -1), IntRect(2, -1, 10, 10));
  EXPECT_EQ(A.Inflate(1, 2), IntRect(-1, -2, 12, 14));
}

// Sizes from files may be anything: a rectangle of negative size shares no area, and sums
// at the ends of the 32-bit range wrap instead of being undefined.
TEST(IntRects, NegativeSizesAndExtremeEdgesShareNoArea) {
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  const TIntRect Area = IntRect(0, 0, 100, 100);
  const TIntRect Disjoint[] = {IntRectBDS(50, 50, 40, 60), IntRectBDS(50, 50, 60, 40), IntRect(50, 50, 0, 10),
                               IntRect(Max - 5, 0, 10, 10), IntRect(Min, 0, 10, 10)};
  for (const TIntRect& R : Disjoint) {
    EXPECT_FALSE(Area.Overlaps(R)) << R.Left << " " << R.Width;
    EXPECT_FALSE(R.Overlaps(Area)) << R.Left << " " << R.Width;
    EXPECT_EQ(Area.Intersect(R), ZeroIntRect) << R.Left << " " << R.Width;
  }
  EXPECT_EQ(IntRect(Max, 0, 1, 1).Right(), Min);
  EXPECT_EQ(IntRectBDS(Min, 0, Max, 1).Width, -1);
  EXPECT_EQ(IntRect(Max, Min, 1, 1).Offset(1, -1), IntRect(Min, Max, 1, 1));
  EXPECT_EQ(IntRect(0, 0, Max, 1).Inflate(1, 0).Width, Min + 1);
  EXPECT_EQ(TPoint2i(Max, Min) + TPoint2i(1, -1), TPoint2i(Min, Max));
  EXPECT_EQ(TPoint2i(Min, 0).Lerp(TPoint2i(Max, 0), 0.5f), TPoint2i(0, 0));
  EXPECT_TRUE(TPoint2i(0, 0).InsideTriangle({Min, Min}, {Max, Min}, {0, Max}));
  EXPECT_FALSE(FloatRect(0, 0, 10, 10).Overlaps(FloatRectBDS(5, 5, 2, 8)));
}

struct TClipCase {
  TIntRect Source;
  TPoint2i DestPos;
  bool Result;
  TIntRect ClippedSource;
  TPoint2i ClippedPos;
};

TEST(IntRects, ClipCoordsKeepsCopiesInsideBothImages) {
  const TPoint2i SourceSize(20, 20), DestSize(30, 10);
  constexpr std::int32_t Big = std::numeric_limits<std::int32_t>::max();
  const TClipCase Cases[] = {
      {IntRect(-5, 0, 20, 5), {0, 0}, true, IntRect(0, 0, 15, 5), {5, 0}},
      {IntRect(10, 10, 20, 20), {0, 0}, true, IntRect(10, 10, 10, 10), {0, 0}},
      {IntRect(0, 0, 20, 20), {-3, -4}, true, IntRect(3, 4, 17, 10), {0, 0}},
      {IntRect(0, 0, 20, 20), {25, 5}, true, IntRect(0, 0, 5, 5), {25, 5}},
      {IntRect(0, 0, 5, 5), {30, 0}, false, {}, {}},
      {IntRect(25, 0, 5, 5), {0, 0}, false, {}, {}},
      {IntRect(Big - 1, 0, Big, 5), {0, 0}, false, {}, {}},
      {IntRect(0, 0, Big, Big), {-Big, 0}, false, {}, {}},
  };
  for (const TClipCase& C : Cases) {
    TIntRect Source = C.Source;
    TPoint2i Pos = C.DestPos;
    ASSERT_EQ(TIntRect::ClipCoords(SourceSize, DestSize, Source, Pos), C.Result)
        << C.Source.Left << "," << C.Source.Top << " " << C.Source.Width << "x" << C.Source.Height;
    if (C.Result) {
      EXPECT_EQ(Source, C.ClippedSource);
      EXPECT_EQ(Pos, C.ClippedPos);
    }
  }
}

TEST(FloatRects, ClipCoordsMirrorsCutsThroughTheScale) {
  // Source 10 wide drawn 20 wide: scale 2 horizontally, 1 vertically.
  TFloatRect Source = FloatRect(-2, 0, 10, 10);
  TFloatRect Dest = FloatRect(-4, 0, 20, 10);
  ASSERT_TRUE(TFloatRect::ClipCoords({8, 8}, {12, 100}, Source, Dest));
  // Source cut 2 on the left (dest 4), 0 on the right against 8; dest then starts at 0
  // and is cut at 12, which removes 4 dest units = 2 source units.
  EXPECT_EQ(Source, FloatRect(0, 0, 6, 8));
  EXPECT_EQ(Dest, FloatRect(0, 0, 12, 8));

  TFloatRect Empty = FloatRect(0, 0, 0, 5), Any = FloatRect(0, 0, 5, 5);
  EXPECT_FALSE(TFloatRect::ClipCoords({8, 8}, {8, 8}, Empty, Any));
  EXPECT_EQ(FloatRect(1.4f, 1.5f, 2.5f, 3.6f).ToInt(), IntRect(1, 2, 2, 4));
  EXPECT_TRUE(FloatRect(0, 0, 10, 10).Overlaps(FloatRect(9.5f, 9.5f, 1, 1)));
  EXPECT_EQ(FloatRect(0, 0, 10, 10).Intersect(FloatRect(10, 0, 1, 1)), ZeroFloatRect);
}

TEST(Quads, BuildersPlaceCornersClockwise) {
  const TQuad Q = Quad(1, 2, 3, 4);
  EXPECT_EQ(Q.TopRight, TPoint2f(4, 2));
  EXPECT_EQ(Q.BottomLeft, TPoint2f(1, 6));
  EXPECT_EQ(Quad(IntRect(1, 2, 3, 4)), Q);
  EXPECT_EQ(Q[2], Q.BottomRight);
  EXPECT_EQ(Q.Mirror().TopLeft, Q.TopRight);
  EXPECT_EQ(Q.Flip().TopLeft, Q.BottomLeft);
  EXPECT_EQ(TQuad::Scaled(0, 0, 10, 10, 0.5f, true), Quad(2.5f, 2.5f, 5, 5));
  EXPECT_EQ(TQuad::Scaled(0, 0, 10, 10, 0.5f, false), Quad(0, 0, 5, 5));
  EXPECT_EQ(Quad(0, 0, 4, 4).Scale(2.0f, true), Quad(-2, -2, 8, 8));
  EXPECT_TRUE(Q.Contains({1, 2}));
  EXPECT_TRUE(Q.Contains({3.9f, 5.9f}));
  EXPECT_FALSE(Q.Contains({4.5f, 3}));
}

TEST(Quads, RotationTurnsAboutTheCentre) {
  const float Half = std::numbers::pi_v<float> / 2;
  // A 4 x 2 quad centred on (10, 10), turned a quarter: screen angle positive turns X into Y.
  const TQuad Q = TQuad::Rotated({10, 10}, {4, 2}, Half);
  EXPECT_EQ(Q.TopLeft, TPoint2f(11, 8));
  EXPECT_EQ(Q.BottomRight, TPoint2f(9, 12));
  const TQuad TL = TQuad::RotatedTL({10, 10}, {4, 2}, {0, 0}, 0.0f, 2.0f);
  EXPECT_EQ(TL, Quad(10, 10, 8, 4));
  EXPECT_EQ(Quad(0, 0, 1, 1).Transform(TMatrix3f::Translate(5, 6)), Quad(5, 6, 1, 1));
}

TEST(Matrices, RowVectorsAndProductOrder) {
  const TMatrix3f M = TMatrix3f::Scale(2.0f) * TMatrix3f::Translate(1, 0);  // scale first
  EXPECT_EQ(TPoint2f(1, 1) * M, TPoint2f(3, 2));
  EXPECT_EQ(TPoint2f(1, 0) * TMatrix3f::Rotate(std::numbers::pi_v<float> / 2), TPoint2f(0, 1));
  EXPECT_EQ(M * M.Inverse(), IdentityMatrix3f);
  TMatrix3f Singular = TMatrix3f::Scale(1.0f, 0.0f);
  EXPECT_EQ(Singular.Determinant(), 0.0f);
  EXPECT_EQ(Singular.Inverse(), IdentityMatrix3f);
  EXPECT_EQ(M.Transpose().Data[0][2], M.Data[2][0]);
}

TEST(Matrices, FourByFourInverseAndBuilders) {
  const TMatrix4f M = TMatrix4f::RotateY(0.3f) * TMatrix4f::Translate(1, 2, 3) * TMatrix4f::Scale(2.0f);
  EXPECT_EQ(M * M.Inverse(), IdentityMatrix4f);
  EXPECT_NEAR(M.Determinant(), 8.0f, 1e-4f);
  EXPECT_EQ(TMatrix4f::Scale(0.0f).Inverse(), IdentityMatrix4f);
  EXPECT_EQ(TMatrix4f::Rotate({0, 0, 1}, 0.7f), TMatrix4f::RotateZ(0.7f));
  EXPECT_EQ(TVector3f(1, 0, 0) * TMatrix4f::Translate(0, 5, 0), TVector3f(1, 5, 0));
  const TMatrix4f View = TMatrix4f::LookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
  EXPECT_EQ(View.EyePos(), TVector3f(0, 0, -5));
  EXPECT_EQ(TVector3f(0, 0, 0) * View, TVector3f(0, 0, 5));
  const TMatrix4f Ortho = TMatrix4f::OrthogonalBDS(0, 100, 0, 50, 0, 1);
  EXPECT_EQ(Ortho.Project({0, 0, 0}, {100, 50}), TPoint2f(0, 0));
  EXPECT_EQ(Ortho.Project({100, 50, 0}, {100, 50}), TPoint2f(100, 50));
  EXPECT_EQ(TVector3f(1, -1, 0).Reflect({0, 1, 0}), TVector3f(1, 1, 0));
}

}  // namespace
}  // namespace nuvek
