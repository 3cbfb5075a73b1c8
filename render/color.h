#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nuvek {

// 32-bit ARGB: alpha in the top byte, blue in the low byte. In memory (little-endian)
// the bytes are blue, green, red, alpha. Straight alpha unless the holder says otherwise.
using TIntColor = std::uint32_t;
using PIntColor = TIntColor*;

// Palette of the indexed pixel format and of the canvas palette operation.
using TIntColorPalette = std::array<TIntColor, 256>;

// Line and text gradient colours: First is the start (top), Second the end (bottom).
struct TColorPair {
  TIntColor First = 0;
  TIntColor Second = 0;

  constexpr TColorPair() = default;
  constexpr TColorPair(TIntColor Color) : First(Color), Second(Color) {}  // NOLINT: implicit by design
  constexpr TColorPair(TIntColor AFirst, TIntColor ASecond) : First(AFirst), Second(ASecond) {}

  // Values[0] = First, Values[1] = Second.
  constexpr TIntColor& operator[](std::size_t Index) { return Index == 0 ? First : Second; }
  constexpr TIntColor operator[](std::size_t Index) const { return Index == 0 ? First : Second; }

  friend constexpr bool operator==(const TColorPair&, const TColorPair&) = default;
};

// Corner colours of a quad, clockwise from the top-left.
struct TColorRect {
  TIntColor TopLeft = 0;
  TIntColor TopRight = 0;
  TIntColor BottomRight = 0;
  TIntColor BottomLeft = 0;

  constexpr TColorRect() = default;
  constexpr TColorRect(TIntColor Color)  // NOLINT: implicit by design
      : TopLeft(Color), TopRight(Color), BottomRight(Color), BottomLeft(Color) {}
  constexpr TColorRect(TIntColor ATopLeft, TIntColor ATopRight, TIntColor ABottomRight,
                       TIntColor ABottomLeft)
      : TopLeft(ATopLeft), TopRight(ATopRight), BottomRight(ABottomRight), BottomLeft(ABottomLeft) {}

  // Values[0..3] in the order TopLeft, TopRight, BottomRight, BottomLeft.
  constexpr TIntColor& operator[](std::size_t Index) {
    switch (Index) {
      case 0: return TopLeft;
      case 1: return TopRight;
      case 2: return BottomRight;
      default: return BottomLeft;
    }
  }
  constexpr TIntColor operator[](std::size_t Index) const {
    return const_cast<TColorRect&>(*this)[Index];
  }

  friend constexpr bool operator==(const TColorRect&, const TColorRect&) = default;
};

inline constexpr TColorRect ColorRectWhite{0xFFFFFFFFu};

// ---------------------------------------------------------------------------------------
// Channel helpers

constexpr std::uint32_t ColorAlpha(TIntColor C) { return C >> 24; }
constexpr std::uint32_t ColorRed(TIntColor C) { return (C >> 16) & 0xFF; }
constexpr std::uint32_t ColorGreen(TIntColor C) { return (C >> 8) & 0xFF; }
constexpr std::uint32_t ColorBlue(TIntColor C) { return C & 0xFF; }
constexpr TIntColor MakeColor(std::uint32_t R, std::uint32_t G, std::uint32_t B, std::uint32_t A = 255) {
  return ((A & 0xFF) << 24) | ((R & 0xFF) << 16) | ((G & 0xFF) << 8) | (B & 0xFF);
}

// ---------------------------------------------------------------------------------------
// Colour arithmetic: each channel computed on its own with integer arithmetic; divisions
// truncate toward zero.

constexpr TIntColor SwapRedBlue(TIntColor C) {
  return (C & 0xFF00FF00u) | ((C >> 16) & 0xFF) | ((C & 0xFF) << 16);
}

constexpr TIntColor PremultiplyColor(TIntColor C) {
  const std::uint32_t A = ColorAlpha(C);
  return (C & 0xFF000000u) | ((ColorRed(C) * A / 255) << 16) | ((ColorGreen(C) * A / 255) << 8) |
         (ColorBlue(C) * A / 255);
}

// A channel above alpha (not a valid premultiplied colour) saturates at 255.
constexpr TIntColor UnpremultiplyColor(TIntColor C) {
  const std::uint32_t A = ColorAlpha(C);
  if (A == 0) return C;
  auto Channel = [A](std::uint32_t V) {
    const std::uint32_t R = V * 255 / A;
    return R > 255 ? 255u : R;
  };
  return (C & 0xFF000000u) | (Channel(ColorRed(C)) << 16) | (Channel(ColorGreen(C)) << 8) |
         Channel(ColorBlue(C));
}

constexpr TIntColor MultiplyColors(TIntColor C1, TIntColor C2) {
  return MakeColor(ColorRed(C1) * ColorRed(C2) / 255, ColorGreen(C1) * ColorGreen(C2) / 255,
                   ColorBlue(C1) * ColorBlue(C2) / 255, ColorAlpha(C1) * ColorAlpha(C2) / 255);
}

constexpr TIntColor AverageColors(TIntColor C1, TIntColor C2) {
  return MakeColor((ColorRed(C1) + ColorRed(C2)) >> 1, (ColorGreen(C1) + ColorGreen(C2)) >> 1,
                   (ColorBlue(C1) + ColorBlue(C2)) >> 1, (ColorAlpha(C1) + ColorAlpha(C2)) >> 1);
}

constexpr TIntColor AverageFourColors(TIntColor C1, TIntColor C2, TIntColor C3, TIntColor C4) {
  return MakeColor((ColorRed(C1) + ColorRed(C2) + ColorRed(C3) + ColorRed(C4)) >> 2,
                   (ColorGreen(C1) + ColorGreen(C2) + ColorGreen(C3) + ColorGreen(C4)) >> 2,
                   (ColorBlue(C1) + ColorBlue(C2) + ColorBlue(C3) + ColorBlue(C4)) >> 2,
                   (ColorAlpha(C1) + ColorAlpha(C2) + ColorAlpha(C3) + ColorAlpha(C4)) >> 2);
}

constexpr TIntColor AverageSixColors(TIntColor C1, TIntColor C2, TIntColor C3, TIntColor C4,
                                     TIntColor C5, TIntColor C6) {
  const TIntColor Cs[6] = {C1, C2, C3, C4, C5, C6};
  std::uint32_t Sum[4] = {0, 0, 0, 0};
  for (TIntColor C : Cs)
    for (int I = 0; I < 4; ++I) Sum[I] += (C >> (I * 8)) & 0xFF;
  return MakeColor(Sum[2] / 6, Sum[1] / 6, Sum[0] / 6, Sum[3] / 6);
}

// Alpha 0 gives C1, 255 gives C2; values outside are clamped to that range.
constexpr TIntColor BlendColors(TIntColor C1, TIntColor C2, int Alpha) {
  if (Alpha < 0) Alpha = 0;
  if (Alpha > 255) Alpha = 255;
  TIntColor Result = 0;
  for (int Shift = 0; Shift < 32; Shift += 8) {
    const int V1 = static_cast<int>((C1 >> Shift) & 0xFF);
    const int V2 = static_cast<int>((C2 >> Shift) & 0xFF);
    Result |= static_cast<TIntColor>(V1 + (V2 - V1) * Alpha / 255) << Shift;
  }
  return Result;
}

// Theta 0.0 gives C1, 1.0 gives C2; each channel rounds to nearest, ties to even.
TIntColor LerpColors(TIntColor C1, TIntColor C2, float Theta);

constexpr TIntColor BlendFourColors(TIntColor TopLeft, TIntColor TopRight, TIntColor BottomRight,
                                    TIntColor BottomLeft, int AlphaX, int AlphaY) {
  return BlendColors(BlendColors(TopLeft, TopRight, AlphaX), BlendColors(BottomLeft, BottomRight, AlphaX),
                     AlphaY);
}

TIntColor LerpFourColors(TIntColor TopLeft, TIntColor TopRight, TIntColor BottomRight,
                         TIntColor BottomLeft, float ThetaX, float ThetaY);

// BT.601 luma: 0..255.
constexpr std::uint32_t ColorToGray(TIntColor C) {
  return (ColorRed(C) * 77 + ColorGreen(C) * 150 + ColorBlue(C) * 29) >> 8;
}

// BT.601 luma scaled to 0..65280.
constexpr std::uint32_t ColorToGray16(TIntColor C) {
  return (ColorRed(C) * 19588 + ColorGreen(C) * 38445 + ColorBlue(C) * 7503) >> 8;
}

// BT.601 luma as 0.0..1.0.
float ColorToGrayFloat(TIntColor C);

}  // namespace nuvek
