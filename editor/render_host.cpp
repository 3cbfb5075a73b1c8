#include "editor/render_host.h"

#include "platform/d3d11/shared_device.h"
#include "platform/d3d9/shared_device.h"
#include "render/canvas.h"
#include "render/d3d/fm_bridge.h"
#include "render/device.h"
#include "render/font_manager.h"
#include "render/image_manager.h"
#include "ui/edit_box.h"
#include "ui/form.h"
#include "ui/manager.h"

namespace nuvek {

namespace {

TRenderHost::TProviderFactory& ProviderFactory() {
  static TRenderHost::TProviderFactory factory;
  return factory;
}

std::string WithTrailingSlash(std::string Dir) {
  if (!Dir.empty() && Dir.back() != '/' && Dir.back() != '\\') Dir += '/';
  return Dir;
}

}  // namespace

void TRenderHost::SetProviderFactory(TProviderFactory Factory) { ProviderFactory() = std::move(Factory); }

TRenderHost::TRenderHost(const TRenderHostOptions& AOptions) : FBackend(AOptions.Backend) {
  FBridge = std::make_unique<TFMBridge>(FBackend);
  FProvider = ProviderFactory() ? ProviderFactory()(*FBridge) : FBridge->CreateProvider();
  if (FProvider) FDevice = FProvider->CreateDevice();
  auto* stateDevice = dynamic_cast<TCustomStateDevice*>(FDevice.get());
  if (!FDevice || (stateDevice && !stateDevice->Initialize())) {
    FStatus = TStatus::DeviceFailed;
    return;
  }
  FCanvas = FProvider->CreateCanvas(FDevice.get());
  if (!FCanvas || !FCanvas->Initialize()) {
    FStatus = TStatus::CanvasFailed;
    return;
  }
  FFonts = std::make_unique<TFontManager>(FDevice.get(), FCanvas.get());
  FFonts->SetFontFileDir(WithTrailingSlash(AOptions.FontFileDir));
  FImages = std::make_unique<TImageManager>(FDevice.get(), FCanvas.get());
  FImages->SetRoot(AOptions.ImageFileDir);
  FControls = std::make_unique<TAControlManager>(AOptions.HostWindow, FDevice.get(), FCanvas.get());
  FControls->SetFontManager(FFonts.get());
  FControls->SetImageManager(FImages.get());
  FStatus = TStatus::Ready;
}

TRenderHost::~TRenderHost() {
  // The copied controls first: they may hold fonts and images of the managers.
  FControls.reset();
  FFonts.reset();
  FImages.reset();
  FCanvas.reset();
  FDevice.reset();
  FProvider.reset();
  FBridge.reset();
}

const char* TRenderHost::ErrorText() const {
  switch (FStatus) {
    case TStatus::DeviceFailed: return "Failed to initialize Device.";
    case TStatus::CanvasFailed: return "Failed to initialize Canvas.";
    case TStatus::Ready: break;
  }
  return "";
}

TAForm* TRenderHost::ShowCopy(const TAForm* AForm) {
  if (!Ready() || !AForm) return nullptr;
  FControls->Clear();
  auto* copy = new TAForm(FControls->GetRoot());
  copy->Assign(AForm);
  copy->Show(true);
  return copy;
}

bool TRenderHost::BindTarget(QImage& Target) {
  if (Target.format() != QImage::Format_ARGB32) Target.convertTo(QImage::Format_ARGB32);
  if (Target.isNull()) return false;
  switch (FBackend) {
    case TRendererBackend::D3D11:
      return D3D11BindSharedTarget(Target.bits(), UINT(Target.width()), UINT(Target.height()),
                                   UINT(Target.bytesPerLine()));
    case TRendererBackend::D3D9:
      return D3D9BindSharedTarget(Target.bits(), UINT(Target.width()), UINT(Target.height()),
                                  UINT(Target.bytesPerLine()));
  }
  return false;
}

void TRenderHost::UnbindTarget() {
  switch (FBackend) {
    case TRendererBackend::D3D11: D3D11UnbindSharedTarget(); break;
    case TRendererBackend::D3D9: D3D9UnbindSharedTarget(); break;
  }
}

bool TRenderHost::DrawFrame(QImage& Target, const std::function<void()>& InScene) {
  if (!Ready() || Target.isNull()) return false;
  if (!BindTarget(Target)) return false;
  const bool began = FCanvas->BeginScene();
  if (began) {
    FControls->Render();
    if (InScene) InScene();
    FCanvas->EndScene();
  }
  UnbindTarget();  // waits for the draws still writing Target
  return began;
}

QImage TRenderHost::RenderImage(int AWidth, int AHeight, QRgb ABackground) {
  if (!Ready() || AWidth <= 0 || AHeight <= 0) return {};
  QImage picture(AWidth, AHeight, QImage::Format_ARGB32);
  if (picture.isNull()) return {};
  picture.fill(ABackground);
  TCaretBlink::Reset();
  if (!DrawFrame(picture)) return {};
  Present(picture);
  return picture;
}

void TRenderHost::Present(QImage& Frame) {
  if (Frame.format() != QImage::Format_ARGB32) Frame.convertTo(QImage::Format_ARGB32);
  const int width = Frame.width(), height = Frame.height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(Frame.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
  }
}

}  // namespace nuvek
