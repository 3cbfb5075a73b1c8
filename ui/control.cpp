#include "ui/control.h"

#include <algorithm>

#include "ui/control_names.h"
#include "ui/errors.h"
#include "ui/hit_boxes.h"
#include "ui/manager.h"
#include "ui/wcontrol.h"

namespace nuvek {

TPointF TAControl::LastPointerPos;

NUVEK_DEFINE_CLASS(TAControl, TComponent, [](auto& t) {
  t.Property("Enabled", &TAControl::GetEnabled, &TAControl::SetEnabled);
  t.Property("Left", &TAControl::FLeft, &TAControl::SetLeft);
  t.Property("Top", &TAControl::FTop, &TAControl::SetTop);
  t.Property("Width", &TAControl::FWidth, &TAControl::SetWidth);
  t.Property("Height", &TAControl::FHeight, &TAControl::SetHeight);
  t.Property("Visible", &TAControl::FVisible, &TAControl::SetVisible);
})

TAControl::TAControl(TComponent* AOwner) : TAControl(AOwner, TKind::Plain) {}

TAControl::TAControl(TComponent* AOwner, TKind Kind) : TComponent(AOwner), FKind(Kind) {
  if (Kind == TKind::Plain) {
    if (auto* parent = AsWindow(AOwner)) {
      parent->InsertControl(this);
      SetControlManager(parent->GetControlManager());
    }
  }
}

TAControl::~TAControl() { DetachFromTree(); }

TWControl* TAControl::AsWindow(TComponent* AComponent) {
  TAControl* control = AComponent ? AComponent->AsControl() : nullptr;
  return control && control->FKind == TKind::Windowed ? static_cast<TWControl*>(control) : nullptr;
}

void TAControl::DetachFromTree() {
  if (FParent) FParent->RemoveControl(this);
  if (FControlManager) FControlManager->ControlDestroyed(this);
}

void TAControl::Assign(const TPersistent* Source) {
  TReadingScope reading(*this);
  TComponent::Assign(Source);
}

void TAControl::AssignTo(TPersistent* Dest) const {
  auto* dest = dynamic_cast<TAControl*>(Dest);
  if (!dest) {
    TComponent::AssignTo(Dest);
    return;
  }
  try {
    dest->SetName(GetName());
  } catch (const EComponentError&) {
    // The copy keeps its own name when the source's cannot be taken.
  }
  dest->SetTag(GetTag());
  dest->SetEnabled(GetEnabled());
  dest->SetHeight(FHeight);
  dest->SetLeft(FLeft);
  dest->OnClick = OnClick;
  dest->OnDblClick = OnDblClick;
  dest->OnMouseDown = OnMouseDown;
  dest->OnMouseMove = OnMouseMove;
  dest->OnMouseUp = OnMouseUp;
  dest->OnMouseWheel = OnMouseWheel;
  dest->OnResize = OnResize;
  dest->SetTop(FTop);
  dest->FWheelAccumulator = FWheelAccumulator;
  dest->SetWidth(FWidth);
  dest->SetVisible(FVisible);
}

void TAControl::ReadState(TReader& Reader) {
  TReadingScope reading(*this);
  TComponent::ReadState(Reader);
}

// Sums wrap like the hit test's (OffsetBy): positions read from a file may be extreme.
std::int32_t TAControl::GetClientLeft() const {
  std::int32_t x = FLeft;
  for (const TAControl* p = FParent; p; p = p->FParent) x = OffsetBy(x, p->FLeft);
  return x;
}

std::int32_t TAControl::GetClientTop() const {
  std::int32_t y = FTop;
  for (const TAControl* p = FParent; p; p = p->FParent) y = OffsetBy(y, p->FTop);
  return y;
}

TRectF TAControl::GetClientRect() const {
  return {0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)};
}

bool TAControl::GetEnabled() const { return FEnabled; }

TWControl* TAControl::GetHandle() const { return dynamic_cast<TWControl*>(GetHandleControl()); }

void TAControl::SetControlManager(TCustomManager* Manager) { FControlManager = Manager; }
void TAControl::SetEnabled(bool Value) { FEnabled = Value; }
void TAControl::SetLeft(std::int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
void TAControl::SetTop(std::int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
void TAControl::SetWidth(std::int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
void TAControl::SetHeight(std::int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }

void TAControl::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                          std::int32_t AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FParent) FParent->InvalidateHitIndex();
  Resize();
}

void TAControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (!Value)
    if (auto* w = dynamic_cast<TWControl*>(this)) w->DoExit();
}

bool TAControl::IsRestoring() const { return GetComponentState().Contains(csReading); }

void TAControl::SetName(std::u16string NewName) {
  if (NewName == GetName()) return;
  const std::size_t hash = CheckNewName(NewName);
  if (FParent) FParent->CountName(GetName(), -1);
  StoreName(std::move(NewName), hash);
  if (FParent) FParent->CountName(GetName(), 1);
}

void TAControl::SetParent(TWControl* AParent) {
  if (AParent == FParent || AParent == static_cast<const void*>(this)) return;
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

bool TAControl::DoMouseWheelDown(TShiftState, int) { return false; }
bool TAControl::DoMouseWheelUp(TShiftState, int) { return false; }

bool TAControl::IsVisible() const {
  if (!FVisible) return false;
  for (const TAControl* p = FParent; p && p->FParent; p = p->FParent)
    if (!p->FVisible) return false;
  return true;
}

TComponent* TAControl::GetParentComponent() const { return FParent; }
bool TAControl::HasParent() const { return FParent != nullptr; }

void TAControl::SetParentComponent(TComponent* Value) {
  if (Value == FParent) return;
  if (auto* w = AsWindow(Value)) SetParent(w);
}

void TAControl::Paint() {}

void TAControl::Resize() {
  if (OnResize) OnResize(this);
}

void TAControl::SetZOrder(bool TopMost) {
  if (!FParent) return;
  FParent->InvalidateHitIndex();
  auto move = [&](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost) list.push_back(item);
    else list.insert(list.begin(), item);
  };
  if (FKind == TKind::Windowed) {
    if (FParent->FWControls) move(*FParent->FWControls, static_cast<TWControl*>(this));
  } else if (FParent->FControls) {
    move(*FParent->FControls, this);
  }
}

bool TAControl::PointerInside() const {
  const float x = static_cast<float>(GetClientLeft());
  const float y = static_cast<float>(GetClientTop());
  const TRectF r{x, y, x + static_cast<float>(FWidth), y + static_cast<float>(FHeight)};
  return r.Contains(LastPointerPos);
}

void TAControl::Click() {
  if (PointerInside() && OnClick) OnClick(this);
}

void TAControl::DblClick() {
  if (PointerInside() && OnDblClick) OnDblClick(this);
}

void TAControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FControlState.Include(csClicked);
  LastPointerPos = {X, Y};
  if (TCustomManager* mgr = FControlManager) {
    TWControl* active = mgr->GetActiveControl();
    if (active != static_cast<const void*>(this)) {
      TAControl* handleControl = GetHandleControl();
      TWControl* handle = GetHandle();
      handleControl->BringToFront();
      if (!active) {
        if (handle) {
          handle->SetFocus();
          handle->SelectFirst();
        }
      } else if (FKind == TKind::Windowed) {
        auto* self = static_cast<TWControl*>(this);
        if (!self->FindChildControl(active->GetName(), false)) {
          self->SetFocus();
          self->SelectFirst();
        }
      } else if (handle && !handle->FindChildControl(active->GetName(), false)) {
        handle->SetFocus();
        handle->SelectFirst();
      }
    }
  }
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TAControl::MouseMove(TShiftState Shift, float X, float Y) {
  LastPointerPos = {X, Y};
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TAControl::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  FControlState.Exclude(csClicked);
  LastPointerPos = {X, Y};
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  Click();
}

bool TAControl::MouseWheel(TShiftState Shift, int WheelDelta) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, handled);
  handled = WheelDelta < 0 ? DoMouseWheelDown(Shift, WheelDelta) : DoMouseWheelUp(Shift, WheelDelta);
  return handled;
}

std::u16string UniqueControlName(const TComponent* AOwner, std::u16string_view Base) {
  const auto* owner = dynamic_cast<const TAControl*>(AOwner);
  const TWControl* scope = owner ? dynamic_cast<const TWControl*>(owner->GetHandleControl()) : nullptr;
  return scope ? NameUniqueBelow(*scope, Base) : std::u16string(Base) + u"1";
}

void TAControl::MouseEnter() {}
void TAControl::MouseLeave() {}

}  // namespace nuvek
