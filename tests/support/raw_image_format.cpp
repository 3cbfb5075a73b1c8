#include "tests/support/raw_image_format.h"

#include <cstring>
#include <fstream>

#include "render/pixel_surface.h"

namespace nuvek {

namespace {

constexpr char Magic[5] = {'N', 'V', 'R', 'A', 'W'};
constexpr std::uint32_t MaxSide = 1 << 14;

void PutU32(std::ostream& Out, std::uint32_t V) {
  const unsigned char B[4] = {static_cast<unsigned char>(V), static_cast<unsigned char>(V >> 8),
                              static_cast<unsigned char>(V >> 16), static_cast<unsigned char>(V >> 24)};
  Out.write(reinterpret_cast<const char*>(B), 4);
}

bool GetU32(std::istream& In, std::uint32_t& V) {
  unsigned char B[4];
  if (!In.read(reinterpret_cast<char*>(B), 4)) return false;
  V = B[0] | (B[1] << 8) | (B[2] << 16) | (std::uint32_t(B[3]) << 24);
  return true;
}

}  // namespace

TRawImageFormatHandler::TRawImageFormatHandler(TImageFormatManager* AManager, std::vector<std::string> AExtensions)
    : TCustomImageFormatHandler(AManager), FExtensions(std::move(AExtensions)) {
  Register();
}

void TRawImageFormatHandler::RegisterExtensions() {
  for (const std::string& Extension : FExtensions) RegisterExtension(Extension);
}

bool TRawImageFormatHandler::LoadFromStream(void*, const std::string&, std::istream* Stream,
                                            TPixelSurface* DestSurface, TAlphaFormatRequest) {
  ++LoadCount;
  char Header[5];
  std::uint32_t W = 0, H = 0;
  if (!Stream->read(Header, 5) || std::memcmp(Header, Magic, 5) != 0) return false;
  if (!GetU32(*Stream, W) || !GetU32(*Stream, H) || W == 0 || H == 0 || W > MaxSide || H > MaxSide) return false;
  if (!DestSurface->SetSize(int(W), int(H), TPixelFormat::A8R8G8B8)) return false;
  for (std::uint32_t Y = 0; Y < H; ++Y)
    if (!Stream->read(reinterpret_cast<char*>(DestSurface->GetScanline(int(Y))), std::streamsize(W) * 4)) return false;
  return true;
}

bool TRawImageFormatHandler::SaveToStream(void*, const std::string&, std::ostream* Stream,
                                          TPixelSurface* SourceSurface, const void*) {
  if (SourceSurface->PixelFormat() != TPixelFormat::A8R8G8B8 || SourceSurface->IsEmpty()) return false;
  Stream->write(Magic, 5);
  PutU32(*Stream, std::uint32_t(SourceSurface->Width()));
  PutU32(*Stream, std::uint32_t(SourceSurface->Height()));
  for (int Y = 0; Y < SourceSurface->Height(); ++Y)
    Stream->write(reinterpret_cast<const char*>(SourceSurface->GetScanline(Y)), std::streamsize(SourceSurface->Width()) * 4);
  return bool(*Stream);
}

bool WriteRawImage(const std::string& FileName, int Width, int Height, TIntColor Color,
                   const std::vector<TIntColor>& Pixels) {
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  if (!Out) return false;
  Out.write(Magic, 5);
  PutU32(Out, std::uint32_t(Width));
  PutU32(Out, std::uint32_t(Height));
  for (int I = 0; I < Width * Height; ++I) {
    const TIntColor C = I < int(Pixels.size()) ? Pixels[I] : Color;
    PutU32(Out, C);
  }
  return bool(Out);
}

}  // namespace nuvek
