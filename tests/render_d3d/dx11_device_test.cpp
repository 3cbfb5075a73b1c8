#include <gtest/gtest.h>

#include "tests/render_d3d/dx11_fixture.h"

namespace nuvek::testing {
namespace {

TEST(DX11Device, InitializeBorrowsTheSharedDevice) {
  TFireDX11Provider provider(nullptr);
  auto device = provider.CreateDevice();
  auto* dx11 = static_cast<TFireDX11Device*>(device.get());
  EXPECT_EQ(device->Technology(), TDeviceTechnology::Direct3D);
  ASSERT_TRUE(dx11->Initialize());
  EXPECT_FALSE(dx11->Initialize());
  auto* context = static_cast<TDX11DeviceContext*>(device->Context());
  EXPECT_EQ(context->Device(), D3D11SharedDevice());
  EXPECT_EQ(context->Context(), D3D11SharedContext());
  EXPECT_NE(context->Factory(), nullptr);
  EXPECT_EQ(context->FeatureLevel(), std::uint32_t(D3D_FEATURE_LEVEL_11_0));
  EXPECT_EQ(device->TechFeatureVersion(), 0xB00);
  EXPECT_TRUE(device->TechFeatures().Empty());
  dx11->Finalize();
  EXPECT_EQ(context->Device(), nullptr);
  EXPECT_EQ(context->Factory(), nullptr);
}

TEST(DX11Device, ClearFillsTheBoundTarget) {
  DX11Rig rig(4, 4);
  EXPECT_FALSE(rig.Device->Clear(TClearTypes{}, 0xFF112233));
  EXPECT_TRUE(rig.Device->Clear(TClearTypes{TClearType::Color}, 0x80112233));
  EXPECT_EQ(rig.CountPixels(0x80112233u), 16);
  // No depth buffer is bound to the host's image.
  EXPECT_FALSE(rig.Device->Clear(TClearTypes{TClearType::Depth}, 0));
}

}  // namespace
}  // namespace nuvek::testing

namespace nuvek::testing {
namespace {

TEST(DX11DeviceContext, FormatTablesMapBothWays) {
  struct Row {
    TPixelFormat Format;
    std::uint32_t Native;
    bool Back;  // the DXGI format maps back to the same renderer format
  };
  const Row rows[] = {
      {TPixelFormat::A8R8G8B8, 87, true},       {TPixelFormat::X8R8G8B8, 88, true},
      {TPixelFormat::A4R4G4B4, 115, false},     {TPixelFormat::R5G6B5, 85, true},
      {TPixelFormat::A1R5G5B5, 86, true},       {TPixelFormat::A2B10G10R10, 24, true},
      {TPixelFormat::A16B16G16R16, 11, true},   {TPixelFormat::A8L8, 49, false},
      {TPixelFormat::L16, 56, false},           {TPixelFormat::L8, 61, false},
      {TPixelFormat::I8, 61, false},            {TPixelFormat::R16F, 54, true},
      {TPixelFormat::G16R16F, 34, true},        {TPixelFormat::A16B16G16R16F, 10, true},
      {TPixelFormat::R32F, 41, true},           {TPixelFormat::G32R32F, 16, true},
      {TPixelFormat::A32B32G32R32F, 2, true},   {TPixelFormat::A8, 65, true},
      {TPixelFormat::G16R16, 35, true},         {TPixelFormat::A8B8G8R8, 28, true},
      {TPixelFormat::R8G8B8, 0, false},         {TPixelFormat::A4L4, 0, false},
      {TPixelFormat::Unknown, 0, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TDX11DeviceContext::NativeToFormat(r.Format), r.Native) << int(r.Format);
    EXPECT_EQ(TDX11DeviceContext::FormatToNative(r.Native), r.Back ? r.Format : TPixelFormat::Unknown) << r.Native;
  }
  const std::pair<std::uint32_t, int> depths[] = {{0, 0},   {2, 128}, {6, 96},   {10, 64},  {20, 64}, {28, 32},
                                                  {45, 32}, {49, 16}, {55, 16},  {61, 8},   {65, 8},  {66, 1},
                                                  {67, 32}, {71, 4},  {77, 8},   {80, 4},   {85, 16}, {87, 32},
                                                  {98, 8},  {107, 32}, {108, 64}, {115, 16}, {116, 0}};
  for (const auto& [format, bits] : depths) EXPECT_EQ(TDX11DeviceContext::GetFormatBitDepth(format), bits) << format;
}

TEST(DX11DeviceContext, SearchesNeedADeviceAndTryDepthFormatsInOrder) {
  TFireDX11Provider provider(nullptr);
  auto device = provider.CreateDevice();
  auto* context = static_cast<TDX11DeviceContext*>(device->Context());
  EXPECT_EQ(context->FindTextureFormat(TPixelFormat::A8R8G8B8, false), TPixelFormat::Unknown);
  EXPECT_EQ(context->FindDepthStencilFormat(TDepthStencil::Full), 0u);
  ASSERT_TRUE(static_cast<TFireDX11Device*>(device.get())->Initialize());
  EXPECT_EQ(context->FindTextureFormat(TPixelFormat::A8R8G8B8, true), TPixelFormat::A8R8G8B8);
  EXPECT_EQ(context->FindDepthStencilFormat(TDepthStencil::None), 0u);
  EXPECT_EQ(context->FindDepthStencilFormat(TDepthStencil::DepthOnly), std::uint32_t(DXGI_FORMAT_D32_FLOAT));
  EXPECT_EQ(context->FindDepthStencilFormat(TDepthStencil::Full), std::uint32_t(DXGI_FORMAT_D32_FLOAT_S8X24_UINT));
  int count = 0, quality = 0;
  context->FindBestMultisampleType(DXGI_FORMAT_UNKNOWN, 8, count, quality);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(quality, 0);
}

}  // namespace
}  // namespace nuvek::testing
