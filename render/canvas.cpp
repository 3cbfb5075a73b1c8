#include "render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "render/device.h"
#include "render/texture.h"

namespace nuvek {

namespace {

constexpr std::uint32_t TriangleIndices[3] = {0, 1, 2};
constexpr std::uint32_t QuadIndices[6] = {0, 1, 2, 2, 3, 0};
constexpr std::uint32_t FrameIndices[24] = {0, 1, 4, 4, 1, 5, 1, 2, 5, 5, 2, 6,
                                            2, 3, 6, 6, 3, 7, 3, 0, 7, 7, 0, 4};
constexpr std::uint32_t HexagonIndices[18] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1};

constexpr float HexagonRadius = 1.154700538f;

// The point at Angle on the ellipse (Origin, Radius); positive angles turn counter-clockwise
// on screen.
TPoint2f EllipsePoint(const TPoint2f& Origin, const TPoint2f& Radius, float Angle) {
  return Point2f(std::cos(Angle) * Radius.X + Origin.X, Origin.Y - std::sin(Angle) * Radius.Y);
}

TPoint2f Transformed(const TPoint2f& Point, const TMatrix3f& Matrix) { return Point * Matrix; }

// Nearest integer, halves to even, clamped to a colour weight.
int ColorWeight(float Value) {
  if (!std::isfinite(Value)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(Value), 0.0f, 255.0f));
}

float Frac(float Value) { return Value - std::trunc(Value); }

// A coverage 0..1 applied to the colour's own alpha.
TIntColor WithCoverage(TIntColor Color, float Coverage) {
  const std::uint32_t C = static_cast<std::uint32_t>(std::nearbyint(std::clamp(Coverage, 0.0f, 1.0f) * 255.0f));
  const std::uint32_t A = ((Color >> 24) * C) / 255;
  return (Color & 0x00FFFFFFu) | (A << 24);
}

void QuadPoints(const TQuad& Quad, TPoint2f* Points) {
  Points[0] = Quad.TopLeft;
  Points[1] = Quad.TopRight;
  Points[2] = Quad.BottomRight;
  Points[3] = Quad.BottomLeft;
}

void QuadColors(const TColorRect& Colors, TIntColor* Out) {
  Out[0] = Colors.TopLeft;
  Out[1] = Colors.TopRight;
  Out[2] = Colors.BottomRight;
  Out[3] = Colors.BottomLeft;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------

TCustomCanvas::TCustomCanvas(TCustomDevice* ADevice) : FDevice(ADevice) {
  for (int I = 0; I < 6; ++I) {
    const double Angle = I * std::numbers::pi / 3.0 + std::numbers::pi / 6.0;
    FHexagonVertices[I] = Point2f(static_cast<float>(std::cos(Angle) * HexagonRadius),
                                  static_cast<float>(-std::sin(Angle) * HexagonRadius));
  }
  SubscribeToDevice(
      FDevice, [this] { return DeviceRestore(); }, [this] { DeviceRelease(); },
      "Cannot restore canvas to working status on device recovery.", FDeviceRestoreHandle, FDeviceReleaseHandle);
}

TCustomCanvas::~TCustomCanvas() {
  UnsubscribeFromDevice(FDevice, FDeviceRestoreHandle, FDeviceReleaseHandle);
  FDeviceRestoreHandle = 0;
  FDeviceReleaseHandle = 0;
  Finalize();
}

bool TCustomCanvas::Initialize() {
  // A canvas that needs no resources counts as initialized from the start; C++ cannot ask
  // the backend from the constructor, so it is settled here and in BeginScene.
  if (!NeedsInitialization()) {
    FInitialized = true;
    return true;
  }
  if (FInitialized) return false;
  if (!InitCanvas()) return false;
  FInitialized = true;
  return true;
}

void TCustomCanvas::Finalize() {
  if (!FInitialized || !NeedsInitialization()) return;
  DoneCanvas();
  FInitialized = false;
}

bool TCustomCanvas::BeginScene() {
  if (FParent) return FParent->ParentBeginScene();
  if (!FInitialized && !NeedsInitialization()) FInitialized = true;
  if (!FInitialized) return false;
  if (FSceneBeginCount == 0) {
    FCacheStall = 0;
    if (!BeginDraw()) return false;
    FInitialClipRect = GetClipRect();
    FClipRectQueue.Clear();
    FAttributes = TCanvasAttributes{TCanvasAttribute::Antialias};
    UpdateAttributes();
  } else {
    FClipRectQueue.Add(GetClipRect(), nullptr);
    SetClipRect(FInitialClipRect);
  }
  ++FSceneBeginCount;
  return true;
}

void TCustomCanvas::EndScene() {
  if (FParent) {
    FParent->ParentEndScene();
    return;
  }
  if (!FInitialized || FSceneBeginCount <= 0) return;
  --FSceneBeginCount;
  if (FSceneBeginCount == 0) {
    EndDraw();
    return;
  }
  const int Last = FClipRectQueue.Count() - 1;
  if (Last >= 0) {
    SetClipRect(FClipRectQueue.GetItem(Last)->Rect);
    FClipRectQueue.Remove(Last);
  }
}

void TCustomCanvas::SetAttributes(TCanvasAttributes Value) {
  if (Value == FAttributes) return;
  FAttributes = Value;
  UpdateAttributes();
}

void TCustomCanvas::LineArray(const TPoint2f* Points, int ElementCount, TIntColor Color) {
  if (!Points) return;
  for (int I = 0; I + 1 < ElementCount; ++I) Line(Points[I], Points[I + 1], TColorPair(Color));
}

void TCustomCanvas::Reset() {
  FCurrentTexture = nullptr;
  FCurrentTextureMapping = Quad(0.0f, 0.0f, 0.0f, 0.0f);
}

bool TCustomCanvas::SetPalette(const TIntColorPalette&) { return false; }
void TCustomCanvas::ResetPalette() {}
bool TCustomCanvas::SetEffect(TCustomCanvasEffect*) { return false; }

// ---------------------------------------------------------------------------------------
// Lines and pixels
// ---------------------------------------------------------------------------------------

void TCustomCanvas::DrawLine(const TPoint2f& From, const TPoint2f& To, const TColorPair& Colors, bool UseWuLines) {
  if (UseWuLines)
    WuLine(From, To, Colors);
  else
    Line(From, To, Colors);
}

void TCustomCanvas::WuLine(TPoint2f Point1, TPoint2f Point2, const TColorPair& Color) {
  TIntColor First = Color.First, Second = Color.Second;
  const bool AlongY = std::fabs(Point2.Y - Point1.Y) >= std::fabs(Point2.X - Point1.X);
  // Work in (major, minor) coordinates; Put maps them back.
  auto Major = [AlongY](const TPoint2f& P) { return AlongY ? P.Y : P.X; };
  auto Minor = [AlongY](const TPoint2f& P) { return AlongY ? P.X : P.Y; };
  auto Put = [this, AlongY](float MajorPos, float MinorPos, TIntColor C, float Coverage) {
    const TIntColor Pixel = WithCoverage(C, Coverage);
    PutPixel(AlongY ? Point2f(MinorPos, MajorPos) : Point2f(MajorPos, MinorPos), Pixel);
  };

  if (Major(Point2) < Major(Point1)) {
    std::swap(Point1, Point2);
    std::swap(First, Second);
  }
  const float D = Major(Point2) - Major(Point1);
  const float G = D != 0.0f ? (Minor(Point2) - Minor(Point1)) / D : 0.0f;

  auto EndPoint = [&](const TPoint2f& P, TIntColor C, float& MinorAt) {
    const float E = std::trunc(Major(P) + 0.5f);
    MinorAt = Minor(P) + G * (E - Major(P));
    const float Gap = 1.0f - Frac(Major(P) + 0.5f);
    const float Base = std::trunc(MinorAt);
    Put(E, Base, C, (1.0f - Frac(MinorAt)) * Gap);
    Put(E, Base + 1.0f, C, Frac(MinorAt) * Gap);
    return E;
  };

  float FirstMinor = 0.0f, SecondMinor = 0.0f;
  const float FirstEnd = EndPoint(Point1, First, FirstMinor);
  if (D == 0.0f) return;  // a single point
  const float SecondEnd = EndPoint(Point2, Second, SecondMinor);

  float MinorPos = FirstMinor + G;
  float T = 0.0f;
  const float TStep = 1.0f / D;
  for (float M = FirstEnd + 1.0f; M <= SecondEnd - 1.0f; M += 1.0f) {
    const TIntColor C = LerpColors(First, Second, T);
    const float Base = std::trunc(MinorPos);
    Put(M, Base, C, 1.0f - Frac(MinorPos));
    Put(M, Base + 1.0f, C, Frac(MinorPos));
    MinorPos += G;
    T += TStep;
  }
}

void TCustomCanvas::Ellipse(const TPoint2f& Origin, const TPoint2f& Radius, int Steps, TIntColor Color,
                            bool UseWuLines) {
  if (Steps < 1) return;
  TPoint2f Previous{};
  for (int I = 0; I <= Steps; ++I) {
    const float Angle = static_cast<float>(I * 2.0 * std::numbers::pi / Steps);
    const TPoint2f P = EllipsePoint(Origin, Radius, Angle);
    const TPoint2f Current = Point2f(std::trunc(P.X), std::trunc(P.Y));
    if (I > 0) DrawLine(Previous, Current, TColorPair(Color), UseWuLines);
    Previous = Current;
  }
}

void TCustomCanvas::Circle(const TPoint2f& Origin, float Radius, int Steps, TIntColor Color, bool UseWuLines) {
  Ellipse(Origin, Point2f(Radius, Radius), Steps, Color, UseWuLines);
}

void TCustomCanvas::WireQuad(const TQuad& Points, const TColorRect& Colors, bool UseWuLines) {
  DrawLine(Points.TopLeft, Points.TopRight, TColorPair(Colors.TopLeft, Colors.TopRight), UseWuLines);
  DrawLine(Points.TopRight, Points.BottomRight, TColorPair(Colors.TopRight, Colors.BottomRight), UseWuLines);
  DrawLine(Points.BottomRight, Points.BottomLeft, TColorPair(Colors.BottomRight, Colors.BottomLeft), UseWuLines);
  DrawLine(Points.BottomLeft, Points.TopLeft, TColorPair(Colors.BottomLeft, Colors.TopLeft), UseWuLines);
}

void TCustomCanvas::WireHexagon(const TMatrix3f& Matrix, TIntColor Color1, TIntColor Color2, TIntColor Color3,
                                TIntColor Color4, TIntColor Color5, TIntColor Color6, bool UseWuLines) {
  const TIntColor Colors[6] = {Color1, Color2, Color3, Color4, Color5, Color6};
  TPoint2f Previous = Transformed(FHexagonVertices[0], Matrix);
  for (int I = 1; I <= 6; ++I) {
    const TPoint2f Current = Transformed(FHexagonVertices[I % 6], Matrix);
    DrawLine(Previous, Current, TColorPair(Colors[I - 1], Colors[I % 6]), UseWuLines);
    Previous = Current;
  }
}

// ---------------------------------------------------------------------------------------
// Filled shapes
// ---------------------------------------------------------------------------------------

void TCustomCanvas::FillTri(const TPoint2f& Point1, const TPoint2f& Point2, const TPoint2f& Point3,
                            TIntColor Color1, TIntColor Color2, TIntColor Color3, TBlendingEffect BlendingEffect) {
  const TPoint2f Vertices[3] = {Point1, Point2, Point3};
  const TIntColor Colors[3] = {Color1, Color2, Color3};
  DrawIndexedTriangles(Vertices, Colors, TriangleIndices, 3, 1, BlendingEffect);
}

void TCustomCanvas::DrawQuad(TCustomBaseTexture* Texture, const TQuad& Points, const TQuad* TexCoords,
                             const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  TPoint2f Vertices[4];
  TIntColor VertexColors[4];
  QuadPoints(Points, Vertices);
  QuadColors(Colors, VertexColors);
  if (!TexCoords) {
    DrawIndexedTriangles(Vertices, VertexColors, QuadIndices, 4, 2, BlendingEffect);
    return;
  }
  TPoint2f Coords[4];
  QuadPoints(*TexCoords, Coords);
  DrawTexturedTriangles(Texture, Vertices, Coords, VertexColors, QuadIndices, 4, 2, BlendingEffect);
}

void TCustomCanvas::FillQuad(const TQuad& Points, const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  DrawQuad(nullptr, Points, nullptr, Colors, BlendingEffect);
}

void TCustomCanvas::FillRect(const TFloatRect& Rect, const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  FillQuad(Quad(Rect), Colors, BlendingEffect);
}

void TCustomCanvas::FillRect(float Left, float Top, float Width, float Height, TIntColor Color,
                             TBlendingEffect BlendingEffect) {
  FillQuad(Quad(FloatRect(Left, Top, Width, Height)), TColorRect(Color), BlendingEffect);
}

void TCustomCanvas::FrameRect(const TQuad& Points, const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  TPoint2f Vertices[8];
  TIntColor VertexColors[8];
  QuadPoints(Points, Vertices);
  Vertices[4] = Points.TopLeft + Point2f(1.0f, 1.0f);
  Vertices[5] = Points.TopRight + Point2f(-1.0f, 1.0f);
  Vertices[6] = Points.BottomRight + Point2f(-1.0f, -1.0f);
  Vertices[7] = Points.BottomLeft + Point2f(1.0f, -1.0f);
  QuadColors(Colors, VertexColors);
  QuadColors(Colors, VertexColors + 4);
  DrawIndexedTriangles(Vertices, VertexColors, FrameIndices, 8, 8, BlendingEffect);
}

void TCustomCanvas::FrameRect(const TFloatRect& Rect, const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  FrameRect(Quad(Rect), Colors, BlendingEffect);
}

void TCustomCanvas::HorizLine(float Left, float Top, float Width, const TColorPair& Colors,
                              TBlendingEffect BlendingEffect) {
  FillQuad(Quad(Left, Top, Width, 1.0f), TColorRect(Colors.First, Colors.Second, Colors.Second, Colors.First),
           BlendingEffect);
}

void TCustomCanvas::VertLine(float Left, float Top, float Height, const TColorPair& Colors,
                             TBlendingEffect BlendingEffect) {
  FillQuad(Quad(Left, Top, 1.0f, Height), TColorRect(Colors.First, Colors.First, Colors.Second, Colors.Second),
           BlendingEffect);
}

void TCustomCanvas::FillHexagon(const TMatrix3f& Matrix, TIntColor Color1, TIntColor Color2, TIntColor Color3,
                                TIntColor Color4, TIntColor Color5, TIntColor Color6,
                                TBlendingEffect BlendingEffect) {
  TPoint2f Vertices[7];
  const TIntColor Colors[7] = {AverageSixColors(Color1, Color2, Color3, Color4, Color5, Color6),
                               Color1, Color2, Color3, Color4, Color5, Color6};
  Vertices[0] = Transformed(ZeroPoint2f, Matrix);
  for (int I = 0; I < 6; ++I) Vertices[I + 1] = Transformed(FHexagonVertices[I], Matrix);
  DrawIndexedTriangles(Vertices, Colors, HexagonIndices, 7, 6, BlendingEffect);
}

// Each vertex takes the colour of the bounding box's four-corner gradient at its position.
void TCustomCanvas::ArcColors(const TPoint2f* Vertices, TIntColor* Colors, int Count, const TPoint2f& Origin,
                              const TPoint2f& Radius, const TColorRect& Colors4) const {
  const float Left = Origin.X - Radius.X;
  const float Top = Origin.Y - Radius.Y;
  const float Width = (Origin.X + Radius.X) - Left;
  const float Height = (Origin.Y + Radius.Y) - Top;
  for (int I = 0; I < Count; ++I) {
    const int AlphaX = Width != 0.0f ? ColorWeight((Vertices[I].X - Left) * 255.0f / Width) : 0;
    const int AlphaY = Height != 0.0f ? ColorWeight((Vertices[I].Y - Top) * 255.0f / Height) : 0;
    Colors[I] = BlendFourColors(Colors4.TopLeft, Colors4.TopRight, Colors4.BottomRight, Colors4.BottomLeft,
                                AlphaX, AlphaY);
  }
}

void TCustomCanvas::PrepareScratch(int VertexCount, int IndexCount) {
  FScratchVertices.resize(std::size_t(VertexCount));
  FScratchColors.resize(std::size_t(VertexCount));
  FScratchIndices.resize(std::size_t(IndexCount));
}

void TCustomCanvas::FillArc(const TPoint2f& Origin, const TPoint2f& Radius, float InitAngle, float EndAngle,
                            int Steps, const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  if (Steps <= 0) return;
  const int VertexCount = Steps + 2;
  PrepareScratch(VertexCount, Steps * 3);
  TPoint2f* Vertices = FScratchVertices.data();
  TIntColor* VertexColors = FScratchColors.data();
  std::uint32_t* Indices = FScratchIndices.data();
  Vertices[0] = Origin;
  for (int I = 1; I <= Steps + 1; ++I) {
    const float Angle = I == Steps + 1 ? EndAngle : InitAngle + (I - 1) * (EndAngle - InitAngle) / Steps;
    Vertices[I] = EllipsePoint(Origin, Radius, Angle);
  }
  VertexColors[0] = AverageFourColors(Colors.TopLeft, Colors.TopRight, Colors.BottomRight, Colors.BottomLeft);
  ArcColors(Vertices + 1, VertexColors + 1, Steps + 1, Origin, Radius, Colors);
  for (int I = 1; I <= Steps; ++I) {
    std::uint32_t* T = Indices + std::size_t(I - 1) * 3;
    T[0] = 0;
    T[1] = std::uint32_t(I);
    T[2] = std::uint32_t(I + 1);
  }
  DrawIndexedTriangles(Vertices, VertexColors, Indices, VertexCount, Steps, BlendingEffect);
}

void TCustomCanvas::FillArc(float X, float Y, float Radius, float InitAngle, float EndAngle, int Steps,
                            const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  FillArc(Point2f(X, Y), Point2f(Radius, Radius), InitAngle, EndAngle, Steps, Colors, BlendingEffect);
}

void TCustomCanvas::FillEllipse(const TPoint2f& Origin, const TPoint2f& Radius, int Steps, const TColorRect& Colors,
                                TBlendingEffect BlendingEffect) {
  FillArc(Origin, Radius, 0.0f, 6.2831855f, Steps, Colors, BlendingEffect);
}

void TCustomCanvas::FillCircle(float X, float Y, float Radius, int Steps, const TColorRect& Colors,
                               TBlendingEffect BlendingEffect) {
  FillArc(Point2f(X, Y), Point2f(Radius, Radius), 0.0f, 6.2831855f, Steps, Colors, BlendingEffect);
}

void TCustomCanvas::PrepareRibbon(const TPoint2f& Origin, const TPoint2f& InsideRadius,
                                  const TPoint2f& OutsideRadius, float InitAngle, float EndAngle, int Steps) {
  PrepareScratch(2 * Steps + 2, Steps * 6);
  TPoint2f* Vertices = FScratchVertices.data();
  for (int J = 0; J <= Steps; ++J) {
    const float Angle = InitAngle + J * (EndAngle - InitAngle) / Steps;
    Vertices[2 * J] = EllipsePoint(Origin, InsideRadius, Angle);
    Vertices[2 * J + 1] = EllipsePoint(Origin, OutsideRadius, Angle);
  }
  for (int K = 0; K < Steps; ++K) {
    std::uint32_t* T = FScratchIndices.data() + std::size_t(K) * 6;
    const std::uint32_t B = std::uint32_t(2 * K);
    T[0] = B;
    T[1] = B + 1;
    T[2] = B + 2;
    T[3] = B + 1;
    T[4] = B + 3;
    T[5] = B + 2;
  }
}

void TCustomCanvas::FillRibbon(const TPoint2f& Origin, const TPoint2f& InsideRadius, const TPoint2f& OutsideRadius,
                               float InitAngle, float EndAngle, int Steps, const TColorRect& Colors,
                               TBlendingEffect BlendingEffect) {
  if (Steps <= 0) return;
  PrepareRibbon(Origin, InsideRadius, OutsideRadius, InitAngle, EndAngle, Steps);
  const int VertexCount = 2 * Steps + 2;
  ArcColors(FScratchVertices.data(), FScratchColors.data(), VertexCount, Origin, OutsideRadius, Colors);
  DrawIndexedTriangles(FScratchVertices.data(), FScratchColors.data(), FScratchIndices.data(), VertexCount,
                       2 * Steps, BlendingEffect);
}

void TCustomCanvas::FillRibbon(const TPoint2f& Origin, const TPoint2f& InsideRadius, const TPoint2f& OutsideRadius,
                               float InitAngle, float EndAngle, int Steps, TIntColor InsideColor1,
                               TIntColor InsideColor2, TIntColor InsideColor3, TIntColor OutsideColor1,
                               TIntColor OutsideColor2, TIntColor OutsideColor3, TBlendingEffect BlendingEffect) {
  if (Steps <= 0) return;
  PrepareRibbon(Origin, InsideRadius, OutsideRadius, InitAngle, EndAngle, Steps);
  TIntColor* VertexColors = FScratchColors.data();
  for (int J = 0; J <= Steps; ++J) {
    const float T = static_cast<float>(J) / Steps;
    if (T >= 0.5f) {
      VertexColors[2 * J] = LerpColors(InsideColor2, InsideColor3, (T - 0.5f) * 2.0f);
      VertexColors[2 * J + 1] = LerpColors(OutsideColor2, OutsideColor3, (T - 0.5f) * 2.0f);
    } else {
      VertexColors[2 * J] = LerpColors(InsideColor1, InsideColor2, T * 2.0f);
      VertexColors[2 * J + 1] = LerpColors(OutsideColor1, OutsideColor2, T * 2.0f);
    }
  }
  DrawIndexedTriangles(FScratchVertices.data(), VertexColors, FScratchIndices.data(), 2 * Steps + 2, 2 * Steps,
                       BlendingEffect);
}

void TCustomCanvas::QuadHole(const TPoint2f& AreaTopLeft, const TPoint2f& AreaSize, const TPoint2f& HoleOrigin,
                             const TPoint2f& HoleRadius, TIntColor OutsideColor, TIntColor InsideColor, int Steps,
                             TBlendingEffect BlendingEffect) {
  // Each strip needs two points per edge at least.
  if (Steps < 2) return;
  constexpr float Pi = std::numbers::pi_v<float>;
  struct TStrip {
    TPoint2f EdgeStart, EdgeStep;  // edge point j = start + step * t
    float AngleStart, AngleStep;   // hole angle = start + step * t
  };
  const TStrip Strips[4] = {
      {AreaTopLeft, Point2f(AreaSize.X, 0.0f), 3.0f * Pi / 4.0f, -Pi / 2.0f},
      {Point2f(AreaTopLeft.X + AreaSize.X, AreaTopLeft.Y), Point2f(0.0f, AreaSize.Y), Pi / 4.0f, -Pi / 2.0f},
      {AreaTopLeft, Point2f(0.0f, AreaSize.Y), 3.0f * Pi / 4.0f, Pi / 2.0f},
      {Point2f(AreaTopLeft.X, AreaTopLeft.Y + AreaSize.Y), Point2f(AreaSize.X, 0.0f), 5.0f * Pi / 4.0f, Pi / 2.0f},
  };
  const int VertexCount = 2 * Steps;
  const int TriangleCount = 2 * (Steps - 1);
  PrepareScratch(VertexCount, TriangleCount * 3);
  TPoint2f* Vertices = FScratchVertices.data();
  for (int I = 0; I < Steps - 1; ++I) {
    std::uint32_t* T = FScratchIndices.data() + std::size_t(I) * 6;
    const std::uint32_t S = std::uint32_t(Steps), U = std::uint32_t(I);
    T[0] = U;
    T[1] = U + 1;
    T[2] = S + U;
    T[3] = U + 1;
    T[4] = S + U + 1;
    T[5] = S + U;
  }
  std::fill(FScratchColors.begin(), FScratchColors.begin() + Steps, OutsideColor);
  std::fill(FScratchColors.begin() + Steps, FScratchColors.end(), InsideColor);
  for (const TStrip& Strip : Strips) {
    for (int J = 0; J < Steps; ++J) {
      const float T = static_cast<float>(J) / (Steps - 1);
      Vertices[J] = Point2f(Strip.EdgeStart.X + T * Strip.EdgeStep.X, Strip.EdgeStart.Y + T * Strip.EdgeStep.Y);
      Vertices[Steps + J] = EllipsePoint(HoleOrigin, HoleRadius, Strip.AngleStart + T * Strip.AngleStep);
    }
    DrawIndexedTriangles(Vertices, FScratchColors.data(), FScratchIndices.data(), VertexCount, TriangleCount,
                         BlendingEffect);
  }
}

// ---------------------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------------------

void TCustomCanvas::UseTexture(TCustomBaseTexture* Texture, const TQuad& Mapping) {
  FCurrentTexture = Texture;
  FCurrentTextureMapping = Mapping;
  if (Texture) FCurrentPremultipliedAlpha = Texture->PremultipliedAlpha();
}

void TCustomCanvas::UseTexturePx(TCustomBaseTexture* Texture, const TQuad& Mapping) {
  TQuad Normalised = Mapping;
  if (Texture) {
    // A side under one texel leaves its coordinates as they are: a division by one. This
    // runs for every sprite and glyph, so the eight quotients go in two vector divisions,
    // which round each lane as the scalar one does.
    const float W = static_cast<float>(Texture->Width()), H = static_cast<float>(Texture->Height());
    const float Sx = W >= 1.0f ? W : 1.0f, Sy = H >= 1.0f ? H : 1.0f;
    static_assert(sizeof(TQuad) == 8 * sizeof(float));
    float F[8];
    std::memcpy(F, &Normalised, sizeof F);
#if defined(__SSE2__)
    const __m128 Divisor = _mm_setr_ps(Sx, Sy, Sx, Sy);
    _mm_storeu_ps(F, _mm_div_ps(_mm_loadu_ps(F), Divisor));
    _mm_storeu_ps(F + 4, _mm_div_ps(_mm_loadu_ps(F + 4), Divisor));
#else
    for (int I = 0; I < 8; I += 2) {
      F[I] /= Sx;
      F[I + 1] /= Sy;
    }
#endif
    std::memcpy(&Normalised, F, sizeof F);
  }
  UseTexture(Texture, Normalised);
}

void TCustomCanvas::UseImage(const TCustomCanvasImage* Image) {
  UseImage(Image, Quad(0.0f, 0.0f, 1.0f, 1.0f), 0);
}

void TCustomCanvas::UseImage(const TCustomCanvasImage* Image, const TQuad& Mapping, int TextureIndex) {
  UseTexture(Image ? Image->GetTexture(TextureIndex) : nullptr, Mapping);
}

void TCustomCanvas::UseImagePx(const TCustomCanvasImage* Image, const TQuad& Mapping, int TextureIndex) {
  UseTexturePx(Image ? Image->GetTexture(TextureIndex) : nullptr, Mapping);
}

void TCustomCanvas::UseImageRegion(const TCustomCanvasImage* Image, int Region) {
  const TIntRectList::TItem* Item = Image ? Image->GetRegion(Region) : nullptr;
  if (!Item) {
    UseTexture(nullptr, Quad(0.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  const int TextureIndex = static_cast<int>(reinterpret_cast<std::intptr_t>(Item->Data));
  UseTexturePx(Image->GetTexture(TextureIndex), Quad(Item->Rect));
}

void TCustomCanvas::UseImageRegion(const TCustomCanvasImage* Image, int Region, const TIntRect& SrcRect, bool Mirror,
                                   bool Flip) {
  const TIntRectList::TItem* Item = Image ? Image->GetRegion(Region) : nullptr;
  if (!Item) {
    UseTexture(nullptr, Quad(0.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  TQuad Mapping = Quad(static_cast<float>(Item->Rect.Left + SrcRect.Left),
                       static_cast<float>(Item->Rect.Top + SrcRect.Top), static_cast<float>(SrcRect.Width),
                       static_cast<float>(SrcRect.Height));
  if (Mirror) Mapping = Mapping.Mirror();
  if (Flip) Mapping = Mapping.Flip();
  const int TextureIndex = static_cast<int>(reinterpret_cast<std::intptr_t>(Item->Data));
  UseTexturePx(Image->GetTexture(TextureIndex), Mapping);
}

void TCustomCanvas::UseImageRegion(const TCustomCanvasImage* Image, int Region, bool Mirror, bool Flip) {
  const TIntRectList::TItem* Item = Image ? Image->GetRegion(Region) : nullptr;
  if (!Item) {
    UseTexture(nullptr, Quad(0.0f, 0.0f, 0.0f, 0.0f));
    return;
  }
  UseImageRegion(Image, Region, IntRect(0, 0, Item->Rect.Width, Item->Rect.Height), Mirror, Flip);
}

void TCustomCanvas::TexQuad(const TQuad& Points, const TColorRect& Colors, TBlendingEffect BlendingEffect) {
  DrawQuad(FCurrentTexture, Points, &FCurrentTextureMapping, Colors, BlendingEffect);
}

}  // namespace nuvek
