#pragma once

#include <memory>
#include <string>

#include "ui/host_window.h"
#include "ui/input_types.h"

namespace nuvek {

class TAControl;
class TWControl;
class TWRoot;
class TAForm;
class TCustomDevice;
class TCustomCanvas;
class TFontManager;
class TImageManager;

// Owns one control tree and connects it to a device, canvas, font and image managers
// (none of them owned), tracks the focused control and the pointer target, paints the
// tree and loads and saves it as a .ui file.
class TCustomManager {
 public:
  // AOwner becomes the parent (the host object, normally the host window).
  TCustomManager(TObject* AOwner, TCustomDevice* ADevice, TCustomCanvas* ACanvas);
  virtual ~TCustomManager();
  TCustomManager(const TCustomManager&) = delete;
  TCustomManager& operator=(const TCustomManager&) = delete;

  virtual void SetParent(TObject* Value);
  TObject* GetParent() const { return FParent; }

  // Forgets the focused and previous controls, then destroys every top-level control.
  void Clear();
  // Paints the tree when Visible and not Loading; the caller brackets it with the
  // canvas's BeginScene and EndScene.
  void Render();

  // Appends the file's forms after the current children, all hidden. On any error the
  // tree is unchanged and the error propagates. The same as AdoptForms(ReadUIFile(...)).
  virtual void LoadFromUIFile(const std::string& FileName);
  // Reads and validates a .ui file into a tree of its own, touching no manager. Its
  // errors propagate ("Invalid stream format", ..., the invalid-typecast error for a
  // root record that is not a TWRoot).
  static std::unique_ptr<TWRoot> ReadUIFile(const std::string& FileName);
  // Moves (does not copy) the read tree's forms after the current children and takes
  // the read root's own properties; every top-level control ends up hidden. Forms whose
  // names are taken here already are copied instead, taking automatic names.
  void AdoptForms(std::unique_ptr<TWRoot> ARead);
  // Writes through a temporary file beside the target, so a failed save never leaves a
  // half-written file behind.
  virtual void SaveToUIFile(const std::string& FileName);
  virtual void LoadFromJSONFile(const std::string& FileName);  // does nothing
  virtual void SaveToJSONFile(const std::string& FileName);    // does nothing

  TWRoot* GetRoot() const { return FRoot.get(); }
  TCustomDevice* GetDevice() const { return FDevice; }
  TCustomCanvas* GetCanvas() const { return FCanvas; }
  TFontManager* GetFontManager() const { return FFontManager; }
  void SetFontManager(TFontManager* Value) { FFontManager = Value; }
  TImageManager* GetImageManager() const { return FImageManager; }
  void SetImageManager(TImageManager* Value) { FImageManager = Value; }

  TWControl* GetActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWControl* Value) { FActiveControl = Value; }
  TAControl* GetPreviousControl() const { return FPrevControl; }
  void SetPreviousControl(TAControl* Value) { FPrevControl = Value; }
  bool GetActive() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  bool GetLoading() const { return FLoading; }
  void SetLoading(bool Value) { FLoading = Value; }
  bool GetDesignMode() const { return FDesign; }
  void SetDesignMode(bool Value) { FDesign = Value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }

  // A control being destroyed calls this so no reference to it remains.
  void ControlDestroyed(const TAControl* AControl);

  TNotifyEvent FOwnerClick;
  TNotifyEvent FOwnerDblClick;

 protected:
  TObject* FParent = nullptr;  // not owned
  THostInputHandlers FOwnerHandlers;  // the host window's handlers saved on attaching

 private:
  TCustomDevice* FDevice = nullptr;
  TCustomCanvas* FCanvas = nullptr;
  TFontManager* FFontManager = nullptr;
  TImageManager* FImageManager = nullptr;
  TWControl* FActiveControl = nullptr;
  TAControl* FPrevControl = nullptr;
  std::unique_ptr<TWRoot> FRoot;
  bool FActive = true;
  bool FLoading = false;
  bool FDesign = false;
  bool FVisible = true;
};

// Adds input routing from a host window, the attachment to it, and lookups by name.
class TAControlManager : public TCustomManager {
 public:
  TAControlManager(TObject* AOwner, TCustomDevice* ADevice, TCustomCanvas* ACanvas);
  ~TAControlManager() override;

  // Detaches from the old parent; attaches to the new one when there is a device.
  void SetParent(TObject* Value) override;
  THostWindow* GetParentAsControl() const;

  // The top-level control named Name (without regard to case), or null.
  TAControl* FindTopLevel(std::u16string_view Name) const;
  // The top-level form named Name, or null.
  TAForm* AForm(std::u16string_view Name) const;
  // The control named Name anywhere inside the form named Parent, or null.
  TAControl* AControl(std::u16string_view Parent, std::u16string_view Name) const;
  // As AControl, typed: null unless the control is a T. A top-level control of that
  // class named Parent that is not a form is itself the result. Typed shorthands
  // (AButton, ALabel, ...) live beside each control class.
  template <class T>
  T* AControlOf(std::u16string_view Parent, std::u16string_view Name) const {
    return dynamic_cast<T*>(LookupInForm(Parent, Name));
  }

  // Handlers of the host window's events, with the host toolkit's signatures.
  void HostClick(TObject* Sender);
  void HostDblClick(TObject* Sender);
  void HostKeyDown(TObject* Sender, std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
  void HostKeyUp(TObject* Sender, std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
  void HostMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
  void HostMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
  void HostMouseMove(TObject* Sender, TShiftState Shift, float X, float Y);
  void HostMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled);

 private:
  void HookHostEvents();
  void UnhookHostEvents();
  TAControl* LookupInForm(std::u16string_view Parent, std::u16string_view Name) const;
  TAControl* HitTest(float X, float Y) const;
  // False when a modal top-level window of the focused control rejects Target.
  bool PassesModalFilter(const TAControl* Target) const;
  static bool IsUsable(const TAControl* C);
  // Where a key goes: the focused control if usable, else the front top-level window,
  // else the root; null while inactive.
  TWControl* KeyTarget() const;
  static bool IsForm(const TAControl* C);

  bool FHooked = false;
};

}  // namespace nuvek
