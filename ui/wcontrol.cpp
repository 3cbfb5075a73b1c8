#include "ui/wcontrol.h"

#include <algorithm>

#include "ui/hit_boxes.h"
#include "ui/manager.h"
#include "ui/text.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TWControl, TAControl, [](auto& t) {
  t.Property("TabOrder", &TWControl::GetTabOrder, &TWControl::SetTabOrder).Typed("TTabOrder");
  t.Property("TabStop", &TWControl::FTabStop, &TWControl::SetTabStop).StoredInPlace();
})

NUVEK_DEFINE_CLASS(TWRoot, TWControl, nullptr)

namespace {

template <class List, class Item>
void EraseItem(std::unique_ptr<List>& list, Item* item) {
  if (!list) return;
  if (!list->empty() && list->back() == item) {
    list->pop_back();
  } else {
    auto it = std::find(list->begin(), list->end(), item);
    if (it != list->end()) list->erase(it);
  }
  if (list->empty()) list.reset();
}

template <class List, class Item>
void Append(std::unique_ptr<List>& list, Item* item) {
  if (!list) list = std::make_unique<List>();
  list->push_back(item);
}

}  // namespace

TWControl::TWControl(TComponent* AOwner) : TAControl(AOwner, TKind::Windowed) {
  if (auto* parent = AsWindow(AOwner)) {
    parent->InsertControl(this);
    SetControlManager(parent->GetControlManager());
  }
}

TWControl::~TWControl() {
  SetComponentStateFlag(csDestroying, true);
  while (ControlCount() > 0) {
    TAControl* child = GetControl(ControlCount() - 1);
    RemoveControl(child);
    delete child;  // leaves its owner's list as it goes
  }
  DetachFromTree();
}

void TWControl::AssignTo(TPersistent* Dest) const {
  TAControl::AssignTo(Dest);
  auto* dest = dynamic_cast<TWControl*>(Dest);
  if (!dest) return;
  dest->SetTabStop(FTabStop);
  dest->OnEnter = OnEnter;
  dest->OnExit = OnExit;
  dest->OnKeyDown = OnKeyDown;
  dest->OnKeyUp = OnKeyUp;
  const int count = ControlCount();
  for (int i = 0; i < count; ++i) {
    const TAControl* child = GetControl(i);
    TComponent* copy = child->ClassInfo().Create(dest);  // owned by dest
    if (copy) copy->Assign(child);
  }
}

void TWControl::InsertControl(TAControl* AControl) {
  if (!AControl || AControl == this || AControl->FParent == this) return;
  AControl->ValidateContainer(this);
  if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
  if (AControl->FKind == TKind::Windowed) {
    auto* w = static_cast<TWControl*>(AControl);
    Append(FWControls, w);
    Append(FTabList, w);
    w->FTabIndex = FTabList->size() - 1;
  } else {
    Append(FControls, AControl);
  }
  AControl->FParent = this;
  CountNamesBelow(*AControl, 1);
  InvalidateHitIndex();
  if (TWControl* parent = GetParent()) parent->InvalidateHitIndex();  // may have become a container
  if (TCustomManager* mgr = GetControlManager()) {
    const TWRoot* root = mgr->GetRoot();
    if (this == static_cast<const void*>(root)) {
      AControl->FHandle = nullptr;
    } else {
      TAControl* top = this;
      while (top->FParent && top->FParent != static_cast<const void*>(root)) top = top->FParent;
      AControl->FHandle = top;
    }
  }
}

void TWControl::AdoptControl(TAControl* AControl) {
  if (!AControl || AControl == this) return;
  AControl->ChangeOwner(this);
  InsertControl(AControl);
  TCustomManager* manager = GetControlManager();
  TAControl* top = AControl->GetHandleControl();
  std::vector<TAControl*> pending{AControl};
  while (!pending.empty()) {
    TAControl* next = pending.back();
    pending.pop_back();
    next->SetControlManager(manager);
    if (next != AControl && manager) next->FHandle = top;
    if (auto* container = dynamic_cast<TWControl*>(next))
      for (int i = 0; i < container->ControlCount(); ++i) pending.push_back(container->GetControl(i));
  }
}

void TWControl::RemoveControl(TAControl* AControl) {
  if (!AControl || AControl->FParent != this) return;
  if (AControl->FKind == TKind::Windowed) {
    // Compared as plain controls: the child may already be past its windowed destructor.
    // Searched from the end, where a window being destroyed takes its children from.
    auto erase = [&](std::unique_ptr<TWControlList>& list) -> std::size_t {
      if (!list) return 0;
      auto it = std::find_if(list->rbegin(), list->rend(),
                             [&](TWControl* w) { return static_cast<TAControl*>(w) == AControl; });
      if (it == list->rend()) return list->size();
      const auto at = static_cast<std::size_t>(list->rend() - it) - 1;
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(at));
      if (list->empty()) list.reset();
      return at;
    };
    NumberTabs(erase(FTabList));
    erase(FWControls);
  } else {
    EraseItem(FControls, AControl);
  }
  CountNamesBelow(*AControl, -1);
  AControl->FParent = nullptr;
  AControl->FHandle = nullptr;
  InvalidateHitIndex();
  if (TWControl* parent = GetParent()) parent->InvalidateHitIndex();
}

const TNameNumbers& TWControl::NameNumbersBelow() const {
  KeepNamesBelow();
  return FNamesBelow;
}

void TWControl::KeepNamesBelow() const {
  if (FNamesBelowKept) return;
  TNameNumbers numbers;
  if (FControls)
    for (const TAControl* c : *FControls) numbers.Add(c->GetName());
  if (FWControls)
    for (const TWControl* w : *FWControls) {
      numbers.Add(w->GetName());
      w->KeepNamesBelow();
      numbers.Add(w->FNamesBelow);
    }
  FNamesBelow = std::move(numbers);
  FNamesBelowKept = true;
}

void TWControl::CountNamesBelow(const TAControl& Control, int Sign) {
  if (!FNamesBelowKept) return;
  // A windowed child past its own destructor has nothing left below it.
  const TWControl* window = Control.FKind == TKind::Windowed && !Control.GetComponentState().Contains(csDestroying)
                                ? &static_cast<const TWControl&>(Control)
                                : nullptr;
  if (window) window->KeepNamesBelow();  // joining a window that keeps them
  const TNameNumbers* below = window ? &window->FNamesBelow : nullptr;
  if (Control.GetName().empty() && (!below || below->Empty())) return;
  for (TWControl* w = this; w && w->FNamesBelowKept; w = w->GetParent()) {
    if (Sign > 0) {
      w->FNamesBelow.Add(Control.GetName());
      if (below) w->FNamesBelow.Add(*below);
    } else {
      w->FNamesBelow.Remove(Control.GetName());
      if (below) w->FNamesBelow.Remove(*below);
    }
  }
}

void TWControl::CountName(std::u16string_view Name, int Sign) {
  if (Name.empty()) return;
  for (TWControl* w = this; w && w->FNamesBelowKept; w = w->GetParent()) {
    if (Sign > 0) w->FNamesBelow.Add(Name);
    else w->FNamesBelow.Remove(Name);
  }
}

TAControl* TWControl::GetControl(int Index) const {
  if (Index < 0) return nullptr;
  const int plain = FControls ? static_cast<int>(FControls->size()) : 0;
  if (Index < plain) return (*FControls)[static_cast<std::size_t>(Index)];
  Index -= plain;
  if (FWControls && Index < static_cast<int>(FWControls->size()))
    return (*FWControls)[static_cast<std::size_t>(Index)];
  return nullptr;
}

int TWControl::ControlCount() const {
  return (FControls ? static_cast<int>(FControls->size()) : 0) +
         (FWControls ? static_cast<int>(FWControls->size()) : 0);
}

TAControl* TWControl::FindChildControl(std::u16string_view ControlName, bool AllLevels) const {
  if (FControls)
    for (TAControl* c : *FControls)
      if (SameText(c->GetName(), ControlName)) return c;
  if (FWControls)
    for (TWControl* w : *FWControls) {
      if (SameText(w->GetName(), ControlName)) return w;
      if (AllLevels)
        if (TAControl* found = w->FindChildControl(ControlName, true)) return found;
    }
  return nullptr;
}

namespace {

// Absolute origin of C: its own position plus that of every ancestor.
void AbsoluteOrigin(const TAControl* C, std::int32_t& X, std::int32_t& Y) {
  X = Y = 0;
  for (; C; C = C->GetParent()) {
    X = OffsetBy(X, C->GetLeft());
    Y = OffsetBy(Y, C->GetTop());
  }
}

}  // namespace

void TWControl::InvalidateHitIndex() {
  if (FHitIndex) FHitIndex->Valid = false;
}

const TWControl::THitIndex& TWControl::HitIndex() const {
  if (!FHitIndex) FHitIndex = std::make_unique<THitIndex>();
  THitIndex& index = *FHitIndex;
  if (index.Valid) return index;
  index.Plain.Clear();
  index.Windowed.Clear();
  index.Containers.clear();
  if (FControls)
    for (const TAControl* c : *FControls) index.Plain.Add(c->FLeft, c->FTop, c->FWidth, c->FHeight);
  if (FWControls)
    for (std::size_t i = 0; i < FWControls->size(); ++i) {
      const TWControl* w = (*FWControls)[i];
      index.Windowed.Add(w->FLeft, w->FTop, w->FWidth, w->FHeight);
      if (w->FWControls) index.Containers.push_back(static_cast<std::ptrdiff_t>(i));
    }
  index.Valid = true;
  return index;
}

TAControl* TWControl::LastPlainAt(TPointF Pos, std::int32_t OX, std::int32_t OY) const {
  if (!FControls) return nullptr;
  const THitBoxes& boxes = HitIndex().Plain;
  for (std::ptrdiff_t end = static_cast<std::ptrdiff_t>(boxes.Size()); end > 0;) {
    const std::ptrdiff_t i = boxes.LastHit(0, end, Pos, OX, OY);
    if (i < 0) break;
    if (TAControl* c = (*FControls)[static_cast<std::size_t>(i)]; c->IsVisible()) return c;
    end = i;
  }
  return nullptr;
}

TAControl* TWControl::ControlAtPos(TPointF Pos, bool, bool AllowWControls, bool AllLevels) const {
  std::int32_t ox, oy;
  AbsoluteOrigin(this, ox, oy);
  return ControlAt(Pos, ox, oy, AllowWControls, AllLevels);
}

// The front-most windowed child is searched first. Children with windowed children of
// their own are searched into (when AllLevels) before their own box is tested; between
// them, the boxes are scanned in blocks. This control's origin is passed down instead
// of being summed again for every child.
TAControl* TWControl::ControlAt(TPointF Pos, std::int32_t OX, std::int32_t OY, bool AllowWControls,
                                bool AllLevels) const {
  TAControl* result = nullptr;
  if (AllowWControls && FWControls) {
    const THitIndex& index = HitIndex();
    std::size_t containers = AllLevels ? index.Containers.size() : 0;
    std::ptrdiff_t end = static_cast<std::ptrdiff_t>(index.Windowed.Size());
    while (!result && end > 0) {
      const std::ptrdiff_t container = containers > 0 ? index.Containers[containers - 1] : -1;
      const std::ptrdiff_t i = index.Windowed.LastHit(container + 1, end, Pos, OX, OY);
      if (i >= 0) {
        TWControl* child = (*FWControls)[static_cast<std::size_t>(i)];
        if (child->IsVisible()) result = child;
        end = i;
        continue;
      }
      if (container < 0) break;
      TWControl* child = (*FWControls)[static_cast<std::size_t>(container)];
      result = child->ControlAt(Pos, OffsetBy(OX, child->FLeft), OffsetBy(OY, child->FTop), true, true);
      if (!result && index.Windowed.LastHit(container, container + 1, Pos, OX, OY) == container &&
          child->IsVisible())
        result = child;
      end = container;
      --containers;
    }
  }
  if (result && result->FKind == TKind::Windowed) {
    std::int32_t x, y;
    AbsoluteOrigin(result, x, y);
    if (TAControl* plain = static_cast<TWControl*>(result)->LastPlainAt(Pos, x, y)) result = plain;
  }
  if (!result) result = LastPlainAt(Pos, OX, OY);
  return result;
}

TTabOrder TWControl::GetTabOrder() const {
  const TWControl* parent = GetParent();
  if (!parent || !parent->FTabList) return -1;
  const auto& list = *parent->FTabList;
  if (FTabIndex < list.size() && list[FTabIndex] == this) return static_cast<TTabOrder>(FTabIndex);
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? TTabOrder{-1} : static_cast<TTabOrder>(it - list.begin());
}

void TWControl::NumberTabs(std::size_t From) {
  if (!FTabList) return;
  for (std::size_t i = From; i < FTabList->size(); ++i) (*FTabList)[i]->FTabIndex = i;
}

void TWControl::SetTabOrder(TTabOrder Value) {
  if (IsRestoring()) {
    FStoredTabOrder = Value;
    return;
  }
  const int current = GetTabOrder();
  if (current < 0) return;
  auto& list = *GetParent()->FTabList;
  const int target = std::clamp<int>(Value, 0, static_cast<int>(list.size()) - 1);
  if (target == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + target, this);
  GetParent()->NumberTabs(static_cast<std::size_t>(std::min(current, target)));
}

void TWControl::GetTabOrderList(TWControlList& List) const {
  if (!FTabList) return;
  for (TWControl* w : *FTabList) {
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

bool TWControl::CanFocus() const {
  const TCustomManager* mgr = GetControlManager();
  if (!mgr) return false;
  const TWRoot* root = mgr->GetRoot();
  const TAControl* c = this;
  while (c->GetParent() != root) {
    if (!c->GetParent()) return false;  // not inside the manager's tree
    if (!c->GetVisible() || !c->GetEnabled()) return false;
    c = c->GetParent();
  }
  return true;
}

void TWControl::SetFocus() {
  if (!CanFocus()) return;
  TCustomManager* mgr = GetControlManager();
  TWControl* active = mgr->GetActiveControl();
  if (active && active != this) active->DoExit();
  mgr->SetActiveControl(this);
  DoEnter();
}

void TWControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWControl::DoExit() {
  if (OnExit) OnExit(this);
}

TWControl* TWControl::FindNextControl(TWControl* CurControl, bool GoForward, bool CheckTabStop,
                                      bool CheckParent) const {
  TWControlList list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), CurControl);
  int start = found != list.end() ? static_cast<int>(found - list.begin()) : (GoForward ? count - 1 : 0);
  int i = start;
  do {
    i = GoForward ? (i + 1) % count : (i == 0 ? count - 1 : i - 1);
    TWControl* c = list[static_cast<std::size_t>(i)];
    if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->GetParent() == this))
      return c;
  } while (i != start);
  return nullptr;
}

void TWControl::SelectFirst() {
  TWControl* c = FindNextControl(nullptr, true, true, false);
  if (!c) c = FindNextControl(nullptr, true, false, false);
  if (c) c->SetFocus();
}

void TWControl::SelectNext(TWControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
    c->SetFocus();
}

void TWControl::KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (Key == vk::Tab) {
    TWControl* handle = GetHandle();
    if (handle) {
      if (Shift == TShiftState{ssShift} || Shift == TShiftState{ssShift, ssCtrl})
        handle->SelectNext(this, false, true);
      else if (Shift == TShiftState{ssCtrl} || Shift.Empty())
        handle->SelectNext(this, true, true);
    }
  }
  if (OnKeyDown) OnKeyDown(this, Key, KeyChar, Shift);
}

void TWControl::KeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, KeyChar, Shift);
}

void TWControl::KeyPress(char16_t&) {}

void TWControl::Paint() {
  // By index: a paint handler may change the tree.
  for (std::size_t i = 0; FControls && i < FControls->size(); ++i)
    if (TAControl* c = (*FControls)[i]; c->GetVisible()) c->Paint();
  for (std::size_t i = 0; FWControls && i < FWControls->size(); ++i)
    if (TWControl* c = (*FWControls)[i]; c->GetVisible()) c->Paint();
}

void TWControl::GetChildren(const TGetChildProc& Proc, TComponent*) {
  const int count = ControlCount();
  for (int i = 0; i < count; ++i) Proc(GetControl(i));
}

TComponent* TWControl::GetChildOwner() { return this; }

void TWControl::Loaded() {
  TAControl::Loaded();
  if (!FTabList) return;
  // Stored orders first, by value; children without one keep their place after them.
  auto key = [&](const TWControl* W, std::size_t Index) {
    return W->FStoredTabOrder ? std::int64_t{*W->FStoredTabOrder} : std::int64_t{1} << 40 | std::int64_t(Index);
  };
  // A file written by this system lists them in tab order already: nothing to sort then.
  bool sorted = true;
  for (std::size_t i = 1; sorted && i < FTabList->size(); ++i)
    sorted = key((*FTabList)[i - 1], i - 1) <= key((*FTabList)[i], i);
  if (!sorted) {
    std::vector<std::pair<std::int64_t, TWControl*>> order;
    for (std::size_t i = 0; i < FTabList->size(); ++i) order.emplace_back(key((*FTabList)[i], i), (*FTabList)[i]);
    std::stable_sort(order.begin(), order.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (std::size_t i = 0; i < order.size(); ++i) (*FTabList)[i] = order[i].second;
    NumberTabs(0);
  }
  for (TWControl* w : *FTabList) w->FStoredTabOrder.reset();
}

void TWControl::SetChildOrder(TComponent* Child, int Order) {
  auto* control = dynamic_cast<TAControl*>(Child);
  if (!control) return;
  // 64 bits: a stored child position may be any 32-bit number.
  auto move = [](auto& list, auto* item, std::int64_t pos) {
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), item);
    if (it == list->end()) return;
    list->erase(it);
    pos = std::clamp<std::int64_t>(pos, 0, static_cast<std::int64_t>(list->size()));
    list->insert(list->begin() + pos, item);
  };
  InvalidateHitIndex();
  if (auto* w = dynamic_cast<TWControl*>(control)) {
    const std::int64_t plain = FControls ? static_cast<std::int64_t>(FControls->size()) : 0;
    move(FWControls, w, Order - plain);
  } else {
    move(FControls, control, Order);
  }
}

TWRoot::TWRoot(TComponent* AOwner) : TWControl(AOwner) {}

void TWRoot::AssignTo(TPersistent* Dest) const {
  TWControl::AssignTo(Dest);
  if (auto* root = dynamic_cast<TWRoot*>(Dest)) {
    const int count = root->ControlCount();
    for (int i = 0; i < count; ++i) root->GetControl(i)->SetVisible(false);
  }
}

}  // namespace nuvek
