#include "render/d3d/dx9_provider.h"

#include "render/d3d/dx9_canvas.h"
#include "render/d3d/dx9_device.h"
#include "render/d3d/dx9_texture.h"

namespace nuvek {

std::unique_ptr<TCustomDevice> TFireDX9Provider::CreateDevice() { return std::make_unique<TFireDX9Device>(this); }

std::unique_ptr<TCustomCanvas> TFireDX9Provider::CreateCanvas(TCustomDevice* Device) {
  return std::make_unique<TDX9Canvas>(Device);
}

std::unique_ptr<TCustomLockableTexture> TFireDX9Provider::CreateLockableTexture(TCustomDevice* Device,
                                                                                bool AutoSubscribe) {
  return std::make_unique<TDX9LockableTexture>(Device, AutoSubscribe);
}

std::unique_ptr<TCustomDrawableTexture> TFireDX9Provider::CreateDrawableTexture(TCustomDevice* Device,
                                                                                bool AutoSubscribe) {
  return std::make_unique<TDX9DrawableTexture>(Device, AutoSubscribe);
}

}  // namespace nuvek
