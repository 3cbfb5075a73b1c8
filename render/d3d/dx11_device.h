#pragma once

// The Direct3D 11 device: borrows the host's shared device and immediate context.

#include <memory>

#include "render/d3d/dx11_context.h"
#include "render/device.h"

namespace nuvek {

class TFireDX11Device : public TCustomStateDevice {
 public:
  explicit TFireDX11Device(TCustomDeviceProvider* AProvider);
  ~TFireDX11Device() override;

  TCustomDeviceContext* GetContext() override;
  // False without an immediate context or with an empty set; Color needs a bound render
  // target, Depth and Stencil a bound depth-stencil view.
  bool Clear(TClearTypes ClearTypes, TIntColor ColorValue, float DepthValue = 1.0f,
             unsigned StencilValue = 0) override;

 protected:
  bool InitDevice() override;
  void DoneDevice() override;

 private:
  std::unique_ptr<TDX11DeviceContextWriter> FContextWriter;
  std::unique_ptr<TDX11DeviceContext> FContext;
};

}  // namespace nuvek
