#include "render/geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace nuvek {

namespace {

template <typename P, typename T>
bool PointInTriangle(const P& Point, const P& A, const P& B, const P& C) {
  auto Side = [&Point](const P& From, const P& To) -> T {
    return (T(To.X) - T(From.X)) * (T(Point.Y) - T(From.Y)) - (T(To.Y) - T(From.Y)) * (T(Point.X) - T(From.X));
  };
  const T D1 = Side(A, B), D2 = Side(B, C), D3 = Side(C, A);
  const bool HasNegative = D1 < 0 || D2 < 0 || D3 < 0;
  const bool HasPositive = D1 > 0 || D2 > 0 || D3 > 0;
  return !(HasNegative && HasPositive);
}

std::int32_t ClampToInt32(std::int64_t V) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(V, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// =======================================================================================
// Points and vectors

bool TPoint2f::InsideTriangle(const TPoint2f& A, const TPoint2f& B, const TPoint2f& C) const {
  return PointInTriangle<TPoint2f, double>(*this, A, B, C);
}

bool TPoint2i::InsideTriangle(const TPoint2i& A, const TPoint2i& B, const TPoint2i& C) const {
  return PointInTriangle<TPoint2i, std::int64_t>(*this, A, B, C);
}

TPoint2f TPoint2f::Normalize() const {
  const float L = Length();
  if (std::fabs(L) <= FloatEpsilon) return *this;
  return {X / L, Y / L};
}

TPoint2i TPoint2f::ToInt() const { return {RoundToInt(X), RoundToInt(Y)}; }

float TVector3i::Angle(const TVector3i& V) const {
  return TVector3f(float(X), float(Y), float(Z)).Angle(TVector3f(float(V.X), float(V.Y), float(V.Z)));
}

TVector3i TVector3i::Lerp(const TVector3i& V, float Theta) const {
  return {X + RoundToInt(double(V.X - X) * Theta), Y + RoundToInt(double(V.Y - Y) * Theta),
          Z + RoundToInt(double(V.Z - Z) * Theta)};
}

float TVector3f::Angle(const TVector3f& V) const {
  const float L = Length() * V.Length();
  if (L <= FloatEpsilon) return 0.0f;
  return std::acos(std::clamp(Dot(V) / L, -1.0f, 1.0f));
}

TVector3f TVector3f::Normalize() const {
  const float L = Length();
  if (L <= FloatEpsilon) return *this;
  return *this / L;
}

TVector3f TVector3f::Parallel(const TVector3f& V) const {
  const float D = V.Dot(V);
  if (D <= FloatEpsilon) return {};
  return V * (Dot(V) / D);
}

TVector4f TVector4f::Normalize() const {
  const float L = Length();
  if (L <= FloatEpsilon) return *this;
  return *this / L;
}

TVector4f TVector4f::Parallel(const TVector4f& V) const {
  const float D = V.Dot(V);
  if (D <= FloatEpsilon) return {0, 0, 0, 0};
  return V * (Dot(V) / D);
}

TVector3f TVector4f::ProjectToXYZ() const {
  if (std::fabs(W) <= FloatEpsilon) return GetXYZ();
  return GetXYZ() / W;
}

// =======================================================================================
// Rectangles

TIntRect TIntRect::Intersect(const TIntRect& R) const {
  if (!Overlaps(R)) return ZeroIntRect;
  return IntRectBDS(std::max(Left, R.Left), std::max(Top, R.Top), std::min(Right(), R.Right()),
                    std::min(Bottom(), R.Bottom()));
}

TIntRect TIntRect::Union(const TIntRect& R) const {
  return IntRectBDS(std::min(Left, R.Left), std::min(Top, R.Top), std::max(Right(), R.Right()),
                    std::max(Bottom(), R.Bottom()));
}

// Works in 64 bits so that no size or position, however large, wraps around; on success
// the rectangle lies inside the source and its copy inside the destination.
bool TIntRect::ClipCoords(const TPoint2i& SourceSize, const TPoint2i& DestSize, TIntRect& SourceRect,
                          TPoint2i& DestPos) {
  std::int64_t L = SourceRect.Left, T = SourceRect.Top, W = SourceRect.Width, H = SourceRect.Height;
  std::int64_t DX = DestPos.X, DY = DestPos.Y;

  if (L < 0) { W += L; DX -= L; L = 0; }
  if (T < 0) { H += T; DY -= T; T = 0; }
  if (L + W > SourceSize.X) W = SourceSize.X - L;
  if (T + H > SourceSize.Y) H = SourceSize.Y - T;
  if (DX < 0) { L -= DX; W += DX; DX = 0; }
  if (DY < 0) { T -= DY; H += DY; DY = 0; }
  if (DX + W > DestSize.X) W = DestSize.X - DX;
  if (DY + H > DestSize.Y) H = DestSize.Y - DY;

  SourceRect = {ClampToInt32(L), ClampToInt32(T), ClampToInt32(W), ClampToInt32(H)};
  DestPos = {ClampToInt32(DX), ClampToInt32(DY)};
  return W > 0 && H > 0;
}

TFloatRect TFloatRect::Intersect(const TFloatRect& R) const {
  if (!Overlaps(R)) return ZeroFloatRect;
  return FloatRectBDS(std::max(Left, R.Left), std::max(Top, R.Top), std::min(Right(), R.Right()),
                      std::min(Bottom(), R.Bottom()));
}

TFloatRect TFloatRect::Union(const TFloatRect& R) const {
  return FloatRectBDS(std::min(Left, R.Left), std::min(Top, R.Top), std::max(Right(), R.Right()),
                      std::max(Bottom(), R.Bottom()));
}

bool TFloatRect::ClipCoords(const TPoint2f& SourceSize, const TPoint2f& DestSize, TFloatRect& SourceRect,
                            TFloatRect& DestRect) {
  if (SourceRect.Empty() || DestRect.Empty()) return false;
  const float Sx = DestRect.Width / SourceRect.Width;
  const float Sy = DestRect.Height / SourceRect.Height;
  TFloatRect& S = SourceRect;
  TFloatRect& D = DestRect;

  if (S.Left < 0) {
    const float Cut = -S.Left;
    S.Left = 0; S.Width -= Cut;
    D.Left += Cut * Sx; D.Width -= Cut * Sx;
  }
  if (S.Top < 0) {
    const float Cut = -S.Top;
    S.Top = 0; S.Height -= Cut;
    D.Top += Cut * Sy; D.Height -= Cut * Sy;
  }
  if (S.Right() > SourceSize.X) {
    const float Cut = S.Right() - SourceSize.X;
    S.Width -= Cut; D.Width -= Cut * Sx;
  }
  if (S.Bottom() > SourceSize.Y) {
    const float Cut = S.Bottom() - SourceSize.Y;
    S.Height -= Cut; D.Height -= Cut * Sy;
  }
  if (D.Left < 0) {
    const float Cut = -D.Left;
    D.Left = 0; D.Width -= Cut;
    S.Left += Cut / Sx; S.Width -= Cut / Sx;
  }
  if (D.Top < 0) {
    const float Cut = -D.Top;
    D.Top = 0; D.Height -= Cut;
    S.Top += Cut / Sy; S.Height -= Cut / Sy;
  }
  if (D.Right() > DestSize.X) {
    const float Cut = D.Right() - DestSize.X;
    D.Width -= Cut; S.Width -= Cut / Sx;
  }
  if (D.Bottom() > DestSize.Y) {
    const float Cut = D.Bottom() - DestSize.Y;
    D.Height -= Cut; S.Height -= Cut / Sy;
  }
  return !S.Empty() && !D.Empty();
}

// =======================================================================================
// Quads

TPoint2f& TQuad::operator[](std::size_t Index) {
  switch (Index) {
    case 0: return TopLeft;
    case 1: return TopRight;
    case 2: return BottomRight;
    default: return BottomLeft;
  }
}

TQuad TQuad::Scale(float AScale, bool Centered) const {
  if (std::fabs(AScale - 1.0f) <= FloatEpsilon) return *this;
  TQuad Result = *this;
  if (Centered) {
    const TPoint2f Centre = (TopLeft + TopRight + BottomRight + BottomLeft) * 0.25f;
    for (std::size_t I = 0; I < 4; ++I) Result[I] = Centre + (Result[I] - Centre) * AScale;
  } else {
    for (std::size_t I = 0; I < 4; ++I) Result[I] = Result[I] * AScale;
  }
  return Result;
}

TQuad TQuad::Transform(const TMatrix3f& Matrix) const {
  return {TopLeft * Matrix, TopRight * Matrix, BottomRight * Matrix, BottomLeft * Matrix};
}

bool TQuad::Contains(const TPoint2f& Point) const {
  return Point.InsideTriangle(TopLeft, TopRight, BottomRight) ||
         Point.InsideTriangle(BottomRight, BottomLeft, TopLeft);
}

TQuad TQuad::Scaled(float Left, float Top, float Width, float Height, float AScale, bool Centered) {
  if (std::fabs(AScale - 1.0f) <= FloatEpsilon) return Quad(Left, Top, Width, Height);
  const float W = Width * AScale;
  const float H = Height * AScale;
  if (Centered) return Quad(Left + (Width - W) / 2, Top + (Height - H) / 2, W, H);
  return Quad(Left, Top, W, H);
}

TQuad TQuad::Rotated(const TPoint2f& RotationOrigin, const TPoint2f& Size, const TPoint2f& RotationCenter,
                     float Angle, float AScale) {
  TQuad Result = Quad(-RotationCenter.X, -RotationCenter.Y, Size.X, Size.Y);
  const bool Scaling = std::fabs(AScale - 1.0f) > FloatEpsilon;
  const float C = std::cos(Angle), S = std::sin(Angle);
  for (std::size_t I = 0; I < 4; ++I) {
    TPoint2f P = Result[I];
    if (Scaling) P = P * AScale;
    Result[I] = {P.X * C - P.Y * S + RotationOrigin.X, P.Y * C + P.X * S + RotationOrigin.Y};
  }
  return Result;
}

TQuad TQuad::Rotated(const TPoint2f& RotationOrigin, const TPoint2f& Size, float Angle, float AScale) {
  return Rotated(RotationOrigin, Size, Size * 0.5f, Angle, AScale);
}

TQuad TQuad::RotatedTL(const TPoint2f& TopLeft, const TPoint2f& Size, const TPoint2f& RotationCenter,
                       float Angle, float AScale) {
  return Rotated(TopLeft, Size, RotationCenter, Angle, AScale).Offset(RotationCenter);
}

// =======================================================================================
// Matrices

namespace {

template <int N, typename M, typename F>
M Elementwise(const M& A, F Fn) {
  M R;
  for (int I = 0; I < N; ++I)
    for (int J = 0; J < N; ++J) R.Data[I][J] = Fn(A.Data[I][J], I, J);
  return R;
}

template <int N, typename M>
M Product(const M& A, const M& B) {
  M R;
  for (int I = 0; I < N; ++I)
    for (int J = 0; J < N; ++J) {
      double Sum = 0;
      for (int K = 0; K < N; ++K) Sum += double(A.Data[I][K]) * B.Data[K][J];
      R.Data[I][J] = float(Sum);
    }
  return R;
}

template <int N, typename M>
bool AllSame(const M& A, const M& B) {
  for (int I = 0; I < N; ++I)
    for (int J = 0; J < N; ++J)
      if (!SameValue(A.Data[I][J], B.Data[I][J])) return false;
  return true;
}

double Det3(double A, double B, double C, double D, double E, double F, double G, double H, double I) {
  return A * (E * I - F * H) - B * (D * I - F * G) + C * (D * H - E * G);
}

// Determinant of the 3x3 minor of a 4x4 matrix without row R and column C.
double Minor4(const TMatrix4f& M, int R, int C) {
  double V[9];
  int K = 0;
  for (int I = 0; I < 4; ++I) {
    if (I == R) continue;
    for (int J = 0; J < 4; ++J) {
      if (J == C) continue;
      V[K++] = M.Data[I][J];
    }
  }
  return Det3(V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8]);
}

}  // namespace

TMatrix3f TMatrix3f::operator+(const TMatrix3f& M) const {
  return Elementwise<3>(*this, [&M](float V, int I, int J) { return V + M.Data[I][J]; });
}
TMatrix3f TMatrix3f::operator-(const TMatrix3f& M) const {
  return Elementwise<3>(*this, [&M](float V, int I, int J) { return V - M.Data[I][J]; });
}
TMatrix3f TMatrix3f::operator*(const TMatrix3f& M) const { return Product<3>(*this, M); }
TMatrix3f TMatrix3f::operator*(float S) const {
  return Elementwise<3>(*this, [S](float V, int, int) { return V * S; });
}
TMatrix3f TMatrix3f::operator/(float S) const {
  return Elementwise<3>(*this, [S](float V, int, int) { return V / S; });
}
bool TMatrix3f::operator==(const TMatrix3f& M) const { return AllSame<3>(*this, M); }

float TMatrix3f::Determinant() const {
  const auto& D = Data;
  return float(Det3(D[0][0], D[0][1], D[0][2], D[1][0], D[1][1], D[1][2], D[2][0], D[2][1], D[2][2]));
}

TMatrix3f TMatrix3f::Transpose() const {
  return Elementwise<3>(*this, [this](float, int I, int J) { return Data[J][I]; });
}

TMatrix3f TMatrix3f::Adjoint() const {
  const auto& D = Data;
  TMatrix3f R;
  // Adjugate: transposed cofactors.
  R.Data[0][0] = D[1][1] * D[2][2] - D[1][2] * D[2][1];
  R.Data[0][1] = D[0][2] * D[2][1] - D[0][1] * D[2][2];
  R.Data[0][2] = D[0][1] * D[1][2] - D[0][2] * D[1][1];
  R.Data[1][0] = D[1][2] * D[2][0] - D[1][0] * D[2][2];
  R.Data[1][1] = D[0][0] * D[2][2] - D[0][2] * D[2][0];
  R.Data[1][2] = D[0][2] * D[1][0] - D[0][0] * D[1][2];
  R.Data[2][0] = D[1][0] * D[2][1] - D[1][1] * D[2][0];
  R.Data[2][1] = D[0][1] * D[2][0] - D[0][0] * D[2][1];
  R.Data[2][2] = D[0][0] * D[1][1] - D[0][1] * D[1][0];
  return R;
}

TMatrix3f TMatrix3f::Inverse() const {
  const float Det = Determinant();
  if (std::fabs(Det) <= FloatEpsilon) return IdentityMatrix3f;
  return Adjoint() * (1.0f / Det);
}

TMatrix3f TMatrix3f::Translate(float X, float Y) {
  TMatrix3f R;
  R.Data[2][0] = X;
  R.Data[2][1] = Y;
  return R;
}

TMatrix3f TMatrix3f::Rotate(float Angle) {
  TMatrix3f R;
  const float C = std::cos(Angle), S = std::sin(Angle);
  R.Data[0][0] = C;
  R.Data[0][1] = S;
  R.Data[1][0] = -S;
  R.Data[1][1] = C;
  return R;
}

TMatrix3f TMatrix3f::Scale(float X, float Y) {
  TMatrix3f R;
  R.Data[0][0] = X;
  R.Data[1][1] = Y;
  return R;
}

TPoint2f operator*(const TPoint2f& P, const TMatrix3f& M) {
  const auto& D = M.Data;
  return {P.X * D[0][0] + P.Y * D[1][0] + D[2][0], P.X * D[0][1] + P.Y * D[1][1] + D[2][1]};
}

TMatrix4f TMatrix4f::operator+(const TMatrix4f& M) const {
  return Elementwise<4>(*this, [&M](float V, int I, int J) { return V + M.Data[I][J]; });
}
TMatrix4f TMatrix4f::operator-(const TMatrix4f& M) const {
  return Elementwise<4>(*this, [&M](float V, int I, int J) { return V - M.Data[I][J]; });
}
TMatrix4f TMatrix4f::operator*(const TMatrix4f& M) const { return Product<4>(*this, M); }
TMatrix4f TMatrix4f::operator*(float S) const {
  return Elementwise<4>(*this, [S](float V, int, int) { return V * S; });
}
TMatrix4f TMatrix4f::operator/(float S) const {
  return Elementwise<4>(*this, [S](float V, int, int) { return V / S; });
}
bool TMatrix4f::operator==(const TMatrix4f& M) const { return AllSame<4>(*this, M); }

float TMatrix4f::Determinant() const {
  double Sum = 0;
  for (int J = 0; J < 4; ++J) Sum += ((J & 1) ? -1.0 : 1.0) * Data[0][J] * Minor4(*this, 0, J);
  return float(Sum);
}

TVector3f TMatrix4f::EyePos() const { return Inverse().WorldPos(); }

TMatrix4f TMatrix4f::Transpose() const {
  return Elementwise<4>(*this, [this](float, int I, int J) { return Data[J][I]; });
}

TMatrix4f TMatrix4f::Adjoint() const {
  return Elementwise<4>(*this, [this](float, int I, int J) {
    return float((((I + J) & 1) ? -1.0 : 1.0) * Minor4(*this, J, I));
  });
}

TMatrix4f TMatrix4f::Inverse() const {
  const float Det = Determinant();
  if (std::fabs(Det) <= FloatEpsilon) return IdentityMatrix4f;
  return Adjoint() * (1.0f / Det);
}

TPoint2f TMatrix4f::Project(const TVector3f& Vector, const TPoint2f& TargetSize) const {
  const TVector3f P = (TVector4f(Vector) * *this).ProjectToXYZ();
  return {(P.X + 1.0f) * 0.5f * TargetSize.X, (1.0f - P.Y) * 0.5f * TargetSize.Y};
}

TMatrix4f TMatrix4f::Translate(float X, float Y, float Z) {
  TMatrix4f R;
  R.Data[3][0] = X;
  R.Data[3][1] = Y;
  R.Data[3][2] = Z;
  return R;
}

TMatrix4f TMatrix4f::RotateX(float Angle) {
  TMatrix4f R;
  const float C = std::cos(Angle), S = std::sin(Angle);
  R.Data[1][1] = C; R.Data[1][2] = S;
  R.Data[2][1] = -S; R.Data[2][2] = C;
  return R;
}

TMatrix4f TMatrix4f::RotateY(float Angle) {
  TMatrix4f R;
  const float C = std::cos(Angle), S = std::sin(Angle);
  R.Data[0][0] = C; R.Data[0][2] = -S;
  R.Data[2][0] = S; R.Data[2][2] = C;
  return R;
}

TMatrix4f TMatrix4f::RotateZ(float Angle) {
  TMatrix4f R;
  const float C = std::cos(Angle), S = std::sin(Angle);
  R.Data[0][0] = C; R.Data[0][1] = S;
  R.Data[1][0] = -S; R.Data[1][1] = C;
  return R;
}

TMatrix4f TMatrix4f::Rotate(const TVector3f& Axis, float Angle) {
  const TVector3f A = Axis.Normalize();
  const float C = std::cos(Angle), S = std::sin(Angle), T = 1.0f - C;
  TMatrix4f R;
  R.Data[0][0] = T * A.X * A.X + C;
  R.Data[0][1] = T * A.X * A.Y + S * A.Z;
  R.Data[0][2] = T * A.X * A.Z - S * A.Y;
  R.Data[1][0] = T * A.X * A.Y - S * A.Z;
  R.Data[1][1] = T * A.Y * A.Y + C;
  R.Data[1][2] = T * A.Y * A.Z + S * A.X;
  R.Data[2][0] = T * A.X * A.Z + S * A.Y;
  R.Data[2][1] = T * A.Y * A.Z - S * A.X;
  R.Data[2][2] = T * A.Z * A.Z + C;
  return R;
}

TMatrix4f TMatrix4f::Scale(float X, float Y, float Z) {
  TMatrix4f R;
  R.Data[0][0] = X;
  R.Data[1][1] = Y;
  R.Data[2][2] = Z;
  return R;
}

// Bank (about Z) first, then pitch (about X), then heading (about Y).
TMatrix4f TMatrix4f::HeadingPitchBank(float Heading, float Pitch, float Bank) {
  return RotateZ(Bank) * RotateX(Pitch) * RotateY(Heading);
}

TMatrix4f TMatrix4f::YawPitchRoll(float Yaw, float Pitch, float Roll) {
  return HeadingPitchBank(Yaw, Pitch, Roll);
}

TMatrix4f TMatrix4f::Reflect(const TVector3f& Normal) {
  const TVector3f N = Normal.Normalize();
  const float V[3] = {N.X, N.Y, N.Z};
  TMatrix4f R;
  for (int I = 0; I < 3; ++I)
    for (int J = 0; J < 3; ++J) R.Data[I][J] = (I == J ? 1.0f : 0.0f) - 2.0f * V[I] * V[J];
  return R;
}

TMatrix4f TMatrix4f::LookAt(const TVector3f& Origin, const TVector3f& Target, const TVector3f& Ceiling) {
  const TVector3f ZAxis = (Target - Origin).Normalize();
  const TVector3f XAxis = Ceiling.Cross(ZAxis).Normalize();
  const TVector3f YAxis = ZAxis.Cross(XAxis);
  TMatrix4f R;
  R.Data[0][0] = XAxis.X; R.Data[0][1] = YAxis.X; R.Data[0][2] = ZAxis.X;
  R.Data[1][0] = XAxis.Y; R.Data[1][1] = YAxis.Y; R.Data[1][2] = ZAxis.Y;
  R.Data[2][0] = XAxis.Z; R.Data[2][1] = YAxis.Z; R.Data[2][2] = ZAxis.Z;
  R.Data[3][0] = -XAxis.Dot(Origin);
  R.Data[3][1] = -YAxis.Dot(Origin);
  R.Data[3][2] = -ZAxis.Dot(Origin);
  return R;
}

namespace {

TMatrix4f PerspectiveFromScales(float XScale, float YScale, float MinRange, float MaxRange) {
  TMatrix4f R;
  R.Data[0][0] = XScale;
  R.Data[1][1] = YScale;
  R.Data[2][2] = MaxRange / (MaxRange - MinRange);
  R.Data[2][3] = 1.0f;
  R.Data[3][2] = -MinRange * MaxRange / (MaxRange - MinRange);
  R.Data[3][3] = 0.0f;
  return R;
}

}  // namespace

TMatrix4f TMatrix4f::PerspectiveFOVY(float FieldOfView, float AspectRatio, float MinRange, float MaxRange) {
  const float YScale = 1.0f / std::tan(FieldOfView * 0.5f);
  return PerspectiveFromScales(YScale / AspectRatio, YScale, MinRange, MaxRange);
}

TMatrix4f TMatrix4f::PerspectiveFOVX(float FieldOfView, float AspectRatio, float MinRange, float MaxRange) {
  const float XScale = 1.0f / std::tan(FieldOfView * 0.5f);
  return PerspectiveFromScales(XScale, XScale * AspectRatio, MinRange, MaxRange);
}

TMatrix4f TMatrix4f::PerspectiveVOL(float Width, float Height, float MinRange, float MaxRange) {
  return PerspectiveFromScales(2.0f * MinRange / Width, 2.0f * MinRange / Height, MinRange, MaxRange);
}

TMatrix4f TMatrix4f::PerspectiveBDS(float Left, float Right, float Top, float Bottom, float MinRange,
                                    float MaxRange) {
  TMatrix4f R = PerspectiveFromScales(2.0f * MinRange / (Right - Left), 2.0f * MinRange / (Top - Bottom),
                                      MinRange, MaxRange);
  R.Data[2][0] = (Left + Right) / (Left - Right);
  R.Data[2][1] = (Top + Bottom) / (Bottom - Top);
  return R;
}

TMatrix4f TMatrix4f::OrthogonalVOL(float Width, float Height, float MinRange, float MaxRange) {
  TMatrix4f R;
  R.Data[0][0] = 2.0f / Width;
  R.Data[1][1] = 2.0f / Height;
  R.Data[2][2] = 1.0f / (MaxRange - MinRange);
  R.Data[3][2] = MinRange / (MinRange - MaxRange);
  return R;
}

TMatrix4f TMatrix4f::OrthogonalBDS(float Left, float Right, float Top, float Bottom, float MinRange,
                                   float MaxRange) {
  TMatrix4f R;
  R.Data[0][0] = 2.0f / (Right - Left);
  R.Data[1][1] = 2.0f / (Top - Bottom);
  R.Data[2][2] = 1.0f / (MaxRange - MinRange);
  R.Data[3][0] = (Left + Right) / (Left - Right);
  R.Data[3][1] = (Top + Bottom) / (Bottom - Top);
  R.Data[3][2] = MinRange / (MinRange - MaxRange);
  return R;
}

TVector4f operator*(const TVector4f& V, const TMatrix4f& M) {
  const auto& D = M.Data;
  return {V.X * D[0][0] + V.Y * D[1][0] + V.Z * D[2][0] + V.W * D[3][0],
          V.X * D[0][1] + V.Y * D[1][1] + V.Z * D[2][1] + V.W * D[3][1],
          V.X * D[0][2] + V.Y * D[1][2] + V.Z * D[2][2] + V.W * D[3][2],
          V.X * D[0][3] + V.Y * D[1][3] + V.Z * D[2][3] + V.W * D[3][3]};
}

TVector3f operator*(const TVector3f& V, const TMatrix4f& M) { return (TVector4f(V) * M).GetXYZ(); }

}  // namespace nuvek
