#include "render/d3d/fm_bridge.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QScreen>

#include <bit>
#include <cmath>
#include <cstring>

#include "render/d3d/dx11_provider.h"
#include "render/d3d/dx9_provider.h"
#include "render/pixel_surface.h"

namespace nuvek {

namespace {

// Reads what is left of Stream.
bool ReadAll(std::istream& Stream, QByteArray& Data) {
  char Chunk[65536];
  while (Stream) {
    Stream.read(Chunk, sizeof(Chunk));
    const std::streamsize Got = Stream.gcount();
    if (Got > 0) Data.append(Chunk, static_cast<qsizetype>(Got));
  }
  return !Stream.bad();
}

// Qt's format name for an extension with or without its dot.
QByteArray FormatName(const std::string& Extension) {
  QByteArray Name = QByteArray::fromStdString(Extension).toLower();
  if (Name.startsWith('.')) Name.remove(0, 1);
  return Name;
}

float AskQtForScreenScale() {
  if (!QGuiApplication::instance()) return 1.0f;
  const QScreen* Screen = QGuiApplication::primaryScreen();
  return Screen ? static_cast<float>(Screen->devicePixelRatio()) : 1.0f;
}

}  // namespace

TFMBridge::TFMBridge(TRendererBackend ABackend)
    : TCustomImageFormatHandler(FOwnedManager.get()), FBackend(ABackend), FScreenQuery(AskQtForScreenScale) {
  // Qt applies the limit before it allocates a decoded picture; keep the stricter one.
  const int Current = QImageReader::allocationLimit();
  if (Current <= 0 || Current > AllocationLimitMB) QImageReader::setAllocationLimit(AllocationLimitMB);
  Register();
}

// The handler base unregisters first, then the manager goes (base order).
TFMBridge::~TFMBridge() = default;

std::unique_ptr<TGraphicsDeviceProvider> TFMBridge::CreateProvider() const {
  switch (FBackend) {
    case TRendererBackend::D3D11: return std::make_unique<TFireDX11Provider>(FOwnedManager.get());
    case TRendererBackend::D3D9: return std::make_unique<TFireDX9Provider>(FOwnedManager.get());
  }
  return nullptr;
}

float TFMBridge::ScreenScale() {
  if (std::fabs(FScreenScale) < 0.00001f) {
    FScreenScale = FScreenQuery ? FScreenQuery() : 1.0f;
    if (std::fabs(FScreenScale) < 0.00001f) FScreenScale = 1.0f;  // a screen that answers 0 would be asked forever
  }
  return FScreenScale;
}

void TFMBridge::SetScreenQuery(TScreenQuery Query) {
  FScreenQuery = std::move(Query);
  FScreenScale = 0;
}

std::string TFMBridge::CodecListText(const QList<QByteArray>& Formats) {
  std::string Text;
  for (const QByteArray& Format : Formats) {
    if (Format.isEmpty()) continue;
    if (!Text.empty()) Text += ';';
    Text += "*.";
    Text += Format.toLower().toStdString();
  }
  return Text;
}

std::vector<std::string> TFMBridge::SplitCodecList(const std::string& Text) {
  std::vector<std::string> Result;
  std::size_t Start = 0;
  while (Start <= Text.size()) {
    std::size_t End = Text.find(';', Start);
    if (End == std::string::npos) End = Text.size();
    std::string Piece = Text.substr(Start, End - Start);
    if (!Piece.empty() && Piece.front() == '*') Piece.erase(0, 1);
    if (!Piece.empty()) {
      if (Piece.front() != '.') Piece.insert(Piece.begin(), '.');
      Result.push_back(std::move(Piece));
    }
    Start = End + 1;
  }
  return Result;
}

void TFMBridge::RegisterExtensions() {
  for (const std::string& Extension : SplitCodecList(CodecListText(QImageReader::supportedImageFormats())))
    RegisterExtension(Extension);
}

TPixelFormat TFMBridge::PixelFormatOf(QImage::Format Format) {
  switch (Format) {
    // Whole 32-bit (or 16-bit) pixels in native order: the same on every byte order.
    case QImage::Format_ARGB32: return TPixelFormat::A8R8G8B8;
    case QImage::Format_RGB32: return TPixelFormat::X8R8G8B8;
    case QImage::Format_RGB16: return TPixelFormat::R5G6B5;
    case QImage::Format_RGB555: return TPixelFormat::X1R5G5B5;
    case QImage::Format_RGB444: return TPixelFormat::X4R4G4B4;
    case QImage::Format_ARGB4444_Premultiplied: return TPixelFormat::A4R4G4B4;
    case QImage::Format_RGB30: return TPixelFormat::X2R10G10B10;
    case QImage::Format_A2RGB30_Premultiplied: return TPixelFormat::A2R10G10B10;
    case QImage::Format_A2BGR30_Premultiplied: return TPixelFormat::A2B10G10R10;
    case QImage::Format_Grayscale8: return TPixelFormat::L8;
    case QImage::Format_Grayscale16: return TPixelFormat::L16;
    case QImage::Format_Alpha8: return TPixelFormat::A8;
    default: break;
  }
  // Byte-ordered formats match the renderer's shifts only on little-endian machines.
  if constexpr (std::endian::native == std::endian::little) {
    switch (Format) {
      case QImage::Format_RGBA8888: return TPixelFormat::A8B8G8R8;
      case QImage::Format_RGBX8888: return TPixelFormat::X8B8G8R8;
      case QImage::Format_BGR888: return TPixelFormat::R8G8B8;
      case QImage::Format_RGBA64:
      case QImage::Format_RGBX64: return TPixelFormat::A16B16G16R16;
      case QImage::Format_RGBA16FPx4:
      case QImage::Format_RGBX16FPx4: return TPixelFormat::A16B16G16R16F;
      case QImage::Format_RGBA32FPx4:
      case QImage::Format_RGBX32FPx4: return TPixelFormat::A32B32G32R32F;
      default: break;
    }
  }
  return TPixelFormat::Unknown;
}

bool TFMBridge::LoadFromStream(void*, const std::string& Extension, std::istream* Stream, TPixelSurface* DestSurface,
                               TAlphaFormatRequest) {
  if (!Stream || !DestSurface) return false;
  QByteArray Data;
  if (!ReadAll(*Stream, Data) || Data.isEmpty()) return false;

  QBuffer Buffer(&Data);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer, FormatName(Extension));
  Reader.setAutoDetectImageFormat(true);
  const QSize Size = Reader.size();
  if (Size.isValid()) {
    if (Size.width() > MaxImageSide || Size.height() > MaxImageSide) return false;
    const std::int64_t Decoded = std::int64_t(Size.width()) * Size.height() * 4;
    if (Decoded > ExpansionAllowance + MaxExpansion * Data.size()) return false;
  }

  QImage Image;
  if (!Reader.read(&Image) || Image.isNull()) return false;
  if (Image.width() > MaxImageSide || Image.height() > MaxImageSide) return false;

  TPixelFormat Format = PixelFormatOf(Image.format());
  if (Format == TPixelFormat::Unknown) {
    // Palettes and layouts without a row: hand over straight-alpha 32-bit colours.
    Image.convertTo(QImage::Format_ARGB32);
    Format = TPixelFormat::A8R8G8B8;
    if (Image.isNull()) return false;
  }
  if (!DestSurface->SetSize(Image.width(), Image.height(), Format) || DestSurface->PixelFormat() != Format)
    return false;
  const std::size_t RowBytes = std::size_t(Image.width()) * DestSurface->BytesPerPixel();
  if (RowBytes > std::size_t(Image.bytesPerLine())) return false;
  for (int Y = 0; Y < Image.height(); ++Y) std::memcpy(DestSurface->GetScanline(Y), Image.constScanLine(Y), RowBytes);
  DestSurface->SetPremultipliedAlpha(Image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied);
  return true;
}

bool TFMBridge::SaveToStream(void*, const std::string& Extension, std::ostream* Stream, TPixelSurface* SourceSurface,
                             const void*) {
  if (!Stream || !SourceSurface || SourceSurface->IsEmpty()) return false;
  TPixelSurface Converted;
  TPixelSurface* Source = SourceSurface;
  if (Source->PixelFormat() != TPixelFormat::A8R8G8B8) {
    if (!Converted.CopyFrom(SourceSurface) || !Converted.ConvertPixelFormat(TPixelFormat::A8R8G8B8)) return false;
    Source = &Converted;
  }
  QImage Image(Source->Width(), Source->Height(), QImage::Format_ARGB32);
  if (Image.isNull()) return false;
  const std::size_t RowBytes = std::size_t(Source->Width()) * 4;
  for (int Y = 0; Y < Source->Height(); ++Y) std::memcpy(Image.scanLine(Y), Source->GetScanline(Y), RowBytes);

  QByteArray Data;
  QBuffer Buffer(&Data);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, FormatName(Extension));
  if (!Writer.write(Image)) return false;
  Stream->write(Data.constData(), static_cast<std::streamsize>(Data.size()));
  return bool(*Stream);
}

}  // namespace nuvek
