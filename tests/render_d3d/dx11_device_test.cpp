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
