#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/rounding.h"
#include "base/wrap.h"

// Value types of the renderer: points, vectors, rectangles (origin plus size, right and
// bottom edges exclusive), quads and row-vector matrices. Screen coordinates grow to the
// right and downwards; angles are radians. Float comparisons use FloatEpsilon.

namespace nuvek {

inline constexpr float FloatEpsilon = 0.00001f;

inline bool SameValue(float A, float B) { return std::fabs(A - B) <= FloatEpsilon; }

// Shared enumerations of image loading and drawable textures.
enum class TAlphaFormatRequest { DontCare, NonPremultiplied, Premultiplied };
enum class TDepthStencil { None, DepthOnly, Full };

struct TPoint2i;
struct TMatrix3f;
struct TMatrix4f;

// =======================================================================================
// Points

struct TPoint2f {
  float X = 0.0f;
  float Y = 0.0f;

  constexpr TPoint2f() = default;
  constexpr TPoint2f(float AX, float AY) : X(AX), Y(AY) {}

  TPoint2f operator+(const TPoint2f& P) const { return {X + P.X, Y + P.Y}; }
  TPoint2f operator-(const TPoint2f& P) const { return {X - P.X, Y - P.Y}; }
  TPoint2f operator*(const TPoint2f& P) const { return {X * P.X, Y * P.Y}; }
  TPoint2f operator/(const TPoint2f& P) const { return {X / P.X, Y / P.Y}; }
  TPoint2f operator-() const { return {-X, -Y}; }
  TPoint2f operator*(float S) const { return {X * S, Y * S}; }
  TPoint2f operator/(float S) const { return {X / S, Y / S}; }
  TPoint2f& operator+=(const TPoint2f& P) { return *this = *this + P; }
  TPoint2f& operator-=(const TPoint2f& P) { return *this = *this - P; }
  bool operator==(const TPoint2f& P) const { return SameValue(X, P.X) && SameValue(Y, P.Y); }

  TPoint2f Swap() const { return {Y, X}; }
  bool Empty() const { return std::fabs(X) <= FloatEpsilon && std::fabs(Y) <= FloatEpsilon; }
  float Length() const { return std::hypot(X, Y); }
  float Distance(const TPoint2f& P) const { return (*this - P).Length(); }
  float Angle() const { return std::atan2(Y, X); }
  float Dot(const TPoint2f& P) const { return X * P.X + Y * P.Y; }
  float Cross(const TPoint2f& P) const { return X * P.Y - Y * P.X; }
  TPoint2f Lerp(const TPoint2f& P, float Theta) const { return *this + (P - *this) * Theta; }
  // Inside or on the edge of triangle (A, B, C), either winding.
  bool InsideTriangle(const TPoint2f& A, const TPoint2f& B, const TPoint2f& C) const;
  TPoint2f Normalize() const;
  TPoint2i ToInt() const;
};
using PPoint2f = TPoint2f*;

inline TPoint2f operator*(float S, const TPoint2f& P) { return P * S; }

struct TPoint2i {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  constexpr TPoint2i() = default;
  constexpr TPoint2i(std::int32_t AX, std::int32_t AY) : X(AX), Y(AY) {}

  constexpr TPoint2i operator+(const TPoint2i& P) const { return {WrapAdd(X, P.X), WrapAdd(Y, P.Y)}; }
  constexpr TPoint2i operator-(const TPoint2i& P) const { return {WrapSub(X, P.X), WrapSub(Y, P.Y)}; }
  constexpr TPoint2i operator*(const TPoint2i& P) const { return {WrapMul(X, P.X), WrapMul(Y, P.Y)}; }
  constexpr TPoint2i operator/(const TPoint2i& P) const { return {X / P.X, Y / P.Y}; }
  constexpr TPoint2i operator-() const { return {WrapSub(0, X), WrapSub(0, Y)}; }
  constexpr TPoint2i operator*(std::int32_t S) const { return {WrapMul(X, S), WrapMul(Y, S)}; }
  constexpr TPoint2i operator/(std::int32_t S) const { return {X / S, Y / S}; }
  // Scaling by a real number rounds each component to nearest.
  TPoint2i operator*(double S) const { return {RoundToInt(X * S), RoundToInt(Y * S)}; }
  TPoint2i operator/(double S) const { return {RoundToInt(X / S), RoundToInt(Y / S)}; }
  constexpr TPoint2i& operator+=(const TPoint2i& P) { return *this = *this + P; }
  constexpr TPoint2i& operator-=(const TPoint2i& P) { return *this = *this - P; }
  friend constexpr bool operator==(const TPoint2i&, const TPoint2i&) = default;

  constexpr operator TPoint2f() const { return {float(X), float(Y)}; }  // NOLINT: implicit by design

  constexpr TPoint2i Swap() const { return {Y, X}; }
  constexpr bool Empty() const { return X == 0 && Y == 0; }
  float Length() const { return static_cast<float>(std::hypot(double(X), double(Y))); }
  float Distance(const TPoint2i& P) const { return (*this - P).Length(); }
  float Angle() const { return static_cast<float>(std::atan2(double(Y), double(X))); }
  constexpr std::int32_t Dot(const TPoint2i& P) const { return WrapAdd(WrapMul(X, P.X), WrapMul(Y, P.Y)); }
  constexpr std::int32_t Cross(const TPoint2i& P) const { return WrapSub(WrapMul(X, P.Y), WrapMul(Y, P.X)); }
  TPoint2i Lerp(const TPoint2i& P, float Theta) const {
    return {WrapAdd(X, RoundToInt((double(P.X) - X) * Theta)), WrapAdd(Y, RoundToInt((double(P.Y) - Y) * Theta))};
  }
  bool InsideTriangle(const TPoint2i& A, const TPoint2i& B, const TPoint2i& C) const;
};

inline constexpr TPoint2i ZeroPoint2i{0, 0};
inline constexpr TPoint2f ZeroPoint2f{0.0f, 0.0f};

constexpr TPoint2i Point2i(std::int32_t X, std::int32_t Y) { return {X, Y}; }
constexpr TPoint2f Point2f(float X, float Y) { return {X, Y}; }

// =======================================================================================
// Vectors (renderer maths only)

struct TVector3i {
  std::int32_t X = 0, Y = 0, Z = 0;

  constexpr TVector3i() = default;
  constexpr TVector3i(std::int32_t AX, std::int32_t AY, std::int32_t AZ) : X(AX), Y(AY), Z(AZ) {}

  constexpr TVector3i operator+(const TVector3i& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
  constexpr TVector3i operator-(const TVector3i& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
  constexpr TVector3i operator*(const TVector3i& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
  constexpr TVector3i operator/(const TVector3i& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
  constexpr TVector3i operator-() const { return {-X, -Y, -Z}; }
  constexpr TVector3i operator*(std::int32_t S) const { return {X * S, Y * S, Z * S}; }
  constexpr TVector3i operator/(std::int32_t S) const { return {X / S, Y / S, Z / S}; }
  friend constexpr bool operator==(const TVector3i&, const TVector3i&) = default;

  float Length() const { return static_cast<float>(std::sqrt(double(X) * X + double(Y) * Y + double(Z) * Z)); }
  float Distance(const TVector3i& V) const { return (*this - V).Length(); }
  constexpr std::int32_t Dot(const TVector3i& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
  constexpr TVector3i Cross(const TVector3i& V) const {
    return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
  }
  float Angle(const TVector3i& V) const;
  TVector3i Lerp(const TVector3i& V, float Theta) const;
};

struct TVector3f {
  float X = 0.0f, Y = 0.0f, Z = 0.0f;

  constexpr TVector3f() = default;
  constexpr TVector3f(float AX, float AY, float AZ) : X(AX), Y(AY), Z(AZ) {}

  TVector3f operator+(const TVector3f& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
  TVector3f operator-(const TVector3f& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
  TVector3f operator*(const TVector3f& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
  TVector3f operator/(const TVector3f& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
  TVector3f operator-() const { return {-X, -Y, -Z}; }
  TVector3f operator*(float S) const { return {X * S, Y * S, Z * S}; }
  TVector3f operator/(float S) const { return {X / S, Y / S, Z / S}; }
  bool operator==(const TVector3f& V) const {
    return SameValue(X, V.X) && SameValue(Y, V.Y) && SameValue(Z, V.Z);
  }

  float Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }
  float Distance(const TVector3f& V) const { return (*this - V).Length(); }
  float Dot(const TVector3f& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
  TVector3f Cross(const TVector3f& V) const { return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X}; }
  // Angle between the two vectors, 0 when either is zero.
  float Angle(const TVector3f& V) const;
  TVector3f Lerp(const TVector3f& V, float Theta) const { return *this + (V - *this) * Theta; }
  TVector3f Normalize() const;
  // The component of this vector along V, and the rest.
  TVector3f Parallel(const TVector3f& V) const;
  TVector3f Perpendicular(const TVector3f& V) const { return *this - Parallel(V); }
  // Mirrors this vector at the plane with the given (unit) normal.
  TVector3f Reflect(const TVector3f& Normal) const { return *this - Normal * (2.0f * Dot(Normal)); }
  TPoint2f GetXY() const { return {X, Y}; }
  TVector3i ToInt() const { return {RoundToInt(X), RoundToInt(Y), RoundToInt(Z)}; }
};

struct TVector4f {
  float X = 0.0f, Y = 0.0f, Z = 0.0f, W = 0.0f;

  constexpr TVector4f() = default;
  constexpr TVector4f(float AX, float AY, float AZ, float AW = 1.0f) : X(AX), Y(AY), Z(AZ), W(AW) {}
  constexpr TVector4f(const TVector3f& V, float AW = 1.0f) : X(V.X), Y(V.Y), Z(V.Z), W(AW) {}

  TVector4f operator+(const TVector4f& V) const { return {X + V.X, Y + V.Y, Z + V.Z, W + V.W}; }
  TVector4f operator-(const TVector4f& V) const { return {X - V.X, Y - V.Y, Z - V.Z, W - V.W}; }
  TVector4f operator*(const TVector4f& V) const { return {X * V.X, Y * V.Y, Z * V.Z, W * V.W}; }
  TVector4f operator/(const TVector4f& V) const { return {X / V.X, Y / V.Y, Z / V.Z, W / V.W}; }
  TVector4f operator-() const { return {-X, -Y, -Z, -W}; }
  TVector4f operator*(float S) const { return {X * S, Y * S, Z * S, W * S}; }
  TVector4f operator/(float S) const { return {X / S, Y / S, Z / S, W / S}; }
  bool operator==(const TVector4f& V) const {
    return SameValue(X, V.X) && SameValue(Y, V.Y) && SameValue(Z, V.Z) && SameValue(W, V.W);
  }

  float Length() const { return std::sqrt(X * X + Y * Y + Z * Z + W * W); }
  float Distance(const TVector4f& V) const { return (*this - V).Length(); }
  float Dot(const TVector4f& V) const { return X * V.X + Y * V.Y + Z * V.Z + W * V.W; }
  // Cross product of the XYZ parts, as a point (W = 1).
  TVector4f Cross(const TVector4f& V) const { return TVector4f(GetXYZ().Cross(V.GetXYZ())); }
  float Angle(const TVector4f& V) const { return GetXYZ().Angle(V.GetXYZ()); }
  TVector4f Lerp(const TVector4f& V, float Theta) const { return *this + (V - *this) * Theta; }
  TVector4f Normalize() const;
  TVector4f Parallel(const TVector4f& V) const;
  TVector4f Perpendicular(const TVector4f& V) const { return *this - Parallel(V); }
  TVector4f Reflect(const TVector4f& Normal) const { return *this - Normal * (2.0f * Dot(Normal)); }
  TPoint2f GetXY() const { return {X, Y}; }
  TVector3f GetXYZ() const { return {X, Y, Z}; }
  // Homogeneous divide; W near zero leaves XYZ as they are.
  TVector3f ProjectToXYZ() const;
};

// =======================================================================================
// Rectangles

struct TIntRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;

  constexpr TIntRect() = default;
  constexpr TIntRect(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight)
      : Left(ALeft), Top(ATop), Width(AWidth), Height(AHeight) {}

  constexpr std::int32_t Right() const { return WrapAdd(Left, Width); }
  constexpr std::int32_t Bottom() const { return WrapAdd(Top, Height); }
  constexpr TPoint2i TopLeft() const { return {Left, Top}; }
  constexpr TPoint2i Size() const { return {Width, Height}; }
  constexpr TPoint2i BottomRight() const { return {Right(), Bottom()}; }
  constexpr void SetTopLeft(const TPoint2i& P) { Left = P.X; Top = P.Y; }
  constexpr void SetSize(const TPoint2i& P) { Width = P.X; Height = P.Y; }

  friend constexpr bool operator==(const TIntRect&, const TIntRect&) = default;

  constexpr bool Empty() const { return Width < 1 || Height < 1; }
  constexpr bool Contains(const TPoint2i& P) const {
    return P.X >= Left && P.X < Right() && P.Y >= Top && P.Y < Bottom();
  }
  constexpr bool Contains(const TIntRect& R) const {
    return R.Left >= Left && R.Top >= Top && R.Right() <= Right() && R.Bottom() <= Bottom();
  }
  // The larger left lies before the smaller right, on both axes: a rectangle of no or
  // negative size overlaps nothing.
  constexpr bool Overlaps(const TIntRect& R) const {
    return R.Left < Right() && Left < R.Right() && Left < Right() && R.Left < R.Right() && R.Top < Bottom() &&
           Top < R.Bottom() && Top < Bottom() && R.Top < R.Bottom();
  }
  TIntRect Intersect(const TIntRect& R) const;
  TIntRect Union(const TIntRect& R) const;
  constexpr TIntRect Offset(const TPoint2i& Delta) const {
    return {WrapAdd(Left, Delta.X), WrapAdd(Top, Delta.Y), Width, Height};
  }
  constexpr TIntRect Offset(std::int32_t DX, std::int32_t DY) const { return Offset(TPoint2i(DX, DY)); }
  constexpr TIntRect Inflate(const TPoint2i& Delta) const {
    return {WrapSub(Left, Delta.X), WrapSub(Top, Delta.Y), WrapAdd(Width, WrapMul(2, Delta.X)),
            WrapAdd(Height, WrapMul(2, Delta.Y))};
  }
  constexpr TIntRect Inflate(std::int32_t DX, std::int32_t DY) const { return Inflate(TPoint2i(DX, DY)); }

  // Clips a copy of SourceRect (in an image of SourceSize) to DestPos (in an image of
  // DestSize) against both images. True when something is left to copy.
  static bool ClipCoords(const TPoint2i& SourceSize, const TPoint2i& DestSize, TIntRect& SourceRect,
                         TPoint2i& DestPos);
};

struct TFloatRect {
  float Left = 0.0f;
  float Top = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;

  constexpr TFloatRect() = default;
  constexpr TFloatRect(float ALeft, float ATop, float AWidth, float AHeight)
      : Left(ALeft), Top(ATop), Width(AWidth), Height(AHeight) {}

  constexpr float Right() const { return Left + Width; }
  constexpr float Bottom() const { return Top + Height; }
  constexpr TPoint2f TopLeft() const { return {Left, Top}; }
  constexpr TPoint2f Size() const { return {Width, Height}; }
  constexpr TPoint2f BottomRight() const { return {Right(), Bottom()}; }
  constexpr void SetTopLeft(const TPoint2f& P) { Left = P.X; Top = P.Y; }
  constexpr void SetSize(const TPoint2f& P) { Width = P.X; Height = P.Y; }

  bool operator==(const TFloatRect& R) const { return TopLeft() == R.TopLeft() && BottomRight() == R.BottomRight(); }

  bool Empty() const { return Width < FloatEpsilon || Height < FloatEpsilon; }
  bool Contains(const TPoint2f& P) const { return P.X >= Left && P.X < Right() && P.Y >= Top && P.Y < Bottom(); }
  bool Contains(const TFloatRect& R) const {
    return R.Left >= Left && R.Top >= Top && R.Right() <= Right() && R.Bottom() <= Bottom();
  }
  // As for TIntRect: the larger left lies before the smaller right, on both axes.
  bool Overlaps(const TFloatRect& R) const {
    return R.Left < Right() && Left < R.Right() && Left < Right() && R.Left < R.Right() && R.Top < Bottom() &&
           Top < R.Bottom() && Top < Bottom() && R.Top < R.Bottom();
  }
  TFloatRect Intersect(const TFloatRect& R) const;
  TFloatRect Union(const TFloatRect& R) const;
  TFloatRect Offset(const TPoint2f& Delta) const { return {Left + Delta.X, Top + Delta.Y, Width, Height}; }
  TFloatRect Offset(float DX, float DY) const { return Offset(TPoint2f(DX, DY)); }
  TFloatRect Inflate(const TPoint2f& Delta) const {
    return {Left - Delta.X, Top - Delta.Y, Width + 2 * Delta.X, Height + 2 * Delta.Y};
  }
  TFloatRect Inflate(float DX, float DY) const { return Inflate(TPoint2f(DX, DY)); }
  TIntRect ToInt() const { return {RoundToInt(Left), RoundToInt(Top), RoundToInt(Width), RoundToInt(Height)}; }

  // Clips a scaled copy from SourceRect to DestRect against both images; every cut on one
  // side is mirrored on the other through the original scale factors.
  static bool ClipCoords(const TPoint2f& SourceSize, const TPoint2f& DestSize, TFloatRect& SourceRect,
                         TFloatRect& DestRect);
};

inline constexpr TIntRect ZeroIntRect{0, 0, 0, 0};
inline constexpr TFloatRect ZeroFloatRect{0.0f, 0.0f, 0.0f, 0.0f};

constexpr TIntRect IntRect(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) {
  return {Left, Top, Width, Height};
}
constexpr TIntRect IntRect(const TPoint2i& Origin, const TPoint2i& Size) {
  return {Origin.X, Origin.Y, Size.X, Size.Y};
}
constexpr TIntRect IntRectBDS(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
  return {Left, Top, WrapSub(Right, Left), WrapSub(Bottom, Top)};
}
constexpr TIntRect IntRectBDS(const TPoint2i& TopLeft, const TPoint2i& BottomRight) {
  return IntRectBDS(TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y);
}
constexpr TFloatRect FloatRect(float Left, float Top, float Width, float Height) {
  return {Left, Top, Width, Height};
}
constexpr TFloatRect FloatRectBDS(float Left, float Top, float Right, float Bottom) {
  return {Left, Top, Right - Left, Bottom - Top};
}
constexpr TFloatRect FloatRectBDS(const TPoint2f& TopLeft, const TPoint2f& BottomRight) {
  return FloatRectBDS(TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y);
}

// =======================================================================================
// Quads: four corners clockwise on screen from the top-left.

struct TQuad {
  TPoint2f TopLeft;
  TPoint2f TopRight;
  TPoint2f BottomRight;
  TPoint2f BottomLeft;

  constexpr TQuad() = default;
  constexpr TQuad(const TPoint2f& ATopLeft, const TPoint2f& ATopRight, const TPoint2f& ABottomRight,
                  const TPoint2f& ABottomLeft)
      : TopLeft(ATopLeft), TopRight(ATopRight), BottomRight(ABottomRight), BottomLeft(ABottomLeft) {}

  // Values[0..3] in the order TopLeft, TopRight, BottomRight, BottomLeft.
  TPoint2f& operator[](std::size_t Index);
  const TPoint2f& operator[](std::size_t Index) const { return const_cast<TQuad&>(*this)[Index]; }

  bool operator==(const TQuad& Q) const {
    return TopLeft == Q.TopLeft && TopRight == Q.TopRight && BottomRight == Q.BottomRight &&
           BottomLeft == Q.BottomLeft;
  }

  TQuad Scale(float AScale, bool Centered = true) const;
  TQuad Mirror() const { return {TopRight, TopLeft, BottomLeft, BottomRight}; }
  TQuad Flip() const { return {BottomLeft, BottomRight, TopRight, TopLeft}; }
  TQuad Transform(const TMatrix3f& Matrix) const;
  TQuad Offset(const TPoint2f& Delta) const {
    return {TopLeft + Delta, TopRight + Delta, BottomRight + Delta, BottomLeft + Delta};
  }
  TQuad Offset(float DX, float DY) const { return Offset(TPoint2f(DX, DY)); }
  bool Contains(const TPoint2f& Point) const;

  static TQuad Scaled(float Left, float Top, float Width, float Height, float AScale, bool Centered = true);
  static TQuad Rotated(const TPoint2f& RotationOrigin, const TPoint2f& Size, const TPoint2f& RotationCenter,
                       float Angle, float AScale = 1.0f);
  // Rotates about the centre of Size.
  static TQuad Rotated(const TPoint2f& RotationOrigin, const TPoint2f& Size, float Angle, float AScale = 1.0f);
  // As Rotated, but RotationOrigin is where the top-left corner lands before rotating.
  static TQuad RotatedTL(const TPoint2f& TopLeft, const TPoint2f& Size, const TPoint2f& RotationCenter,
                         float Angle, float AScale = 1.0f);
};

constexpr TQuad Quad(const TPoint2f& TopLeft, const TPoint2f& TopRight, const TPoint2f& BottomRight,
                     const TPoint2f& BottomLeft) {
  return {TopLeft, TopRight, BottomRight, BottomLeft};
}
constexpr TQuad Quad(float Left, float Top, float Width, float Height) {
  return {{Left, Top}, {Left + Width, Top}, {Left + Width, Top + Height}, {Left, Top + Height}};
}
constexpr TQuad Quad(const TFloatRect& R) { return Quad(R.Left, R.Top, R.Width, R.Height); }
constexpr TQuad Quad(const TIntRect& R) {
  return Quad(float(R.Left), float(R.Top), float(R.Width), float(R.Height));
}

// =======================================================================================
// Matrices, row-vector form: a point is a row multiplied on the left; M1 * M2 applies M1
// first. Data[Row][Column].

struct TMatrix3f {
  float Data[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  TMatrix3f operator+(const TMatrix3f& M) const;
  TMatrix3f operator-(const TMatrix3f& M) const;
  TMatrix3f operator*(const TMatrix3f& M) const;
  TMatrix3f operator*(float S) const;
  TMatrix3f operator/(float S) const;
  bool operator==(const TMatrix3f& M) const;

  float Determinant() const;
  TMatrix3f Transpose() const;
  TMatrix3f Adjoint() const;
  // The identity when the matrix is singular.
  TMatrix3f Inverse() const;

  static TMatrix3f Translate(const TPoint2f& Offset) { return Translate(Offset.X, Offset.Y); }
  static TMatrix3f Translate(float X, float Y);
  static TMatrix3f Rotate(float Angle);
  static TMatrix3f Scale(const TPoint2f& S) { return Scale(S.X, S.Y); }
  static TMatrix3f Scale(float X, float Y);
  static TMatrix3f Scale(float S) { return Scale(S, S); }
};

TPoint2f operator*(const TPoint2f& P, const TMatrix3f& M);

struct TMatrix4f {
  float Data[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  TMatrix4f operator+(const TMatrix4f& M) const;
  TMatrix4f operator-(const TMatrix4f& M) const;
  TMatrix4f operator*(const TMatrix4f& M) const;
  TMatrix4f operator*(float S) const;
  TMatrix4f operator/(float S) const;
  bool operator==(const TMatrix4f& M) const;

  float Determinant() const;
  // Camera position of a view matrix (the inverse's translation).
  TVector3f EyePos() const;
  // Translation part of a world matrix.
  TVector3f WorldPos() const { return {Data[3][0], Data[3][1], Data[3][2]}; }
  TMatrix4f Transpose() const;
  TMatrix4f Adjoint() const;
  // The identity when the matrix is singular.
  TMatrix4f Inverse() const;
  // Transforms a point by this (world-view-projection) matrix and maps clip space onto a
  // target of the given size, origin top-left, Y downwards.
  TPoint2f Project(const TVector3f& Vector, const TPoint2f& TargetSize) const;

  static TMatrix4f Translate(const TVector3f& Offset) { return Translate(Offset.X, Offset.Y, Offset.Z); }
  static TMatrix4f Translate(float X, float Y, float Z);
  static TMatrix4f RotateX(float Angle);
  static TMatrix4f RotateY(float Angle);
  static TMatrix4f RotateZ(float Angle);
  static TMatrix4f Rotate(const TVector3f& Axis, float Angle);
  static TMatrix4f Scale(const TVector3f& S) { return Scale(S.X, S.Y, S.Z); }
  static TMatrix4f Scale(float X, float Y, float Z);
  static TMatrix4f Scale(float S) { return Scale(S, S, S); }
  static TMatrix4f HeadingPitchBank(float Heading, float Pitch, float Bank);
  static TMatrix4f YawPitchRoll(float Yaw, float Pitch, float Roll);
  // Reflection at the plane through the origin with the given normal.
  static TMatrix4f Reflect(const TVector3f& Normal);
  // Left-handed view and projection matrices (Z into the screen), row-vector form.
  static TMatrix4f LookAt(const TVector3f& Origin, const TVector3f& Target, const TVector3f& Ceiling);
  static TMatrix4f PerspectiveFOVY(float FieldOfView, float AspectRatio, float MinRange, float MaxRange);
  static TMatrix4f PerspectiveFOVX(float FieldOfView, float AspectRatio, float MinRange, float MaxRange);
  static TMatrix4f PerspectiveVOL(float Width, float Height, float MinRange, float MaxRange);
  static TMatrix4f PerspectiveBDS(float Left, float Right, float Top, float Bottom, float MinRange,
                                  float MaxRange);
  static TMatrix4f OrthogonalVOL(float Width, float Height, float MinRange, float MaxRange);
  static TMatrix4f OrthogonalBDS(float Left, float Right, float Top, float Bottom, float MinRange,
                                 float MaxRange);
};

TVector3f operator*(const TVector3f& V, const TMatrix4f& M);
TVector4f operator*(const TVector4f& V, const TMatrix4f& M);

inline const TMatrix3f IdentityMatrix3f{};
inline const TMatrix4f IdentityMatrix4f{};

}  // namespace nuvek
