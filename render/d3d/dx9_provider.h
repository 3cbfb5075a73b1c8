#pragma once

// The Direct3D 9 backend's factory: device, canvas and textures, created but not
// initialized; the caller owns them and destroys canvas and textures before the device.
// The device borrows the host's shared Direct3D 9 object and device (D3D9SharedDevice).

#include "render/device.h"

namespace nuvek {

class TFireDX9Provider : public TGraphicsDeviceProvider {
 public:
  using TGraphicsDeviceProvider::TGraphicsDeviceProvider;

  std::unique_ptr<TCustomDevice> CreateDevice() override;
  std::unique_ptr<TCustomCanvas> CreateCanvas(TCustomDevice* Device) override;
  // A TDX9LockableTexture.
  std::unique_ptr<TCustomLockableTexture> CreateLockableTexture(TCustomDevice* Device, bool AutoSubscribe) override;
  std::unique_ptr<TCustomDrawableTexture> CreateDrawableTexture(TCustomDevice* Device, bool AutoSubscribe) override;
};

}  // namespace nuvek
