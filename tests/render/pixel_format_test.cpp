#include "render/pixel_format.h"

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace nuvek {
namespace {

using F = TPixelFormat;

struct TDecodeCase {
  F Format;
  std::uint64_t Pixel;
  TIntColor Color;
};

TEST(PixelDecoding, SpecialAndPackedFormats) {
  const TDecodeCase Cases[] = {
      {F::R5G6B5, 0xF800, 0xFFFF0000u},
      {F::R5G6B5, 0x001F, 0xFF0000FFu},
      {F::A8, 0x80, 0x80FFFFFFu},
      {F::A8R8G8B8, 0x12345678, 0x12345678u},
      {F::X8R8G8B8, 0x12345678, 0xFF345678u},
      {F::R8G8B8, 0x345678, 0xFF345678u},
      {F::A8B8G8R8, 0x12345678, 0x12785634u},
      {F::X8B8G8R8, 0x12345678, 0xFF785634u},
      {F::B8G8R8A8, 0x12345678, 0x78563412u},
      {F::B8G8R8X8, 0x12345678, 0xFF563412u},
      {F::A8L8, 0x8040, 0x80404040u},
      {F::A4L4, 0x8F, 0x88FFFFFFu},
      {F::L16, 0xABCD, 0xFFABABABu},
      {F::L8, 0x7F, 0xFF7F7F7Fu},
      {F::I8, 0x01, 0xFF010101u},
      {F::A16B16G16R16, 0xFF00'8000'4000'2000ull, 0xFF204080u},
      {F::A4R4G4B4, 0x8F84, 0x88FF8844u},
      {F::A1R5G5B5, 0x8000, 0xFF000000u},
      {F::X1R5G5B5, 0x7FFF, 0xFFFFFFFFu},
      {F::A2R10G10B10, 0xC00003FF, 0xFF0000FFu},
      {F::G16R16, 0xFFFF0000, 0xFF00FFFFu},  // absent blue reads 255
      {F::R32F, 0x3F800000, 0u},
      {F::Unknown, 0xFFFFFFFF, 0u},
  };
  for (const TDecodeCase& C : Cases) {
    std::uint8_t Raw[16] = {};
    std::memcpy(Raw, &C.Pixel, sizeof C.Pixel);
    EXPECT_EQ(PixelToColor(Raw, C.Format), C.Color) << "format " << int(C.Format);
  }
}

TEST(PixelEncoding, SpecialAndPackedFormats) {
  const TDecodeCase Cases[] = {
      {F::A4R4G4B4, 0x8F84, 0x80FF8040u},
      {F::R5G6B5, 0xF800, 0x80FF0000u},
      {F::A8, 0x80, 0x80123456u},
      {F::X8B8G8R8, 0x00563412, 0xFF123456u},
      {F::B8G8R8X8, 0x56341200, 0xFF123456u},
      {F::B8G8R8A8, 0x563412FF, 0xFF123456u},
      {F::A8L8, 0x80FF, 0x80FFFFFFu},
      {F::A4L4, 0x8F, 0x80FFFFFFu},
      {F::L16, 65280, 0xFFFFFFFFu},
      {F::A16B16G16R16, 0x8080'FFFF'0000'FFFFull, 0x80FF00FFu},
      {F::A2R2G2B2, 0xB9, 0x80FF8040u},
  };
  for (const TDecodeCase& C : Cases) {
    std::uint8_t Raw[16] = {};
    std::memset(Raw, 0xEE, sizeof Raw);
    ColorToPixel(C.Color, Raw, C.Format);
    std::uint64_t Pixel = 0;
    const int Bytes = PixelFormatBytes(C.Format);
    std::memcpy(&Pixel, Raw, std::size_t(Bytes));
    EXPECT_EQ(Pixel, C.Pixel) << "format " << int(C.Format);
    EXPECT_EQ(Raw[Bytes], 0xEE) << "wrote past the pixel, format " << int(C.Format);
  }
  std::uint8_t Raw[3] = {1, 2, 3};
  ColorToPixel(0xFFFFFFFFu, Raw, F::R8G8B8);
  EXPECT_EQ(Raw[2], 0xFF);
}

TEST(PixelRuns, MatchPixelByPixelForEveryFormat) {
  std::mt19937 Random(7);
  constexpr std::size_t Count = 19;  // whole vector blocks plus a tail
  for (int I = 1; I < PixelFormatCount; ++I) {
    const F Format = static_cast<F>(I);
    const int Bytes = PixelFormatBytes(Format);
    std::vector<std::uint8_t> Pixels(Count * Bytes + 1);  // odd start: no alignment assumed
    for (auto& B : Pixels) B = static_cast<std::uint8_t>(Random());
    std::vector<TIntColor> Colors(Count);
    PixelsToColors(Pixels.data() + 1, Colors.data(), Format, Count);
    for (std::size_t P = 0; P < Count; ++P)
      ASSERT_EQ(Colors[P], PixelToColor(Pixels.data() + 1 + P * Bytes, Format)) << "decode, format " << I;

    std::vector<std::uint8_t> Run(Count * Bytes), Single(Count * Bytes);
    for (auto& C : Colors) C = static_cast<TIntColor>(Random());
    ColorsToPixels(Colors.data(), Run.data(), Format, Count);
    for (std::size_t P = 0; P < Count; ++P) {
      TIntColor Expected = Colors[P];
      if (Format == F::X8R8G8B8) Expected &= 0x00FFFFFFu;  // runs clear the padding byte
      ColorToPixel(Expected, Single.data() + P * Bytes, Format);
    }
    ASSERT_EQ(Run, Single) << "encode, format " << I;
  }
}

TEST(PixelRuns, PremultiplyRunIsExactForEveryChannelAndAlpha) {
  std::vector<TIntColor> Colors;
  for (std::uint32_t A = 0; A < 256; ++A)
    for (std::uint32_t V = 0; V < 256; ++V) Colors.push_back(MakeColor(V, 255 - V, V ^ 0x5A, A));
  std::vector<TIntColor> Run = Colors;
  PremultiplyColors(Run.data(), Run.size());
  for (std::size_t I = 0; I < Colors.size(); ++I) ASSERT_EQ(Run[I], PremultiplyColor(Colors[I])) << I;
  UnpremultiplyColors(Run.data(), Run.size());
  for (std::size_t I = 0; I < Colors.size(); ++I) ASSERT_EQ(Run[I], UnpremultiplyColor(PremultiplyColor(Colors[I])));
}

TEST(PixelFormats, SizesAndCompatibility) {
  EXPECT_EQ(PixelFormatBits(F::A32B32G32R32F), 128);
  EXPECT_EQ(PixelFormatBytes(F::R8G8B8), 3);
  EXPECT_EQ(PixelFormatBits(static_cast<F>(40)), 0);
  EXPECT_TRUE(CanCopyPixelFormat(F::A8R8G8B8, F::X8R8G8B8));
  EXPECT_FALSE(CanCopyPixelFormat(F::X8R8G8B8, F::A8R8G8B8));
  EXPECT_TRUE(CanCopyPixelFormat(F::I8, F::L8));
  EXPECT_TRUE(PixelFormatCovers(F::A8B8G8R8, F::A8R8G8B8));
  EXPECT_FALSE(PixelFormatCovers(F::X8R8G8B8, F::A8R8G8B8));
  EXPECT_TRUE(PixelFormatCovers(F::A8R8G8B8, F::X8R8G8B8));
  EXPECT_FALSE(PixelFormatCovers(F::A8R8G8B8, F::L8));  // different kinds
  EXPECT_TRUE(PixelFormatCovers(F::A8L8, F::L8));
  EXPECT_FALSE(PixelFormatCovers(F::Unknown, F::Unknown));
}

TPixelFormatList ListOf(std::initializer_list<F> Formats) {
  TPixelFormatList List;
  for (F Format : Formats) List.Insert(Format);
  return List;
}

TEST(ClosestPixelFormat, PrefersNoLossThenExactBits) {
  EXPECT_EQ(FindClosestPixelFormat(F::A8R8G8B8, ListOf({F::X8R8G8B8, F::A8B8G8R8, F::A4R4G4B4})), F::A8B8G8R8);
  EXPECT_EQ(FindClosestPixelFormat(F::A8R8G8B8, ListOf({F::A4R4G4B4, F::A8B8G8R8, F::A8R8G8B8})), F::A8R8G8B8);
  // Equal loss, waste and layout: the candidate with fewer channels wins.
  EXPECT_EQ(FindClosestPixelFormat(F::R5G6B5, ListOf({F::A8R8G8B8, F::X8R8G8B8})), F::X8R8G8B8);
  EXPECT_EQ(FindClosestPixelFormat(F::A8R8G8B8, ListOf({F::X8R8G8B8, F::L8})), F::Unknown);
}

TEST(ClosestPixelFormat, LuminanceFallsBackToColourOnce) {
  EXPECT_EQ(FindClosestPixelFormat(F::L8, ListOf({F::A8R8G8B8, F::R8G8B8})), F::R8G8B8);
  EXPECT_EQ(FindClosestPixelFormat(F::L8, ListOf({F::A8L8, F::R8G8B8})), F::A8L8);
  EXPECT_EQ(FindClosestPixelFormat(F::A8L8, ListOf({F::A8B8G8R8})), F::A8B8G8R8);
  EXPECT_EQ(FindClosestPixelFormat(F::L16, ListOf({F::R5G6B5})), F::Unknown);
}

TEST(PixelFormatLists, EditingKeepsIndicesValid) {
  TPixelFormatList List;
  List.InsertAll();
  EXPECT_EQ(List.Count(), 32);
  EXPECT_EQ(List[0], F::A8R8G8B8);
  List.Clear();
  EXPECT_EQ(List.Include(F::L8), 0);
  EXPECT_EQ(List.Include(F::A8), 1);
  EXPECT_EQ(List.Include(F::L8), 0);
  EXPECT_EQ(List.Insert(F::L8), 2);  // duplicates allowed
  List.Remove(7);
  List.Remove(-1);
  EXPECT_EQ(List.Count(), 3);
  List.Remove(0);
  EXPECT_EQ(List.IndexOf(F::A8), 0);
  EXPECT_EQ(List[5], F::Unknown);
  List.SetItem(0, F::R5G6B5);
  List.SortBestMatch(F::L8);
  EXPECT_EQ(List.SortSampleFormat(), F::L8);
}

}  // namespace
}  // namespace nuvek
