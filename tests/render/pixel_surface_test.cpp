#include "render/pixel_surface.h"

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace nuvek {
namespace {

using F = TPixelFormat;

// A w x h A8R8G8B8 surface whose pixel (x, y) is 0xFF00yyxx.
std::unique_ptr<TPixelSurface> Numbered(int W, int H, F Format = F::A8R8G8B8) {
  auto S = std::make_unique<TPixelSurface>();
  EXPECT_TRUE(S->SetSize(W, H, Format));
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) S->SetPixel(X, Y, 0xFF000000u | TIntColor(Y) << 8 | TIntColor(X));
  return S;
}

TEST(PixelSurfaceSize, NegativeReleasesAndUnknownMeansWorkingFormat) {
  TPixelSurface S;
  EXPECT_TRUE(S.IsEmpty());
  ASSERT_TRUE(S.SetSize(4, 4, F::Unknown));
  EXPECT_EQ(S.PixelFormat(), F::A8R8G8B8);
  EXPECT_EQ(S.Pitch(), 16u);
  EXPECT_EQ(S.BufferSize(), 64u);
  EXPECT_TRUE(S.SetSize(-5, 10, F::Unknown));
  EXPECT_TRUE(S.IsEmpty());
  EXPECT_EQ(S.Bits(), nullptr);
  EXPECT_EQ(S.PixelFormat(), F::Unknown);
}

TEST(PixelSurfaceSize, OverflowingByteCountsAreRefusedAndKeepTheSurface) {
  auto S = Numbered(3, 2);
  const std::pair<int, int> Sizes[] = {{70000, 70000}, {INT_MAX, 2}, {2, INT_MAX}, {INT_MAX, INT_MAX}};
  for (auto [W, H] : Sizes) {
    EXPECT_FALSE(S->SetSize(W, H, F::A32B32G32R32F)) << W << "x" << H;
    EXPECT_EQ(S->Size(), TPoint2i(3, 2));
    EXPECT_EQ(S->GetPixel(2, 1), 0xFF000102u);
  }
}

TEST(PixelSurfaceAccess, OutsideReadsBlackAndWritesNothing) {
  auto S = Numbered(3, 2);
  const TPoint2i Outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, INT_MAX}};
  for (TPoint2i P : Outside) {
    EXPECT_EQ(S->GetPixel(P.X, P.Y), 0xFF000000u);
    EXPECT_EQ(S->GetPixelPtr(P.X, P.Y), nullptr);
    S->SetPixel(P.X, P.Y, 0x12345678u);
    S->DrawPixel(P, 0x80FFFFFFu);
  }
  EXPECT_EQ(S->GetScanline(2), nullptr);
  EXPECT_EQ(S->GetScanline(-1), nullptr);
  EXPECT_EQ(S->GetScanline(1), S->Bits() + 12);
  S->DrawPixel(0, 0, 0x80FFFFFFu);
  EXPECT_EQ(S->GetPixel(0, 0), BlendColors(0xFF000000u, 0x80FFFFFFu, 0x80));
}

struct TCopyCase {
  TPoint2i DestPos;
  TIntRect SourceRect;
  TPoint2i FirstDest;    // where source pixel FirstSource lands
  TPoint2i FirstSource;
  TPoint2i CopiedSize;
};

TEST(PixelSurfaceCopy, CopyRectClipsAgainstBothSurfacesInEveryFormat) {
  const TCopyCase Cases[] = {
      {{0, 0}, ZeroIntRect, {0, 0}, {0, 0}, {3, 3}},
      {{-1, -2}, ZeroIntRect, {0, 0}, {1, 2}, {3, 3}},
      {{-2, 1}, IntRect(-1, 0, 10, 10), {0, 1}, {1, 0}, {3, 2}},
      {{2, 1}, IntRect(-3, 0, 10, 10), {0, 0}, {0, 0}, {0, 0}},  // lands right of the image
      {{1, 1}, IntRect(3, 3, 100, 100), {1, 1}, {3, 3}, {2, 2}},
  };
  for (F DestFormat : {F::A8R8G8B8, F::A8B8G8R8, F::R8G8B8, F::A16B16G16R16}) {
    for (const TCopyCase& C : Cases) {
      auto Source = Numbered(5, 5);
      TPixelSurface Dest;
      ASSERT_TRUE(Dest.SetSize(3, 3, DestFormat));
      Dest.Clear(0xFFABCDEFu);
      ASSERT_EQ(Dest.CopyRect(C.DestPos, Source.get(), C.SourceRect), C.CopiedSize.X > 0);
      for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X) {
          const TPoint2i Offset = TPoint2i(X, Y) - C.FirstDest;
          const bool Copied = Offset.X >= 0 && Offset.Y >= 0 && Offset.X < C.CopiedSize.X && Offset.Y < C.CopiedSize.Y;
          const TPoint2i From = C.FirstSource + Offset;
          const TIntColor Expected = Copied ? Source->GetPixel(From.X, From.Y) : 0xFFABCDEFu;
          EXPECT_EQ(Dest.GetPixel(X, Y), Expected) << int(DestFormat) << " at " << X << "," << Y;
        }
    }
  }
}

// Any rectangle and position, however far out, copies exactly the overlap and nothing else.
TEST(PixelSurfaceCopy, RandomRectanglesCopyExactlyTheOverlap) {
  std::mt19937 Random(3);
  std::uniform_int_distribution<int> Coord(-12, 12), Extent(-3, 20);
  auto Source = Numbered(7, 5);
  for (int Round = 0; Round < 500; ++Round) {
    TPixelSurface Dest;
    ASSERT_TRUE(Dest.SetSize(1 + Round % 6, 1 + Round % 4, Round % 2 ? F::A8R8G8B8 : F::R8G8B8));
    Dest.Clear(0xFF777777u);
    const TIntRect Rect = IntRect(Coord(Random), Coord(Random), Extent(Random), Extent(Random));
    const TPoint2i Pos(Coord(Random), Coord(Random));
    const TIntRect Whole = Rect.Empty() ? IntRect(ZeroPoint2i, Source->Size()) : Rect;
    bool Any = false;
    for (int Y = 0; Y < Dest.Height(); ++Y)
      for (int X = 0; X < Dest.Width(); ++X) {
        const TPoint2i From = TPoint2i(X, Y) - Pos + Whole.TopLeft();
        const bool Inside = Whole.Contains(From) && IntRect(ZeroPoint2i, Source->Size()).Contains(From);
        Any |= Inside;
      }
    ASSERT_EQ(Dest.CopyRect(Pos, Source.get(), Rect), Any);
    for (int Y = 0; Y < Dest.Height(); ++Y)
      for (int X = 0; X < Dest.Width(); ++X) {
        const TPoint2i From = TPoint2i(X, Y) - Pos + Whole.TopLeft();
        const bool Inside = Whole.Contains(From) && IntRect(ZeroPoint2i, Source->Size()).Contains(From);
        ASSERT_EQ(Dest.GetPixel(X, Y), Inside ? Source->GetPixel(From.X, From.Y) : 0xFF777777u)
            << "round " << Round << " at " << X << "," << Y;
      }
  }
}

TEST(PixelSurfaceCopy, NothingLeftOrNoSourceFails) {
  auto Source = Numbered(4, 4);
  auto Dest = Numbered(4, 4);
  EXPECT_FALSE(Dest->CopyRect({4, 0}, Source.get(), ZeroIntRect));
  EXPECT_FALSE(Dest->CopyRect({INT_MIN, INT_MIN}, Source.get(), IntRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX)));
  EXPECT_FALSE(Dest->CopyRect({0, 0}, nullptr, ZeroIntRect));
  TPixelSurface Empty;
  EXPECT_FALSE(Dest->CopyRect({0, 0}, &Empty, ZeroIntRect));
  EXPECT_FALSE(Empty.CopyRect({0, 0}, Source.get(), ZeroIntRect));
  EXPECT_FALSE(Dest->CopyFrom(&Empty));
}

TEST(PixelSurfaceCopy, CopyRectWithinOneSurfaceReadsTheOriginal) {
  auto S = Numbered(4, 4);
  ASSERT_TRUE(S->CopyRect({1, 1}, S.get(), IntRect(0, 0, 3, 3)));
  EXPECT_EQ(S->GetPixel(3, 3), 0xFF000202u);
  EXPECT_EQ(S->GetPixel(1, 1), 0xFF000000u);
}

TEST(PixelSurfaceCopy, CopyFromKeepsOwnFormatAndTakesTheFlag) {
  auto Source = Numbered(5, 3);
  Source->SetPremultipliedAlpha(true);
  TPixelSurface Dest;
  ASSERT_TRUE(Dest.SetSize(1, 1, F::R5G6B5));
  ASSERT_TRUE(Dest.CopyFrom(Source.get()));
  EXPECT_EQ(Dest.Size(), TPoint2i(5, 3));
  EXPECT_EQ(Dest.PixelFormat(), F::R5G6B5);
  EXPECT_TRUE(Dest.PremultipliedAlpha());
  EXPECT_EQ(Dest.GetPixel(4, 2), PixelToColor(Source->GetPixelPtr(4, 2), F::A8R8G8B8) & 0xFFF8FCF8u);

  TPixelSurface Fresh;
  ASSERT_TRUE(Fresh.CopyFrom(Source.get()));
  EXPECT_EQ(Fresh.PixelFormat(), F::A8R8G8B8);
  EXPECT_EQ(std::memcmp(Fresh.Bits(), Source->Bits(), Source->BufferSize()), 0);
}

TEST(PixelSurfaceConvert, ChangesFormatKeepingPixels) {
  auto S = Numbered(3, 2);
  S->SetPixel(0, 0, 0x80FF8040u);
  ASSERT_TRUE(S->ConvertPixelFormat(F::A4R4G4B4));
  EXPECT_EQ(S->PixelFormat(), F::A4R4G4B4);
  EXPECT_EQ(S->Pitch(), 6u);
  std::uint16_t Pixel;
  std::memcpy(&Pixel, S->GetPixelPtr(0, 0), 2);
  EXPECT_EQ(Pixel, 0x8F84);
  ASSERT_TRUE(S->ConvertPixelFormat(F::A8B8G8R8));
  EXPECT_EQ(S->GetPixel(0, 0), 0x88FF8844u);
  EXPECT_TRUE(S->ConvertPixelFormat(F::A8B8G8R8));
  EXPECT_FALSE(S->ConvertPixelFormat(F::Unknown));
  TPixelSurface Empty;
  EXPECT_FALSE(Empty.ConvertPixelFormat(F::A8R8G8B8));
}

TEST(PixelSurfaceWholeImage, ClearResetAlphaAndAlphaDetection) {
  TPixelSurface S;
  ASSERT_TRUE(S.SetSize(3, 2, F::R8G8B8));
  S.Clear(0x80123456u);
  EXPECT_EQ(S.GetPixel(2, 1), 0xFF123456u);
  EXPECT_FALSE(S.HasAlphaChannel());
  S.Clear();
  EXPECT_EQ(S.GetPixel(1, 1), 0xFF000000u);

  for (F Format : {F::A8R8G8B8, F::A8L8}) {
    ASSERT_TRUE(S.SetSize(4, 4, Format));
    S.Clear(0xFF808080u);
    EXPECT_FALSE(S.HasAlphaChannel()) << int(Format);
    S.SetPixel(3, 3, 0x00808080u);
    EXPECT_TRUE(S.HasAlphaChannel()) << int(Format);
    S.ResetAlpha(TPixelSurface::TAlphaReset::Transparent);
    EXPECT_EQ(S.GetPixel(0, 0), 0x00808080u);
    EXPECT_FALSE(S.HasAlphaChannel());
    S.ResetAlpha();
    EXPECT_EQ(S.GetPixel(3, 3), 0xFF808080u);
  }
}

TEST(PixelSurfaceWholeImage, PremultiplyMatchesTheColourFunctionInAnyFormat) {
  for (F Format : {F::A8R8G8B8, F::A8B8G8R8, F::A4R4G4B4, F::A16B16G16R16}) {
    TPixelSurface S;
    ASSERT_TRUE(S.SetSize(5, 1, Format));
    const TIntColor Colors[] = {0x80FF8040u, 0x00FFFFFFu, 0xFF123456u, 0x40404040u, 0xC0A0B0F0u};
    for (int X = 0; X < 5; ++X) S.SetPixel(X, 0, Colors[X]);
    std::vector<TIntColor> Expected;
    for (int X = 0; X < 5; ++X) {
      std::uint8_t Raw[16];
      ColorToPixel(PremultiplyColor(S.GetPixel(X, 0)), Raw, Format);
      Expected.push_back(PixelToColor(Raw, Format));
    }
    S.PremultiplyAlpha();
    for (int X = 0; X < 5; ++X) EXPECT_EQ(S.GetPixel(X, 0), Expected[std::size_t(X)]) << int(Format);
    EXPECT_FALSE(S.PremultipliedAlpha());
  }
}

// Presents caller memory with padded rows, as a locked texture does.
class TForeignSurface : public TPixelSurface {
 public:
  bool Attach(void* Bits, std::uint32_t Pitch, int W, int H, F Format) {
    return AttachBuffer(Bits, Pitch, W, H, Format);
  }
};

TEST(PixelSurfaceForeignMemory, PaddedRowsAreHonouredAndNeverTouched) {
  std::vector<std::uint8_t> Memory(3 * 20, 0xEE);  // 3 rows of 4 pixels + 4 padding bytes
  TForeignSurface S;
  EXPECT_FALSE(S.Attach(Memory.data(), 15, 4, 3, F::A8R8G8B8));  // pitch shorter than a row
  ASSERT_TRUE(S.Attach(Memory.data(), 20, 4, 3, F::A8R8G8B8));
  S.Clear(0xFF000000u);
  auto Source = Numbered(8, 8);
  ASSERT_TRUE(S.CopyRect({-1, -1}, Source.get(), ZeroIntRect));
  EXPECT_EQ(S.GetPixel(3, 2), 0xFF000304u);
  for (int Row = 0; Row < 3; ++Row)
    for (int B = 16; B < 20; ++B) EXPECT_EQ(Memory[std::size_t(Row * 20 + B)], 0xEE);
  ASSERT_TRUE(S.ConvertPixelFormat(F::A8B8G8R8));  // reallocates into owned memory
  EXPECT_EQ(S.Pitch(), 16u);
  EXPECT_EQ(S.GetPixel(3, 2), 0xFF000304u);
}

TEST(PixelSurfaceMipMaps, ShrinkAveragesBlocksAndDropsOddEdges) {
  TPixelSurface Source;
  ASSERT_TRUE(Source.SetSize(3, 3, F::A8R8G8B8));
  Source.Clear(0xFFFFFFFFu);
  Source.SetPixel(0, 0, 0x00000000u);
  TPixelSurface Half;
  ASSERT_TRUE(Half.ShrinkToHalfFrom(&Source));
  EXPECT_EQ(Half.Size(), TPoint2i(1, 1));
  EXPECT_EQ(Half.GetPixel(0, 0), 0xBFBFBFBFu);

  TPixelSurface Row;
  ASSERT_TRUE(Row.SetSize(2, 1, F::R5G6B5));
  Row.SetPixel(0, 0, 0xFFFF0000u);
  ASSERT_TRUE(Half.ShrinkToHalfFrom(&Row));
  EXPECT_EQ(Half.PixelFormat(), F::R5G6B5);
  EXPECT_EQ(Half.GetPixel(0, 0), PixelToColor(Half.GetPixelPtr(0, 0), F::R5G6B5));
  EXPECT_EQ(Half.GetPixel(0, 0) & 0xFFFF0000u, 0xFF7B0000u);

  TPixelSurface One;
  ASSERT_TRUE(One.SetSize(1, 1));
  EXPECT_FALSE(Half.ShrinkToHalfFrom(&One));
  EXPECT_FALSE(Half.ShrinkToHalfFrom(nullptr));
}

TEST(PixelSurfaceMipMaps, ChainOfAWideSurface) {
  TPixelMipMapSurface S;
  ASSERT_TRUE(S.SetSize(256, 64));
  S.Clear(0xFF336699u);
  S.GenerateMipMaps();
  const TPoint2i Expected[] = {{128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
  ASSERT_EQ(S.MipMaps().Count(), 8);
  for (int I = 0; I < 8; ++I) {
    ASSERT_NE(S.MipMaps()[I], nullptr);
    EXPECT_EQ(S.MipMaps()[I]->Size(), Expected[I]);
  }
  EXPECT_EQ(S.MipMaps()[7]->GetPixel(0, 0), 0xFF336699u);
  S.GenerateMipMaps();
  EXPECT_EQ(S.MipMaps().Count(), 8);
  S.ClearMipMaps();
  EXPECT_EQ(S.MipMaps().Count(), 0);
}

TEST(PixelSurfaceLists, HolesAreReusedAndNamesMatchIgnoringCase) {
  TPixelSurfaces List;
  EXPECT_EQ(List.Add("Button"), 0);
  EXPECT_EQ(List.Add("atlas"), 1);
  EXPECT_EQ(List.Add("Cursor"), 2);
  EXPECT_EQ(List.IndexOf("ATLAS"), 1);
  EXPECT_EQ(List.Surface("button"), List[0]);
  EXPECT_EQ(List.IndexOf("missing"), -1);
  List.Remove(1);
  EXPECT_EQ(List.Count(), 3);
  EXPECT_EQ(List[1], nullptr);
  EXPECT_EQ(List.IndexOf("atlas"), -1);
  EXPECT_EQ(List.Insert(std::make_unique<TPixelSurface>("Bar")), 1);
  EXPECT_EQ(List.IndexOf("bAR"), 1);
  EXPECT_EQ(List.Insert(nullptr), -1);
  EXPECT_EQ(List[-1], nullptr);
  EXPECT_EQ(List[3], nullptr);
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.IndexOf("bar"), -1);
}

}  // namespace
}  // namespace nuvek
