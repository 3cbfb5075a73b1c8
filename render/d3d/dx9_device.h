#pragma once

// The Direct3D 9 device: borrows the host's shared Direct3D 9 object and device.

#include <memory>

#include "render/d3d/dx9_context.h"
#include "render/device.h"

namespace nuvek {

class TFireDX9Device : public TCustomStateDevice {
 public:
  explicit TFireDX9Device(TCustomDeviceProvider* AProvider);
  ~TFireDX9Device() override;

  TCustomDeviceContext* GetContext() override;
  // Clears the whole target: the set's colour, depth and stencil with the given values.
  // False without a device, with an empty set or when the device refuses.
  bool Clear(TClearTypes ClearTypes, TIntColor ColorValue, float DepthValue = 1.0f,
             unsigned StencilValue = 0) override;

 protected:
  bool InitDevice() override;
  void DoneDevice() override;

 private:
  std::unique_ptr<TDX9DeviceContextWriter> FContextWriter;
  std::unique_ptr<TDX9DeviceContext> FContext;
};

}  // namespace nuvek
