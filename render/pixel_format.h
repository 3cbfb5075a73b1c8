#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/color.h"

namespace nuvek {

// Pixel formats the renderer knows. Shifts in the descriptors count from the least
// significant bit of the pixel read as a little-endian integer.
enum class TPixelFormat : std::uint8_t {
  Unknown,
  A8R8G8B8,  // exactly the TIntColor layout: the renderer's working format
  X8R8G8B8,
  A4R4G4B4,
  X4R4G4B4,
  R5G6B5,
  A1R5G5B5,
  X1R5G5B5,
  A2R2G2B2,
  R3G3B2,
  A8R3G3B2,
  A2B10G10R10,
  A16B16G16R16,
  A8L8,
  A4L4,
  L16,
  L8,
  R16F,
  G16R16F,
  A16B16G16R16F,
  R32F,
  G32R32F,
  A32B32G32R32F,
  A8,
  G16R16,
  A2R10G10B10,
  X2R10G10B10,
  A8B8G8R8,
  X8B8G8R8,
  R8G8B8,
  B8G8R8A8,
  B8G8R8X8,
  I8,
};

inline constexpr int PixelFormatCount = 33;

enum class TPixelFormatKind : std::uint8_t { None, Packed, Float, Luminance, Indexed };

struct TPixelChannel {
  std::uint8_t Shift = 0;
  std::uint8_t Bits = 0;  // 0: the channel is absent
  constexpr bool Present() const { return Bits != 0; }
};

struct TPixelFormatDescriptor {
  TPixelChannel Red, Green, Blue, Alpha;
  TPixelChannel Extra;  // unused X bits of padded formats, or the luminance bits
  TPixelFormatKind Kind = TPixelFormatKind::None;
  std::uint8_t Bits = 0;
};

// Descriptor of a format; values outside the enumeration get the Unknown descriptor.
const TPixelFormatDescriptor& PixelFormatDescriptor(TPixelFormat Format);
// Bits per pixel (0 for Unknown and values above 32) and whole bytes per pixel.
int PixelFormatBits(TPixelFormat Format);
int PixelFormatBytes(TPixelFormat Format);

// A 32-bit pixel at any alignment, in native byte order.
inline std::uint32_t Load32(const void* P) {
  std::uint32_t V;
  std::memcpy(&V, P, 4);
  return V;
}
inline void Store32(void* P, std::uint32_t V) { std::memcpy(P, &V, 4); }

// Decodes one pixel at Pixel (PixelFormatBytes bytes, any alignment). Formats below 8 bits
// per pixel and floating-point formats decode to 0.
TIntColor PixelToColor(const void* Pixel, TPixelFormat Format);
// Encodes Color into PixelFormatBytes bytes at Pixel; nothing for formats below 8 bits.
void ColorToPixel(TIntColor Color, void* Pixel, TPixelFormat Format);

// Run conversions to and from A8R8G8B8; no alignment needed. Same results as pixel by
// pixel, except that a run converted to X8R8G8B8 gets a zero top byte.
void PixelsToColors(const void* Source, void* Dest, TPixelFormat SourceFormat, std::size_t Count);
void ColorsToPixels(const void* Source, void* Dest, TPixelFormat DestFormat, std::size_t Count);

// In-place alpha (un)premultiplication of a run of colours with alpha in the top byte
// (A8R8G8B8 or A8B8G8R8: the channel order does not matter).
void PremultiplyColors(void* Colors, std::size_t Count);
void UnpremultiplyColors(void* Colors, std::size_t Count);

// True when pixels of SourceFormat can be copied into DestFormat as bytes.
bool CanCopyPixelFormat(TPixelFormat SourceFormat, TPixelFormat DestFormat);
// True when both formats are of the same kind and Candidate has every channel Wanted has.
bool PixelFormatCovers(TPixelFormat Candidate, TPixelFormat Wanted);

// Growable list of formats, e.g. those a device supports for one purpose.
class TPixelFormatList {
 public:
  int Insert(TPixelFormat Format);  // appends; returns the index
  void InsertAll();                 // clears, then every known format
  int IndexOf(TPixelFormat Format) const;
  int Include(TPixelFormat Format);  // index of the existing entry, else Insert
  void Remove(int Index);            // out of range: nothing
  void Clear() { FData.clear(); }
  int Count() const { return static_cast<int>(FData.size()); }
  // Out of range reads give Unknown and writes are ignored.
  TPixelFormat Item(int Index) const;
  void SetItem(int Index, TPixelFormat Format);
  TPixelFormat operator[](int Index) const { return Item(Index); }

  // Orders the entries best match first for Format (six measures; see the .cpp).
  void SortBestMatch(TPixelFormat Format);
  TPixelFormat SortSampleFormat() const { return FSortSampleFormat; }

  std::vector<TPixelFormat>::const_iterator begin() const { return FData.begin(); }
  std::vector<TPixelFormat>::const_iterator end() const { return FData.end(); }

 private:
  void Grow(std::size_t Needed);

  std::vector<TPixelFormat> FData;
  TPixelFormat FSortSampleFormat = TPixelFormat::Unknown;
};

// The entry of List closest to Format among those that cover it, else Unknown. A
// luminance format with no luminance candidate falls back to a colour format once.
TPixelFormat FindClosestPixelFormat(TPixelFormat Format, const TPixelFormatList& List);

}  // namespace nuvek
