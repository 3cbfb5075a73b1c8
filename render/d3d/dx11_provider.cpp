#include "render/d3d/dx11_provider.h"

#include "render/d3d/dx11_canvas.h"
#include "render/d3d/dx11_device.h"
#include "render/d3d/dx11_texture.h"

namespace nuvek {

std::unique_ptr<TCustomDevice> TFireDX11Provider::CreateDevice() { return std::make_unique<TFireDX11Device>(this); }

std::unique_ptr<TCustomCanvas> TFireDX11Provider::CreateCanvas(TCustomDevice* Device) {
  return std::make_unique<TDX11Canvas>(Device);
}

std::unique_ptr<TCustomLockableTexture> TFireDX11Provider::CreateLockableTexture(TCustomDevice* Device,
                                                                                 bool AutoSubscribe) {
  return std::make_unique<TDX11LockableTexture>(Device, AutoSubscribe);
}

std::unique_ptr<TCustomDrawableTexture> TFireDX11Provider::CreateDrawableTexture(TCustomDevice* Device,
                                                                                 bool AutoSubscribe) {
  return std::make_unique<TDX11DrawableTexture>(Device, AutoSubscribe);
}

}  // namespace nuvek
