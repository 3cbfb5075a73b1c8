#pragma once

// The Direct3D 11 backend's factory: device, canvas and textures, created but not
// initialized; the caller owns them and destroys canvas and textures before the device.

#include "render/device.h"

namespace nuvek {

class TFireDX11Provider : public TGraphicsDeviceProvider {
 public:
  using TGraphicsDeviceProvider::TGraphicsDeviceProvider;

  std::unique_ptr<TCustomDevice> CreateDevice() override;
  std::unique_ptr<TCustomCanvas> CreateCanvas(TCustomDevice* Device) override;
  std::unique_ptr<TCustomLockableTexture> CreateLockableTexture(TCustomDevice* Device, bool AutoSubscribe) override;
  std::unique_ptr<TCustomDrawableTexture> CreateDrawableTexture(TCustomDevice* Device, bool AutoSubscribe) override;
};

}  // namespace nuvek
