#include "render/d3d/fm_bridge.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <sstream>

#include "render/atlas_image.h"
#include "render/d3d/dx11_provider.h"
#include "render/d3d/dx9_provider.h"
#include "render/pixel_surface.h"
#include "tests/support/recording_backend.h"

namespace nuvek {
namespace {

std::string Encode(const QImage& Image, const char* Format) {
  QByteArray Data;
  QBuffer Buffer(&Data);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, Format);
  return Data.toStdString();
}

// A 3 x 2 picture with straight alpha.
QImage AlphaPicture() {
  QImage Image(3, 2, QImage::Format_ARGB32);
  Image.setPixel(0, 0, 0x80FF0000u);
  Image.setPixel(1, 0, 0xFF00FF00u);
  Image.setPixel(2, 0, 0x000000FFu);
  Image.setPixel(0, 1, 0x40102030u);
  Image.setPixel(1, 1, 0xFFFFFFFFu);
  Image.setPixel(2, 1, 0xC0804020u);
  return Image;
}

std::uint32_t Crc32(const std::string& Bytes) {
  std::uint32_t Crc = 0xFFFFFFFFu;
  for (unsigned char B : Bytes) {
    Crc ^= B;
    for (int K = 0; K < 8; ++K) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
  }
  return ~Crc;
}

std::string BigEndian(std::uint32_t V) {
  return {char(V >> 24), char(V >> 16), char(V >> 8), char(V)};
}

// A PNG signature and header chunk claiming Width x Height, with a valid checksum.
std::string PngHeader(std::uint32_t Width, std::uint32_t Height) {
  const std::string Body = "IHDR" + BigEndian(Width) + BigEndian(Height) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + Body + BigEndian(Crc32(Body));
}

// Qt reports decoder trouble as warnings; the tests that provoke it keep them quiet.
class TQuietQt {
 public:
  TQuietQt() : FPrevious(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {}
  ~TQuietQt() { qInstallMessageHandler(FPrevious); }

 private:
  QtMessageHandler FPrevious;
};

class FMBridgeTest : public ::testing::Test {
 protected:
  TFMBridge Codec;
  TImageFormatManager& Manager = *Codec.GetManager();

  bool Decode(const std::string& Bytes, TPixelSurface& Surface, const std::string& Extension = ".png") {
    std::istringstream In(Bytes);
    return Manager.LoadFromStream(Extension, &In, &Surface);
  }
};

TEST_F(FMBridgeTest, RegistersEveryReadableExtensionWithADot) {
  EXPECT_EQ(Manager.FindHandler(".png"), &Codec);
  EXPECT_EQ(Manager.FindHandler(".PNG"), &Codec);
  EXPECT_EQ(Manager.FindHandler(".bmp"), &Codec);
  EXPECT_EQ(Manager.FindHandler("png"), nullptr);
  EXPECT_EQ(TFMBridge::CodecListText({"bmp", "png", "", "JPG"}), "*.bmp;*.png;*.jpg");
  EXPECT_EQ(TFMBridge::SplitCodecList("*.bmp;*.png"), (std::vector<std::string>{".bmp", ".png"}));
  EXPECT_EQ(TFMBridge::SplitCodecList("*bmp;;*;.tga;gif"), (std::vector<std::string>{".bmp", ".tga", ".gif"}));
}

TEST_F(FMBridgeTest, DecodesAPngWithAlphaToA8R8G8B8) {
  TPixelSurface Surface;
  ASSERT_TRUE(Decode(Encode(AlphaPicture(), "PNG"), Surface));
  EXPECT_EQ(Surface.PixelFormat(), TPixelFormat::A8R8G8B8);
  EXPECT_EQ(Surface.Size(), Point2i(3, 2));
  EXPECT_FALSE(Surface.PremultipliedAlpha());
  const QImage Expected = AlphaPicture();
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 3; ++X) EXPECT_EQ(Surface.GetPixel(X, Y), Expected.pixel(X, Y)) << X << "," << Y;
}

TEST_F(FMBridgeTest, OtherLayoutsArriveInTheirFormatOrAsA8R8G8B8) {
  TPixelSurface Surface;
  QImage Gray(2, 2, QImage::Format_Grayscale8);
  Gray.fill(0x7F);
  ASSERT_TRUE(Decode(Encode(Gray, "PNG"), Surface));
  EXPECT_EQ(Surface.PixelFormat(), TPixelFormat::L8);
  EXPECT_EQ(Surface.GetPixel(1, 1), 0xFF7F7F7Fu);

  QImage Indexed = AlphaPicture().convertToFormat(QImage::Format_Indexed8);
  ASSERT_TRUE(Decode(Encode(Indexed, "BMP"), Surface, ".bmp"));
  EXPECT_TRUE(Surface.PixelFormat() == TPixelFormat::A8R8G8B8 || Surface.PixelFormat() == TPixelFormat::X8R8G8B8);
  EXPECT_EQ(Surface.GetPixel(1, 0) | 0xFF000000u, 0xFF00FF00u);

  EXPECT_EQ(TFMBridge::PixelFormatOf(QImage::Format_RGBA8888), TPixelFormat::A8B8G8R8);
  EXPECT_EQ(TFMBridge::PixelFormatOf(QImage::Format_ARGB32_Premultiplied), TPixelFormat::Unknown);
}

TEST_F(FMBridgeTest, BadInputFailsWithoutHugeAllocations) {
  const std::string Good = Encode(AlphaPicture(), "PNG");
  const std::string Cases[] = {
      "",
      "definitely not a picture",
      Good.substr(0, Good.size() / 2),        // truncated
      Good.substr(0, 40),
      PngHeader(100000, 100000),              // absurd size, no data
      PngHeader(0x7FFFFFFF, 1),
      PngHeader(4000, 4000),                  // plausible size, but far more than 33 bytes can hold
  };
  TQuietQt Quiet;
  for (const std::string& Bytes : Cases) {
    TPixelSurface Surface;
    EXPECT_FALSE(Decode(Bytes, Surface)) << Bytes.size();
    EXPECT_EQ(Surface.BufferSize(), 0u);
  }
}

TEST_F(FMBridgeTest, BrokenPicturesGiveAnAtlasImageWithoutTextures) {
  TRecordingProvider Provider(Codec.GetManager());
  TRecordingDevice Device(&Provider);
  ASSERT_TRUE(Device.Initialize());
  TAtlasImage Image(&Device);
  std::istringstream Good(Encode(AlphaPicture(), "PNG"));
  ASSERT_TRUE(Image.LoadFromStream(".png", &Good));
  EXPECT_EQ(Image.TextureCount(), 1);
  TQuietQt Quiet;
  std::istringstream Huge(PngHeader(50000, 50000));
  EXPECT_FALSE(Image.LoadFromStream(".png", &Huge));
  EXPECT_EQ(Image.TextureCount(), 0);
}

TEST_F(FMBridgeTest, SavesFromA8R8G8B8AndConvertsOtherFormats) {
  TPixelSurface Source;
  Source.SetSize(2, 1, TPixelFormat::X8R8G8B8);
  Source.SetPixel(0, 0, 0xFF112233u);
  Source.SetPixel(1, 0, 0xFF445566u);
  std::ostringstream WithDot, WithoutDot;
  ASSERT_TRUE(Manager.SaveToStream(".png", &WithDot, &Source));
  ASSERT_TRUE(Codec.SaveToStream(nullptr, "png", &WithoutDot, &Source, nullptr));
  EXPECT_EQ(WithDot.str(), WithoutDot.str());
  TPixelSurface Back;
  ASSERT_TRUE(Decode(WithDot.str(), Back));
  EXPECT_EQ(Back.GetPixel(0, 0), 0xFF112233u);
  EXPECT_EQ(Back.GetPixel(1, 0), 0xFF445566u);
  TPixelSurface Empty;
  std::ostringstream Out;
  EXPECT_FALSE(Manager.SaveToStream(".png", &Out, &Empty));
}

TEST_F(FMBridgeTest, MapsQtFormatsOntoTheRenderersRows) {
  const std::pair<QImage::Format, TPixelFormat> Rows[] = {
      {QImage::Format_RGBX8888, TPixelFormat::X8B8G8R8},     {QImage::Format_RGBA8888, TPixelFormat::A8B8G8R8},
      {QImage::Format_RGB32, TPixelFormat::X8R8G8B8},        {QImage::Format_ARGB32, TPixelFormat::A8R8G8B8},
      {QImage::Format_RGBA64, TPixelFormat::A16B16G16R16},   {QImage::Format_RGB16, TPixelFormat::R5G6B5},
      {QImage::Format_RGB444, TPixelFormat::X4R4G4B4},       {QImage::Format_ARGB4444_Premultiplied, TPixelFormat::A4R4G4B4},
      {QImage::Format_Grayscale8, TPixelFormat::L8},         {QImage::Format_Grayscale16, TPixelFormat::L16},
      {QImage::Format_Alpha8, TPixelFormat::A8},             {QImage::Format_RGBA16FPx4, TPixelFormat::A16B16G16R16F},
      {QImage::Format_RGBA32FPx4, TPixelFormat::A32B32G32R32F}, {QImage::Format_Indexed8, TPixelFormat::Unknown},
      {QImage::Format_Mono, TPixelFormat::Unknown},          {QImage::Format_Invalid, TPixelFormat::Unknown},
  };
  for (const auto& [Qt, Renderer] : Rows) EXPECT_EQ(TFMBridge::PixelFormatOf(Qt), Renderer) << int(Qt);
}

TEST_F(FMBridgeTest, AsksForTheScreenScaleOnce) {
  int Asked = 0;
  Codec.SetScreenQuery([&] { return ++Asked, 2.0f; });
  EXPECT_EQ(Codec.ScreenScale(), 2.0f);
  EXPECT_EQ(Codec.ScreenScale(), 2.0f);
  EXPECT_EQ(Asked, 1);
  Codec.SetScreenQuery({});
  EXPECT_EQ(Codec.ScreenScale(), 1.0f);  // no screen service
}

TEST(RendererBackend, ChosenByEnvironmentThenConfiguration) {
  struct Case {
    const char* Config;
    const char* Env;
    TRendererBackend Expected;
  } Cases[] = {
      {"", nullptr, TRendererBackend::D3D11},       {"d3d9", nullptr, TRendererBackend::D3D9},
      {" D3D9 ", nullptr, TRendererBackend::D3D9},  {"opengl", nullptr, TRendererBackend::D3D11},
      {"", "d3d9", TRendererBackend::D3D9},         {"d3d11", "d3d9", TRendererBackend::D3D9},
      {"d3d9", "d3d11", TRendererBackend::D3D11},   {"d3d9", "bogus", TRendererBackend::D3D9},
      {"", "", TRendererBackend::D3D11},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(ResolveRendererBackend(C.Config, C.Env), C.Expected) << C.Config << " / " << (C.Env ? C.Env : "-");

  SetHostRendererBackend(TRendererBackend::D3D9);
  EXPECT_EQ(TFMBridge().Backend(), TRendererBackend::D3D9);
  ClearHostRendererBackend();
}

TEST(RendererBackend, TheBridgeProvidesItsBackendOverItsOwnManager) {
  TFMBridge Bridge11(TRendererBackend::D3D11), Bridge9(TRendererBackend::D3D9);
  auto Provider11 = Bridge11.CreateProvider();
  auto Provider9 = Bridge9.CreateProvider();
  ASSERT_NE(dynamic_cast<TFireDX11Provider*>(Provider11.get()), nullptr);
  ASSERT_NE(dynamic_cast<TFireDX9Provider*>(Provider9.get()), nullptr);
  EXPECT_EQ(Provider11->ImageFormatManager(), Bridge11.GetManager());
  EXPECT_EQ(Provider9->ImageFormatManager(), Bridge9.GetManager());
  EXPECT_EQ(Bridge11.GetManager()->FindHandler(".png"), &Bridge11);
}

}  // namespace
}  // namespace nuvek
