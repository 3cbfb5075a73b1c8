#pragma once

// The game's renderer inside the editor: everything needed to draw a form exactly as the
// game draws it, built in the preview window's order and torn down in reverse:
//
//   host bridge -> device provider -> device -> canvas
//     -> font manager over FontFileDir -> image manager over ImageFileDir
//     -> control manager (device, canvas, both managers; attached to HostWindow if given)
//
// Typical use (the preview window, `nuvek-ui render`, a design surface):
//
//   TRenderHost host({.FontFileDir = dir + "font/", .ImageFileDir = dir + "data/ui/"});
//   if (!host.Ready()) fail(host.ErrorText());
//   host.ShowCopy(form);                        // a deep copy: the document is never drawn
//   QImage picture = host.RenderImage(w, h);    // background, one frame over it, shown
//
// or, drawing over an image of one's own each frame: fill it, host.DrawFrame(image), then
// TRenderHost::Present(image) before showing it.
// Each host owns its own font and image managers (nothing is shared between hosts), so a
// new host loads the images afresh. Everything runs on the GUI thread. Hosts of the same
// backend share the process's one device, so draw with one at a time.

#include <QImage>

#include <functional>
#include <memory>
#include <string>

#include "render/d3d/renderer_backend.h"

namespace nuvek {

class TAControlManager;
class TAForm;
class TCustomCanvas;
class TCustomDevice;
class TFMBridge;
class TFontManager;
class TGraphicsDeviceProvider;
class TImageManager;
class TObject;

struct TRenderHostOptions {
  TRendererBackend Backend = HostRendererBackend();
  std::string FontFileDir;   // prefix of "<font>.ttf"; a missing trailing "/" is added
  std::string ImageFileDir;  // scanned recursively for PNG files
  // The window whose mouse and keyboard input the control manager takes over (a
  // THostWindow), or null for drawing only.
  TObject* HostWindow = nullptr;
};

class TRenderHost {
 public:
  enum class TStatus { Ready, DeviceFailed, CanvasFailed };
  // The background the preview window paints under the form: the toolkit's default form
  // colour, fixed so that every host draws the same pixels.
  static constexpr QRgb DefaultBackground = 0xFFF0F0F0;

  explicit TRenderHost(const TRenderHostOptions& AOptions);
  ~TRenderHost();
  TRenderHost(const TRenderHost&) = delete;
  TRenderHost& operator=(const TRenderHost&) = delete;

  TStatus Status() const { return FStatus; }
  bool Ready() const { return FStatus == TStatus::Ready; }
  // "Failed to initialize Device." or "Failed to initialize Canvas."; empty when ready.
  const char* ErrorText() const;

  // Replaces what the control manager shows with a deep copy (Assign) of AForm, shown
  // with its modal flag set as the preview shows it; the copy belongs to the manager.
  // Null when not ready or AForm is null.
  TAForm* ShowCopy(const TAForm* AForm);

  // Draws one frame over Target, which holds what lies under the form (the renderer does
  // not clear): binds it as the render target, BeginScene, the control manager's Render,
  // InScene (the preview's fixed-rate steps), EndScene, waits for the draws, unbinds.
  // Target becomes ARGB32 when it is in another format. False when not ready, for an
  // empty Target, or when the scene could not begin.
  bool DrawFrame(QImage& Target, const std::function<void()>& InScene = {});

  // What the window shows of a drawn frame: a window takes no transparency from the
  // renderer (as a swap chain presents its back buffer), so every pixel becomes opaque
  // with its colour kept. Effects such as a form's shadow leave alpha below 255 behind.
  static void Present(QImage& Frame);

  // A first frame as shown: an AWidth x AHeight ARGB32 picture filled with ABackground,
  // the caret blink restarted (so a focused edit box shows its caret whatever the time),
  // one DrawFrame, then Present. Null image when not ready or the size is empty.
  QImage RenderImage(int AWidth, int AHeight, QRgb ABackground = DefaultBackground);

  TRendererBackend Backend() const { return FBackend; }
  TFMBridge* Bridge() const { return FBridge.get(); }
  TCustomDevice* Device() const { return FDevice.get(); }
  TCustomCanvas* Canvas() const { return FCanvas.get(); }
  TFontManager* Fonts() const { return FFonts.get(); }
  TImageManager* Images() const { return FImages.get(); }
  TAControlManager* Controls() const { return FControls.get(); }

  // Tests: makes every later host build its provider with Factory instead of the bridge
  // (an empty function restores the bridge). A null provider counts as a failing device.
  using TProviderFactory = std::function<std::unique_ptr<TGraphicsDeviceProvider>(TFMBridge& Bridge)>;
  static void SetProviderFactory(TProviderFactory Factory);

 private:
  bool BindTarget(QImage& Target);
  void UnbindTarget();

  TRendererBackend FBackend;
  TStatus FStatus = TStatus::DeviceFailed;
  // Declared in creation order, so they are destroyed in the reverse.
  std::unique_ptr<TFMBridge> FBridge;
  std::unique_ptr<TGraphicsDeviceProvider> FProvider;
  std::unique_ptr<TCustomDevice> FDevice;
  std::unique_ptr<TCustomCanvas> FCanvas;
  std::unique_ptr<TFontManager> FFonts;
  std::unique_ptr<TImageManager> FImages;
  std::unique_ptr<TAControlManager> FControls;
};

}  // namespace nuvek
