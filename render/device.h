#pragma once

// The seam between the renderer and a graphics API: a provider is the factory of one
// backend, a device stands for the API's device and announces loss and recovery through
// two notifiers. Backends derive from these classes; everything here is abstract or a
// default. Nothing in this module throws: failures are false or null results.

#include <cstdint>
#include <functional>
#include <memory>

#include "render/color.h"
#include "base/enum_set.h"

namespace nuvek {

class TCustomCanvas;
class TCustomDevice;
class TCustomDeviceContext;
class TCustomDrawableTexture;
class TCustomImageFormatManager;
class TCustomLockableTexture;
class TEventNotifier;

// ---------------------------------------------------------------------------------------
// Providers
// ---------------------------------------------------------------------------------------

class TCustomDeviceProvider {
 public:
  // The image format manager is not owned; it must outlive the provider and everything the
  // provider creates.
  explicit TCustomDeviceProvider(TCustomImageFormatManager* AImageFormatManager);
  virtual ~TCustomDeviceProvider();
  TCustomDeviceProvider(const TCustomDeviceProvider&) = delete;
  TCustomDeviceProvider& operator=(const TCustomDeviceProvider&) = delete;

  // A new, not yet initialized device of this backend; the caller owns it.
  virtual std::unique_ptr<TCustomDevice> CreateDevice() = 0;

  TCustomImageFormatManager* ImageFormatManager() const { return FImageFormatManager; }

 private:
  TCustomImageFormatManager* FImageFormatManager = nullptr;
};

// The provider of a backend that can draw: it also makes the canvas and the textures. The
// base versions return null; every object returned is created but not initialized and is
// owned by the caller, who must destroy it before the device.
class TGraphicsDeviceProvider : public TCustomDeviceProvider {
 public:
  using TCustomDeviceProvider::TCustomDeviceProvider;

  virtual std::unique_ptr<TCustomCanvas> CreateCanvas(TCustomDevice* Device);
  virtual std::unique_ptr<TCustomLockableTexture> CreateLockableTexture(TCustomDevice* Device,
                                                                        bool AutoSubscribe);
  virtual std::unique_ptr<TCustomDrawableTexture> CreateDrawableTexture(TCustomDevice* Device,
                                                                        bool AutoSubscribe);
};

// ---------------------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------------------

enum class TDeviceTechnology { Unknown, Direct3D, OpenGL, OpenGL_ES, Software, Proprietary };

enum class TTechnologyFeature { Hardware, Software };
using TTechnologyFeatures = TEnumSet<TTechnologyFeature>;

enum class TClearType { Color, Depth, Stencil };
using TClearTypes = TEnumSet<TClearType>;

class TCustomDevice {
 public:
  // Stores the provider (not owned; may be null) and creates both notifiers.
  explicit TCustomDevice(TCustomDeviceProvider* AProvider);
  virtual ~TCustomDevice();
  TCustomDevice(const TCustomDevice&) = delete;
  TCustomDevice& operator=(const TCustomDevice&) = delete;

  // The backend's context (its API device objects); null in the base.
  virtual TCustomDeviceContext* GetContext();
  virtual bool Clear(TClearTypes ClearTypes, TIntColor ColorValue, float DepthValue = 1.0f,
                     unsigned StencilValue = 0) = 0;

  TCustomDeviceContext* Context() { return GetContext(); }
  TCustomDeviceProvider* Provider() const { return FProvider; }
  // Null without a provider.
  TCustomImageFormatManager* ImageFormatManager() const;

  // Fired by the backend when the API device is recovered / lost. Textures and canvases
  // subscribe to them; no device in this system fires them on its own.
  TEventNotifier* OnRestore() const { return FOnRestore.get(); }
  TEventNotifier* OnRelease() const { return FOnRelease.get(); }

  TDeviceTechnology Technology() const { return FTechnology; }
  int TechVersion() const { return FTechVersion; }
  int TechFeatureVersion() const { return FTechFeatureVersion; }
  TTechnologyFeatures TechFeatures() const { return FTechFeatures; }

 protected:
  // Set by the backend to describe itself.
  TDeviceTechnology FTechnology = TDeviceTechnology::Unknown;
  int FTechVersion = 0;
  int FTechFeatureVersion = 0;
  TTechnologyFeatures FTechFeatures;

 private:
  TCustomDeviceProvider* FProvider = nullptr;
  std::unique_ptr<TEventNotifier> FOnRestore;
  std::unique_ptr<TEventNotifier> FOnRelease;
};

// A device with an explicit initialized state.
//
// C++ runs a base destructor after the derived parts are gone, so ~TCustomStateDevice can
// only undo its own state: a backend whose DoneDevice releases resources calls Finalize()
// in its own destructor.
class TCustomStateDevice : public TCustomDevice {
 public:
  using TCustomDevice::TCustomDevice;
  ~TCustomStateDevice() override;

  // False when already initialized; otherwise InitDevice's result, and initialized on success.
  virtual bool Initialize();
  // When initialized: DoneDevice, then not initialized.
  virtual void Finalize();

  bool Initialized() const { return FInitialized; }

 protected:
  virtual bool InitDevice();
  virtual void DoneDevice();

 private:
  bool FInitialized = false;
};

// ---------------------------------------------------------------------------------------
// Device context
// ---------------------------------------------------------------------------------------

// The backend's API objects (for Direct3D: device and immediate context). Its fields are
// read-only to everyone except the backend's context writer, which the backend declares a
// friend of its context class.
class TCustomDeviceContext {
 public:
  explicit TCustomDeviceContext(TCustomDevice* ADevice) : FDevice(ADevice) {}
  virtual ~TCustomDeviceContext() = default;
  TCustomDeviceContext(const TCustomDeviceContext&) = delete;
  TCustomDeviceContext& operator=(const TCustomDeviceContext&) = delete;

  TCustomDevice* Device() const { return FDevice; }

 private:
  TCustomDevice* FDevice = nullptr;
};

class TCustomDeviceContextWriter {
 public:
  explicit TCustomDeviceContextWriter(TCustomDeviceContext* AContext) : FContext(AContext) {}
  virtual ~TCustomDeviceContextWriter() = default;
  TCustomDeviceContextWriter(const TCustomDeviceContextWriter&) = delete;
  TCustomDeviceContextWriter& operator=(const TCustomDeviceContextWriter&) = delete;

  TCustomDeviceContext* Context() const { return FContext; }

 private:
  TCustomDeviceContext* FContext = nullptr;
};

// Device resources (canvases, textures) follow their device's loss and recovery through
// these: Restore runs when the device is restored (FailureText is logged when it returns
// false), Release when it is released. Nothing happens without a device; the handles are
// the subscription IDs, 0 when there is none.
void SubscribeToDevice(TCustomDevice* Device, std::function<bool()> Restore, std::function<void()> Release,
                       const char* FailureText, std::uint32_t& RestoreHandle, std::uint32_t& ReleaseHandle);
void UnsubscribeFromDevice(TCustomDevice* Device, std::uint32_t& RestoreHandle, std::uint32_t& ReleaseHandle);

}  // namespace nuvek
