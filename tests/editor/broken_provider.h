#pragma once

// A Direct3D 11 provider whose device or canvas cannot be made, for the failure paths of
// the renderer's hosts.

#include <memory>

#include "render/canvas.h"
#include "render/d3d/dx11_provider.h"

namespace nuvek::test {

class TBrokenProvider : public TFireDX11Provider {
 public:
  TBrokenProvider(TImageFormatManager* AFormats, bool ABreakDevice)
      : TFireDX11Provider(AFormats), FBreakDevice(ABreakDevice) {}
  std::unique_ptr<TCustomDevice> CreateDevice() override {
    return FBreakDevice ? nullptr : TFireDX11Provider::CreateDevice();
  }
  std::unique_ptr<TCustomCanvas> CreateCanvas(TCustomDevice*) override { return nullptr; }

 private:
  bool FBreakDevice;
};

}  // namespace nuvek::test
