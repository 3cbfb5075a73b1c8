#include "render/device.h"

#include "render/canvas.h"
#include "render/event_notifier.h"
#include "render/log.h"
#include "render/texture.h"

namespace nuvek {

TCustomDeviceProvider::TCustomDeviceProvider(TCustomImageFormatManager* AImageFormatManager)
    : FImageFormatManager(AImageFormatManager) {}

TCustomDeviceProvider::~TCustomDeviceProvider() = default;

std::unique_ptr<TCustomCanvas> TGraphicsDeviceProvider::CreateCanvas(TCustomDevice*) { return nullptr; }

std::unique_ptr<TCustomLockableTexture> TGraphicsDeviceProvider::CreateLockableTexture(TCustomDevice*, bool) {
  return nullptr;
}

std::unique_ptr<TCustomDrawableTexture> TGraphicsDeviceProvider::CreateDrawableTexture(TCustomDevice*, bool) {
  return nullptr;
}

TCustomDevice::TCustomDevice(TCustomDeviceProvider* AProvider)
    : FProvider(AProvider),
      FOnRestore(std::make_unique<TEventNotifier>()),
      FOnRelease(std::make_unique<TEventNotifier>()) {}

TCustomDevice::~TCustomDevice() = default;

TCustomDeviceContext* TCustomDevice::GetContext() { return nullptr; }

TCustomImageFormatManager* TCustomDevice::ImageFormatManager() const {
  return FProvider ? FProvider->ImageFormatManager() : nullptr;
}

TCustomStateDevice::~TCustomStateDevice() { Finalize(); }

bool TCustomStateDevice::Initialize() {
  if (FInitialized) return false;
  const bool Result = InitDevice();
  if (Result) FInitialized = true;
  return Result;
}

void TCustomStateDevice::Finalize() {
  if (!FInitialized) return;
  DoneDevice();
  FInitialized = false;
}

bool TCustomStateDevice::InitDevice() { return true; }

void TCustomStateDevice::DoneDevice() {}

void SubscribeToDevice(TCustomDevice* Device, std::function<bool()> Restore, std::function<void()> Release,
                       const char* FailureText, std::uint32_t& RestoreHandle, std::uint32_t& ReleaseHandle) {
  if (!Device) return;
  if (TEventNotifier* Notifier = Device->OnRestore()) {
    RestoreHandle = Notifier->Subscribe(
        [Restore = std::move(Restore), FailureText](const void*, void*, void*) {
          if (!Restore()) LogText(FailureText);
        },
        nullptr);
  }
  if (TEventNotifier* Notifier = Device->OnRelease()) {
    ReleaseHandle = Notifier->Subscribe([Release = std::move(Release)](const void*, void*, void*) { Release(); },
                                        nullptr);
  }
}

void UnsubscribeFromDevice(TCustomDevice* Device, std::uint32_t& RestoreHandle, std::uint32_t& ReleaseHandle) {
  if (!Device) return;
  if (TEventNotifier* Notifier = Device->OnRelease()) Notifier->Unsubscribe(ReleaseHandle);
  if (TEventNotifier* Notifier = Device->OnRestore()) Notifier->Unsubscribe(RestoreHandle);
}

}  // namespace nuvek
