#include "render/pixel_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

namespace nuvek {

// =======================================================================================
// Descriptors

namespace {

using K = TPixelFormatKind;
constexpr TPixelChannel None{0, 0};
constexpr TPixelChannel C(int Shift, int Bits) {
  return {static_cast<std::uint8_t>(Shift), static_cast<std::uint8_t>(Bits)};
}

//                                   Red       Green      Blue       Alpha      Extra      Kind       Bits
constexpr std::array<TPixelFormatDescriptor, PixelFormatCount> Descriptors = {{
    /* Unknown       */ {None,      None,      None,      None,      None,      K::None,      0},
    /* A8R8G8B8      */ {C(16, 8),  C(8, 8),   C(0, 8),   C(24, 8),  None,      K::Packed,    32},
    /* X8R8G8B8      */ {C(16, 8),  C(8, 8),   C(0, 8),   None,      C(24, 8),  K::Packed,    32},
    /* A4R4G4B4      */ {C(8, 4),   C(4, 4),   C(0, 4),   C(12, 4),  None,      K::Packed,    16},
    /* X4R4G4B4      */ {C(8, 4),   C(4, 4),   C(0, 4),   None,      C(12, 4),  K::Packed,    16},
    /* R5G6B5        */ {C(11, 5),  C(5, 6),   C(0, 5),   None,      None,      K::Packed,    16},
    /* A1R5G5B5      */ {C(10, 5),  C(5, 5),   C(0, 5),   C(15, 1),  None,      K::Packed,    16},
    /* X1R5G5B5      */ {C(10, 5),  C(5, 5),   C(0, 5),   None,      C(15, 1),  K::Packed,    16},
    /* A2R2G2B2      */ {C(4, 2),   C(2, 2),   C(0, 2),   C(6, 2),   None,      K::Packed,    8},
    /* R3G3B2        */ {C(5, 3),   C(2, 3),   C(0, 2),   None,      None,      K::Packed,    8},
    /* A8R3G3B2      */ {C(5, 3),   C(2, 3),   C(0, 2),   C(8, 8),   None,      K::Packed,    16},
    /* A2B10G10R10   */ {C(0, 10),  C(10, 10), C(20, 10), C(30, 2),  None,      K::Packed,    32},
    /* A16B16G16R16  */ {C(0, 16),  C(16, 16), C(32, 16), C(48, 16), None,      K::Packed,    64},
    /* A8L8          */ {None,      None,      None,      C(8, 8),   C(0, 8),   K::Luminance, 16},
    /* A4L4          */ {None,      None,      None,      C(4, 4),   C(0, 4),   K::Luminance, 8},
    /* L16           */ {None,      None,      None,      None,      C(0, 16),  K::Luminance, 16},
    /* L8            */ {None,      None,      None,      None,      C(0, 8),   K::Luminance, 8},
    /* R16F          */ {C(0, 16),  None,      None,      None,      None,      K::Float,     16},
    /* G16R16F       */ {C(0, 16),  C(16, 16), None,      None,      None,      K::Float,     32},
    /* A16B16G16R16F */ {C(0, 16),  C(16, 16), C(32, 16), C(48, 16), None,      K::Float,     64},
    /* R32F          */ {C(0, 32),  None,      None,      None,      None,      K::Float,     32},
    /* G32R32F       */ {C(0, 32),  C(32, 32), None,      None,      None,      K::Float,     64},
    /* A32B32G32R32F */ {C(0, 32),  C(32, 32), C(64, 32), C(96, 32), None,      K::Float,     128},
    /* A8            */ {None,      None,      None,      C(0, 8),   None,      K::Packed,    8},
    /* G16R16        */ {C(0, 16),  C(16, 16), None,      None,      None,      K::Packed,    32},
    /* A2R10G10B10   */ {C(20, 10), C(10, 10), C(0, 10),  C(30, 2),  None,      K::Packed,    32},
    /* X2R10G10B10   */ {C(20, 10), C(10, 10), C(0, 10),  None,      C(30, 2),  K::Packed,    32},
    /* A8B8G8R8      */ {C(0, 8),   C(8, 8),   C(16, 8),  C(24, 8),  None,      K::Packed,    32},
    /* X8B8G8R8      */ {C(0, 8),   C(8, 8),   C(16, 8),  None,      C(24, 8),  K::Packed,    32},
    /* R8G8B8        */ {C(16, 8),  C(8, 8),   C(0, 8),   None,      None,      K::Packed,    24},
    /* B8G8R8A8      */ {C(8, 8),   C(16, 8),  C(24, 8),  C(0, 8),   None,      K::Packed,    32},
    /* B8G8R8X8      */ {C(8, 8),   C(16, 8),  C(24, 8),  None,      C(0, 8),   K::Packed,    32},
    /* I8            */ {None,      None,      None,      None,      None,      K::Indexed,   8},
}};

}  // namespace

const TPixelFormatDescriptor& PixelFormatDescriptor(TPixelFormat Format) {
  const auto Index = static_cast<std::size_t>(Format);
  return Descriptors[Index < Descriptors.size() ? Index : 0];
}

int PixelFormatBits(TPixelFormat Format) { return PixelFormatDescriptor(Format).Bits; }
int PixelFormatBytes(TPixelFormat Format) { return PixelFormatBits(Format) / 8; }

// =======================================================================================
// Single pixels

namespace {

using F = TPixelFormat;

std::uint64_t ReadPixel(const void* Pixel, int Bytes) {
  std::uint8_t Raw[8] = {};
  std::memcpy(Raw, Pixel, static_cast<std::size_t>(std::min(Bytes, 8)));
  std::uint64_t Value = 0;
  for (int I = 7; I >= 0; --I) Value = (Value << 8) | Raw[I];
  return Value;
}

void WritePixel(void* Pixel, std::uint64_t Value, int Bytes) {
  std::uint8_t Raw[8];
  for (int I = 0; I < 8; ++I) Raw[I] = static_cast<std::uint8_t>(Value >> (8 * I));
  std::memcpy(Pixel, Raw, static_cast<std::size_t>(std::min(Bytes, 8)));
}

constexpr std::uint32_t ByteSwap32(std::uint32_t V) {
  return (V >> 24) | ((V >> 8) & 0xFF00u) | ((V << 8) & 0xFF0000u) | (V << 24);
}

std::uint32_t DecodeChannel(std::uint64_t Pixel, TPixelChannel Ch) {
  if (!Ch.Present()) return 255;
  const std::uint64_t Max = (std::uint64_t(1) << Ch.Bits) - 1;
  return static_cast<std::uint32_t>(((Pixel >> Ch.Shift) & Max) * 255 / Max);
}

// Channels wider than 8 bits (10 and 16 bits) are scaled up rather than left short.
std::uint64_t EncodeChannel(std::uint32_t Value, TPixelChannel Ch) {
  if (!Ch.Present()) return 0;
  std::uint64_t V;
  if (Ch.Bits <= 8)
    V = Value >> (8 - Ch.Bits);
  else
    V = std::uint64_t(Value) * ((std::uint64_t(1) << Ch.Bits) - 1) / 255;
  return V << Ch.Shift;
}

}  // namespace

TIntColor PixelToColor(const void* Pixel, TPixelFormat Format) {
  const TPixelFormatDescriptor& D = PixelFormatDescriptor(Format);
  if (D.Bits < 8 || D.Kind == K::Float) return 0;
  const std::uint64_t V = ReadPixel(Pixel, D.Bits / 8);
  const auto V32 = static_cast<std::uint32_t>(V);
  switch (Format) {
    case F::A8R8G8B8: return V32;
    case F::X8R8G8B8:
    case F::R8G8B8: return V32 | 0xFF000000u;
    case F::A8B8G8R8: return SwapRedBlue(V32);
    case F::X8B8G8R8: return SwapRedBlue(V32) | 0xFF000000u;
    case F::B8G8R8A8: return ByteSwap32(V32);
    case F::B8G8R8X8: return ByteSwap32(V32) | 0xFF000000u;
    case F::A8L8: return ((V32 & 0xFF00u) << 16) | ((V32 & 0xFFu) * 0x010101u);
    case F::A4L4: return (((V32 >> 4) & 0xFu) * 255 / 15) << 24 | ((V32 & 0xFu) * 255 / 15) * 0x010101u;
    case F::L16: return 0xFF000000u | ((V32 >> 8) & 0xFFu) * 0x010101u;
    case F::L8:
    case F::I8: return 0xFF000000u | (V32 & 0xFFu) * 0x010101u;
    case F::A8: return (V32 << 24) | 0xFFFFFFu;
    case F::A16B16G16R16:
      return MakeColor(static_cast<std::uint32_t>(V >> 8) & 0xFF, static_cast<std::uint32_t>(V >> 24) & 0xFF,
                       static_cast<std::uint32_t>(V >> 40) & 0xFF, static_cast<std::uint32_t>(V >> 56) & 0xFF);
    default:
      return MakeColor(DecodeChannel(V, D.Red), DecodeChannel(V, D.Green), DecodeChannel(V, D.Blue),
                       DecodeChannel(V, D.Alpha));
  }
}

void ColorToPixel(TIntColor Color, void* Pixel, TPixelFormat Format) {
  const TPixelFormatDescriptor& D = PixelFormatDescriptor(Format);
  if (D.Bits < 8) return;
  const int Bytes = D.Bits / 8;
  std::uint64_t V = 0;
  switch (Format) {
    case F::A8R8G8B8:
    case F::X8R8G8B8:
    case F::R8G8B8: V = Color; break;
    case F::A8B8G8R8: V = SwapRedBlue(Color); break;
    case F::X8B8G8R8: V = SwapRedBlue(Color) & 0x00FFFFFFu; break;
    case F::B8G8R8A8: V = ByteSwap32(Color); break;
    case F::B8G8R8X8: V = ByteSwap32(Color) & 0xFFFFFF00u; break;
    case F::A8L8: V = ColorToGray(Color) | (ColorAlpha(Color) << 8); break;
    case F::A4L4: V = (ColorToGray(Color) >> 4) | ((ColorAlpha(Color) >> 4) << 4); break;
    case F::L16: V = ColorToGray16(Color); break;
    case F::L8:
    case F::I8: V = ColorToGray(Color); break;
    case F::A8: V = ColorAlpha(Color); break;
    case F::A16B16G16R16:
      V = std::uint64_t(ColorRed(Color) * 257) | std::uint64_t(ColorGreen(Color) * 257) << 16 |
          std::uint64_t(ColorBlue(Color) * 257) << 32 | std::uint64_t(ColorAlpha(Color) * 257) << 48;
      break;
    default:
      // Floating-point formats are never encoded into; they get zero bytes.
      if (D.Kind == K::Float) {
        std::memset(Pixel, 0, static_cast<std::size_t>(Bytes));
        return;
      }
      V = EncodeChannel(ColorRed(Color), D.Red) | EncodeChannel(ColorGreen(Color), D.Green) |
          EncodeChannel(ColorBlue(Color), D.Blue) | EncodeChannel(ColorAlpha(Color), D.Alpha);
      break;
  }
  WritePixel(Pixel, V, Bytes);
}

// =======================================================================================
// Runs. 32-bit runs go four pixels at a time through 128-bit vectors (SSE2 on x86-64, the
// baseline), with the same expression as the scalar tail.

namespace {

using TVec4u = std::uint32_t __attribute__((vector_size(16)));

template <typename Op>
void TransformRun32(const void* Source, void* Dest, std::size_t Count, Op Fn) {
  auto* S = static_cast<const std::uint8_t*>(Source);
  auto* D = static_cast<std::uint8_t*>(Dest);
  std::size_t I = 0;
  for (; I + 8 <= Count; I += 8) {
    TVec4u A, B;
    std::memcpy(&A, S + I * 4, 16);
    std::memcpy(&B, S + I * 4 + 16, 16);
    A = Fn(A);
    B = Fn(B);
    std::memcpy(D + I * 4, &A, 16);
    std::memcpy(D + I * 4 + 16, &B, 16);
  }
  for (; I < Count; ++I) Store32(D + I * 4, Fn(Load32(S + I * 4)));
}

constexpr auto SwapOp = [](auto C) { return (C & 0xFF00FF00u) | ((C >> 16) & 0xFFu) | ((C & 0xFFu) << 16); };
constexpr auto OpaqueOp = [](auto C) { return C | 0xFF000000u; };
constexpr auto ClearTopOp = [](auto C) { return C & 0x00FFFFFFu; };

// Exact channel * alpha / 255 (truncated) for all 8-bit inputs: (x + 1 + (x >> 8)) >> 8.
constexpr auto PremultiplyOp = [](auto C) {
  auto A = C >> 24;
  auto RB = (C & 0x00FF00FFu) * A;
  RB = ((RB + 0x00010001u + ((RB >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  auto G = ((C >> 8) & 0xFFu) * A;
  G = (G + 1u + (G >> 8)) >> 8;
  return (C & 0xFF000000u) | RB | (G << 8);
};

}  // namespace

void PixelsToColors(const void* Source, void* Dest, TPixelFormat SourceFormat, std::size_t Count) {
  const int Bytes = PixelFormatBytes(SourceFormat);
  if (Bytes < 1) return;
  auto* S = static_cast<const std::uint8_t*>(Source);
  auto* D = static_cast<std::uint8_t*>(Dest);
  switch (SourceFormat) {
    case F::A8R8G8B8: std::memmove(Dest, Source, Count * 4); return;
    case F::A8B8G8R8: TransformRun32(Source, Dest, Count, SwapOp); return;
    case F::X8R8G8B8: TransformRun32(Source, Dest, Count, OpaqueOp); return;
    case F::X8B8G8R8: TransformRun32(Source, Dest, Count, [](auto C) { return OpaqueOp(SwapOp(C)); }); return;
    case F::R5G6B5:
      for (std::size_t I = 0; I < Count; ++I) {
        const std::uint32_t V = std::uint32_t(S[I * 2]) | std::uint32_t(S[I * 2 + 1]) << 8;
        Store32(D + I * 4, MakeColor((V >> 11) * 255 / 31, ((V >> 5) & 63) * 255 / 63, (V & 31) * 255 / 31));
      }
      return;
    case F::L8:
    case F::I8:
      for (std::size_t I = 0; I < Count; ++I) Store32(D + I * 4, 0xFF000000u | S[I] * 0x010101u);
      return;
    default:
      for (std::size_t I = 0; I < Count; ++I) Store32(D + I * 4, PixelToColor(S + I * Bytes, SourceFormat));
      return;
  }
}

void ColorsToPixels(const void* Source, void* Dest, TPixelFormat DestFormat, std::size_t Count) {
  const int Bytes = PixelFormatBytes(DestFormat);
  if (Bytes < 1) return;
  auto* S = static_cast<const std::uint8_t*>(Source);
  auto* D = static_cast<std::uint8_t*>(Dest);
  switch (DestFormat) {
    case F::A8R8G8B8: std::memmove(Dest, Source, Count * 4); return;
    case F::A8B8G8R8: TransformRun32(Source, Dest, Count, SwapOp); return;
    case F::X8R8G8B8: TransformRun32(Source, Dest, Count, ClearTopOp); return;
    case F::X8B8G8R8: TransformRun32(Source, Dest, Count, [](auto C) { return ClearTopOp(SwapOp(C)); }); return;
    case F::R5G6B5:
      for (std::size_t I = 0; I < Count; ++I) {
        const std::uint32_t C = Load32(S + I * 4);
        const std::uint32_t V = ((C >> 8) & 0xF800u) | ((C >> 5) & 0x07E0u) | ((C >> 3) & 0x001Fu);
        D[I * 2] = static_cast<std::uint8_t>(V);
        D[I * 2 + 1] = static_cast<std::uint8_t>(V >> 8);
      }
      return;
    case F::L8:
    case F::I8:
      for (std::size_t I = 0; I < Count; ++I) D[I] = static_cast<std::uint8_t>(ColorToGray(Load32(S + I * 4)));
      return;
    default:
      for (std::size_t I = 0; I < Count; ++I) ColorToPixel(Load32(S + I * 4), D + I * Bytes, DestFormat);
      return;
  }
}

void PremultiplyColors(void* Colors, std::size_t Count) { TransformRun32(Colors, Colors, Count, PremultiplyOp); }

void UnpremultiplyColors(void* Colors, std::size_t Count) {
  auto* P = static_cast<std::uint8_t*>(Colors);
  for (std::size_t I = 0; I < Count; ++I) Store32(P + I * 4, UnpremultiplyColor(Load32(P + I * 4)));
}

// =======================================================================================
// Matching

bool CanCopyPixelFormat(TPixelFormat SourceFormat, TPixelFormat DestFormat) {
  if (SourceFormat == DestFormat) return true;
  const std::pair<F, F> Pairs[] = {{F::A8R8G8B8, F::X8R8G8B8}, {F::A8B8G8R8, F::X8B8G8R8},
                                   {F::A4R4G4B4, F::X4R4G4B4}, {F::A1R5G5B5, F::X1R5G5B5},
                                   {F::L8, F::I8},             {F::I8, F::L8}};
  return std::find(std::begin(Pairs), std::end(Pairs), std::pair(SourceFormat, DestFormat)) != std::end(Pairs);
}

namespace {

TPixelChannel Luminance(const TPixelFormatDescriptor& D) {
  return D.Kind == K::Luminance ? D.Extra : None;
}

// The channels a match compares: red, green, blue and alpha, or luminance and alpha.
std::array<TPixelChannel, 4> MatchChannels(const TPixelFormatDescriptor& D, bool LuminanceKind) {
  if (LuminanceKind) return {Luminance(D), D.Alpha, None, None};
  return {D.Red, D.Green, D.Blue, D.Alpha};
}

int UnusedBits(const TPixelFormatDescriptor& D) {
  return D.Bits - D.Red.Bits - D.Green.Bits - D.Blue.Bits - D.Alpha.Bits;
}

using TMatchScore = std::tuple<int, int, int, int, int, int>;

TMatchScore MatchScore(TPixelFormat Candidate, TPixelFormat Wanted) {
  const TPixelFormatDescriptor& C = PixelFormatDescriptor(Candidate);
  const TPixelFormatDescriptor& W = PixelFormatDescriptor(Wanted);
  const bool LuminanceKind = W.Kind == K::Luminance;
  const auto CC = MatchChannels(C, LuminanceKind), WC = MatchChannels(W, LuminanceKind);
  int Lost = 0, Mismatch = 0, Waste = 0, Layout = 0;
  for (std::size_t I = 0; I < 4; ++I) {
    const int BC = CC[I].Bits, BW = WC[I].Bits;
    if (BC && BW) {
      const int Diff = BW - BC;
      if (BC < BW) Lost += Diff * Diff;
      Mismatch += Diff * Diff;
      const int ShiftDiff = int(WC[I].Shift) - int(CC[I].Shift);
      Layout += ShiftDiff * ShiftDiff;
    } else if (BC) {
      Waste += BC;
    }
  }
  if (W.Kind == K::Packed) Waste += std::max(0, UnusedBits(C) - UnusedBits(W));
  const int Channels = C.Red.Present() + C.Green.Present() + C.Blue.Present() + C.Alpha.Present() +
                       Luminance(C).Present();
  return {Lost, Mismatch, Waste, Layout, Channels, std::abs(int(C.Bits) - int(W.Bits))};
}

}  // namespace

bool PixelFormatCovers(TPixelFormat Candidate, TPixelFormat Wanted) {
  const TPixelFormatDescriptor& C = PixelFormatDescriptor(Candidate);
  const TPixelFormatDescriptor& W = PixelFormatDescriptor(Wanted);
  if (C.Kind != W.Kind || C.Kind == K::None) return false;
  auto Has = [](TPixelChannel Ch, TPixelChannel Need) { return Ch.Present() || !Need.Present(); };
  return Has(C.Red, W.Red) && Has(C.Green, W.Green) && Has(C.Blue, W.Blue) && Has(C.Alpha, W.Alpha) &&
         Has(Luminance(C), Luminance(W));
}

void TPixelFormatList::Grow(std::size_t Needed) {
  if (Needed <= FData.capacity()) return;
  std::size_t Capacity = FData.capacity() + FData.capacity() / 10 + 5;
  if (Capacity < Needed) Capacity = Needed + Needed / 10 + 5;
  FData.reserve(Capacity);
}

int TPixelFormatList::Insert(TPixelFormat Format) {
  Grow(FData.size() + 1);
  FData.push_back(Format);
  return Count() - 1;
}

void TPixelFormatList::InsertAll() {
  FData.clear();
  for (int I = 1; I < PixelFormatCount; ++I) Insert(static_cast<TPixelFormat>(I));
}

int TPixelFormatList::IndexOf(TPixelFormat Format) const {
  const auto It = std::find(FData.begin(), FData.end(), Format);
  return It == FData.end() ? -1 : static_cast<int>(It - FData.begin());
}

int TPixelFormatList::Include(TPixelFormat Format) {
  const int Index = IndexOf(Format);
  return Index >= 0 ? Index : Insert(Format);
}

void TPixelFormatList::Remove(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FData.erase(FData.begin() + Index);
}

TPixelFormat TPixelFormatList::Item(int Index) const {
  return Index >= 0 && Index < Count() ? FData[static_cast<std::size_t>(Index)] : TPixelFormat::Unknown;
}

void TPixelFormatList::SetItem(int Index, TPixelFormat Format) {
  if (Index >= 0 && Index < Count()) FData[static_cast<std::size_t>(Index)] = Format;
}

// Ascending on the first differing measure: precision lost, bit mismatch, wasted bits,
// layout mismatch, channel count, difference in bits per pixel.
void TPixelFormatList::SortBestMatch(TPixelFormat Format) {
  FSortSampleFormat = Format;
  std::stable_sort(FData.begin(), FData.end(), [Format](TPixelFormat A, TPixelFormat B) {
    return MatchScore(A, Format) < MatchScore(B, Format);
  });
}

namespace {

TPixelFormat FindCovering(TPixelFormat Format, const TPixelFormatList& List) {
  TPixelFormatList Candidates;
  for (TPixelFormat Entry : List)
    if (PixelFormatCovers(Entry, Format)) Candidates.Insert(Entry);
  if (Candidates.Count() == 0) return TPixelFormat::Unknown;
  Candidates.SortBestMatch(Format);
  return Candidates[0];
}

}  // namespace

TPixelFormat FindClosestPixelFormat(TPixelFormat Format, const TPixelFormatList& List) {
  const TPixelFormat Result = FindCovering(Format, List);
  if (Result != TPixelFormat::Unknown) return Result;
  switch (Format) {
    case F::A8L8: return FindCovering(F::A8R8G8B8, List);
    case F::A4L4: return FindCovering(F::A4R4G4B4, List);
    case F::L16: return FindCovering(F::A16B16G16R16, List);
    case F::L8: return FindCovering(F::R8G8B8, List);
    default: return TPixelFormat::Unknown;
  }
}

}  // namespace nuvek
