#include "ui/manager.h"

#include <algorithm>

#include "ui/errors.h"
#include "ui/file_io.h"
#include "ui/form.h"
#include "ui/stream_reader.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

namespace nuvek {

// ---------------------------------------------------------------------------------------
// TCustomManager

TCustomManager::TCustomManager(TObject* AOwner, TCustomDevice* ADevice, TCustomCanvas* ACanvas)
    : FDevice(ADevice), FCanvas(ACanvas) {
  // Stored directly: a derived manager attaches in its own constructor, once it is one.
  FParent = AOwner;
  FRoot = std::make_unique<TWRoot>(nullptr);
  FRoot->SetBounds(0, 0, 0, 0);
  FRoot->SetControlManager(this);
}

TCustomManager::~TCustomManager() {
  FActiveControl = nullptr;
  FPrevControl = nullptr;
  FRoot.reset();
}

void TCustomManager::SetParent(TObject* Value) {
  if (Value != FParent) FParent = Value;
}

void TCustomManager::Clear() {
  FActiveControl = nullptr;
  FPrevControl = nullptr;
  while (FRoot->ControlCount() > 0) {
    TAControl* last = FRoot->GetControl(FRoot->ControlCount() - 1);
    FRoot->RemoveControl(last);
    delete last;
  }
}

void TCustomManager::Render() {
  if (FVisible && !FLoading) FRoot->Paint();
}

void TCustomManager::ControlDestroyed(const TAControl* AControl) {
  if (static_cast<const void*>(FActiveControl) == AControl) FActiveControl = nullptr;
  if (FPrevControl == AControl) FPrevControl = nullptr;
}

void TCustomManager::LoadFromUIFile(const std::string& FileName) { AdoptForms(ReadUIFile(FileName)); }

std::unique_ptr<TWRoot> TCustomManager::ReadUIFile(const std::string& FileName) {
  const std::vector<std::uint8_t> data = ReadWholeFile(FileName);
  std::unique_ptr<TComponent> tree = ReadComponent(data);
  if (!dynamic_cast<TWRoot*>(tree.get())) throw EInvalidCast(std::string(SInvalidCast));
  return std::unique_ptr<TWRoot>(static_cast<TWRoot*>(tree.release()));
}

void TCustomManager::AdoptForms(std::unique_ptr<TWRoot> ARead) {
  if (!ARead) return;
  bool namesFree = true;
  for (int i = 0; i < ARead->ControlCount() && namesFree; ++i)
    namesFree = !FRoot->FindComponent(ARead->GetControl(i)->GetName());
  // Taken names: copy them all, so the forms keep the file's order either way.
  if (namesFree) {
    // Moved in child order, then given the tab order they had among themselves.
    std::vector<std::pair<TTabOrder, TWControl*>> tabs;
    if (const auto* windowed = ARead->GetWControls())
      for (TWControl* w : *windowed) tabs.emplace_back(w->GetTabOrder(), w);
    const int before = FRoot->GetWControls() ? static_cast<int>(FRoot->GetWControls()->size()) : 0;
    for (int n = ARead->ControlCount(); n > 0; --n) FRoot->AdoptControl(ARead->GetControl(0));
    std::sort(tabs.begin(), tabs.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i].second->SetTabOrder(static_cast<TTabOrder>(before + int(i)));
  }
  // The root's own properties (and the copies, when names were taken); every top-level
  // control is hidden afterwards.
  FRoot->Assign(ARead.get());
}

void TCustomManager::SaveToUIFile(const std::string& FileName) {
  std::vector<std::uint8_t> data;
  WriteComponent(data, *FRoot);
  WriteFileReplacing(FileName, data);
}

void TCustomManager::LoadFromJSONFile(const std::string&) {}
void TCustomManager::SaveToJSONFile(const std::string&) {}

// ---------------------------------------------------------------------------------------
// TAControlManager

TAControlManager::TAControlManager(TObject* AOwner, TCustomDevice* ADevice, TCustomCanvas* ACanvas)
    : TCustomManager(nullptr, ADevice, ACanvas) {
  SetParent(AOwner);
}

TAControlManager::~TAControlManager() { UnhookHostEvents(); }

void TAControlManager::SetParent(TObject* Value) {
  if (Value == FParent) return;
  if (FParent) UnhookHostEvents();
  FParent = Value;
  if (GetDevice()) HookHostEvents();
}

THostWindow* TAControlManager::GetParentAsControl() const { return dynamic_cast<THostWindow*>(FParent); }

void TAControlManager::HookHostEvents() {
  THostWindow* host = GetParentAsControl();
  if (!host) return;
  FOwnerHandlers = host->GetInputHandlers();
  THostInputHandlers mine;
  mine.OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, float x, float y) {
    HostMouseDown(s, b, sh, x, y);
  };
  mine.OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, float x, float y) {
    HostMouseUp(s, b, sh, x, y);
  };
  mine.OnMouseMove = [this](TObject* s, TShiftState sh, float x, float y) { HostMouseMove(s, sh, x, y); };
  mine.OnMouseWheel = [this](TObject* s, TShiftState sh, int d, bool& h) { HostMouseWheel(s, sh, d, h); };
  mine.OnKeyDown = [this](TObject* s, std::uint16_t& k, char16_t& c, TShiftState sh) { HostKeyDown(s, k, c, sh); };
  mine.OnKeyUp = [this](TObject* s, std::uint16_t& k, char16_t& c, TShiftState sh) { HostKeyUp(s, k, c, sh); };
  host->SetInputHandlers(mine);
  FHooked = true;
}

// Only a manager that attached writes handlers back: one that never attached must not
// wipe handlers it never replaced.
void TAControlManager::UnhookHostEvents() {
  THostWindow* host = GetParentAsControl();
  if (!host || !FHooked) return;
  host->SetInputHandlers(FOwnerHandlers);
  FOwnerHandlers = {};
  FHooked = false;
}

TAControl* TAControlManager::FindTopLevel(std::u16string_view Name) const {
  return GetRoot()->FindChildControl(Name, false);
}

bool TAControlManager::IsForm(const TAControl* C) { return dynamic_cast<const TAForm*>(C) != nullptr; }

TAForm* TAControlManager::AForm(std::u16string_view Name) const {
  return dynamic_cast<TAForm*>(FindTopLevel(Name));
}

TAControl* TAControlManager::AControl(std::u16string_view Parent, std::u16string_view Name) const {
  TAForm* form = AForm(Parent);
  return form ? form->FindChildControl(Name, true) : nullptr;
}

TAControl* TAControlManager::LookupInForm(std::u16string_view Parent, std::u16string_view Name) const {
  TAControl* c = FindTopLevel(Parent);
  if (IsForm(c)) c = static_cast<TWControl*>(c)->FindChildControl(Name, true);
  return c;
}

TAControl* TAControlManager::HitTest(float X, float Y) const {
  return GetRoot()->ControlAtPos({X, Y}, true, true, true);
}

bool TAControlManager::IsUsable(const TAControl* C) { return C && C->GetEnabled() && C->GetVisible(); }

bool TAControlManager::PassesModalFilter(const TAControl* Target) const {
  const TWControl* active = GetActiveControl();
  if (!active) return true;
  const TWControl* handle = active->GetHandle();
  if (!IsForm(handle) || !handle->IsModal() || Target == handle) return true;
  return Target && handle->FindChildControl(Target->GetName(), true);
}

void TAControlManager::HostClick(TObject* Sender) {
  if (FOwnerClick) FOwnerClick(Sender);
  if (GetActive() && IsUsable(GetPreviousControl())) GetPreviousControl()->Click();
}

void TAControlManager::HostDblClick(TObject* Sender) {
  if (FOwnerDblClick) FOwnerDblClick(Sender);
  if (GetActive() && IsUsable(GetPreviousControl())) GetPreviousControl()->DblClick();
}

TWControl* TAControlManager::KeyTarget() const {
  if (!GetActive()) return nullptr;
  if (TWControl* active = GetActiveControl()) return IsUsable(active) ? active : nullptr;
  if (const auto* forms = GetRoot()->GetWControls()) return forms->back();
  return GetRoot();
}

void TAControlManager::HostKeyDown(TObject* Sender, std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (FOwnerHandlers.OnKeyDown) FOwnerHandlers.OnKeyDown(Sender, Key, KeyChar, Shift);
  if (TWControl* target = KeyTarget()) target->KeyDown(Key, KeyChar, Shift);
}

void TAControlManager::HostKeyUp(TObject* Sender, std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (FOwnerHandlers.OnKeyUp) FOwnerHandlers.OnKeyUp(Sender, Key, KeyChar, Shift);
  if (TWControl* target = KeyTarget()) target->KeyUp(Key, KeyChar, Shift);
}

void TAControlManager::HostMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (FOwnerHandlers.OnMouseDown) FOwnerHandlers.OnMouseDown(Sender, Button, Shift, X, Y);
  if (!GetActive()) return;
  TAControl* target = HitTest(X, Y);
  if (!PassesModalFilter(target) || !target) return;
  // Recorded first: a handler that destroys the control then clears the reference.
  SetPreviousControl(target);
  if (target->GetEnabled()) target->MouseDown(Button, Shift, X, Y);
}

void TAControlManager::HostMouseMove(TObject* Sender, TShiftState Shift, float X, float Y) {
  if (FOwnerHandlers.OnMouseMove) FOwnerHandlers.OnMouseMove(Sender, Shift, X, Y);
  if (!GetActive()) return;
  TAControl* target = Shift == TShiftState{ssLeft} ? GetPreviousControl() : HitTest(X, Y);
  if (!PassesModalFilter(target)) return;
  SetPreviousControl(target);
  if (IsUsable(target)) target->MouseMove(Shift, X, Y);
}

void TAControlManager::HostMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (FOwnerHandlers.OnMouseUp) FOwnerHandlers.OnMouseUp(Sender, Button, Shift, X, Y);
  if (!GetActive()) return;
  TAControl* target = Button == mbLeft ? GetPreviousControl() : HitTest(X, Y);
  if (!target) return;
  SetPreviousControl(target);  // first, as in HostMouseDown
  if (IsUsable(target)) target->MouseUp(Button, Shift, X, Y);
}

void TAControlManager::HostMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, bool& Handled) {
  if (FOwnerHandlers.OnMouseWheel) FOwnerHandlers.OnMouseWheel(Sender, Shift, WheelDelta, Handled);
  if (GetActive() && IsUsable(GetPreviousControl())) GetPreviousControl()->MouseWheel(Shift, WheelDelta);
}

}  // namespace nuvek
