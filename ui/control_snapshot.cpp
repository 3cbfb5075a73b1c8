#include "ui/control_snapshot.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "ui/component.h"
#include "ui/control.h"
#include "ui/errors.h"
#include "ui/wcontrol.h"

namespace nuvek {

namespace {

void Flatten(const TClassInfo& AClass, std::vector<const TPropInfo*>& APath, const std::string& APrefix,
             std::vector<TFlatProperty>& AOut, int ADepth) {
  // Style values nest a few levels at most; the bound only guards against a cycle.
  if (ADepth > 8) return;
  for (const TPropInfo* prop : AClass.Properties()) {
    APath.push_back(prop);
    const std::string name = APrefix.empty() ? prop->Name : APrefix + "." + prop->Name;
    if (prop->Kind == TPropertyKind::Class) {
      if (prop->GetObj && prop->ClassType) Flatten(*prop->ClassType, APath, name, AOut, ADepth + 1);
    } else if (!prop->IsReadOnly()) {
      AOut.push_back(TFlatProperty{APath, name});
    }
    APath.pop_back();
  }
}

// The object holding the property's value: the instance itself or a nested style value.
const TPersistent* Holder(const TPersistent& AInstance, const TFlatProperty& AProperty) {
  const TPersistent* holder = &AInstance;
  for (std::size_t i = 0; holder && i + 1 < AProperty.Path.size(); ++i) holder = AProperty.Path[i]->GetObj(*holder);
  return holder;
}

}  // namespace

bool TFlatProperty::IsString() const { return Path.back()->Kind == TPropertyKind::String; }

const std::vector<TFlatProperty>& FlatProperties(const TClassInfo& AClass) {
  static std::mutex lock;
  static std::map<const TClassInfo*, std::unique_ptr<std::vector<TFlatProperty>>> cache;
  const std::lock_guard guard(lock);
  std::unique_ptr<std::vector<TFlatProperty>>& entry = cache[&AClass];
  if (!entry) {
    entry = std::make_unique<std::vector<TFlatProperty>>();
    std::vector<const TPropInfo*> path;
    Flatten(AClass, path, std::string(), *entry, 0);
  }
  return *entry;
}

TSnapshotValue ReadValue(const TPersistent& AInstance, const TFlatProperty& AProperty) {
  TSnapshotValue value;
  const TPersistent* holder = Holder(AInstance, AProperty);
  if (!holder) return value;
  const TPropInfo& prop = *AProperty.Path.back();
  if (prop.Kind == TPropertyKind::String)
    value.Str = prop.GetStr(*holder);
  else
    value.Ord = prop.GetOrd(*holder);
  return value;
}

void WriteValue(TPersistent& AInstance, const TFlatProperty& AProperty, const TSnapshotValue& AValue) {
  auto* holder = const_cast<TPersistent*>(Holder(AInstance, AProperty));
  if (!holder) return;
  const TPropInfo& prop = *AProperty.Path.back();
  if (prop.Kind == TPropertyKind::String)
    prop.SetStr(*holder, AValue.Str);
  else
    prop.SetOrd(*holder, AValue.Ord);
}

TControlSnapshot CaptureControl(const TAControl& AControl) {
  TControlSnapshot snapshot;
  snapshot.Class = &AControl.ClassInfo();
  snapshot.Name = AControl.GetName();
  const std::vector<TFlatProperty>& props = FlatProperties(*snapshot.Class);
  snapshot.Values.reserve(props.size());
  for (const TFlatProperty& prop : props) snapshot.Values.push_back(ReadValue(AControl, prop));
  return snapshot;
}

void RestoreControl(TAControl& AControl, const TControlSnapshot& ASnapshot) {
  if (AControl.GetName() != ASnapshot.Name) AControl.SetName(ASnapshot.Name);
  if (ASnapshot.Class != &AControl.ClassInfo()) return;  // another kind: only the name fits
  const std::vector<TFlatProperty>& props = FlatProperties(AControl.ClassInfo());
  const std::size_t count = std::min(props.size(), ASnapshot.Values.size());
  for (int pass = 0; pass < 2; ++pass) {
    bool settled = true;
    for (std::size_t i = 0; i < count; ++i) {
      if (ReadValue(AControl, props[i]) == ASnapshot.Values[i]) continue;
      WriteValue(AControl, props[i], ASnapshot.Values[i]);
      settled = false;
    }
    if (settled) break;
  }
}

int TTreeSnapshot::Count() const {
  int count = 1;
  for (const TTreeSnapshot& child : Children) count += child.Count();
  return count;
}

TTreeSnapshot CaptureTree(const TAControl& AControl) {
  TTreeSnapshot tree;
  tree.Self = CaptureControl(AControl);
  if (const auto* container = dynamic_cast<const TWControl*>(&AControl)) {
    const int count = container->ControlCount();
    tree.Children.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) tree.Children.push_back(CaptureTree(*container->GetControl(i)));
  }
  return tree;
}

void RestoreTree(TAControl& AControl, const TTreeSnapshot& ASnapshot) {
  RestoreControl(AControl, ASnapshot.Self);
  auto* container = dynamic_cast<TWControl*>(&AControl);
  if (!container) return;
  const int count = std::min<int>(container->ControlCount(), static_cast<int>(ASnapshot.Children.size()));
  for (int i = 0; i < count; ++i)
    RestoreTree(*container->GetControl(i), ASnapshot.Children[static_cast<std::size_t>(i)]);
}

int ChildIndex(const TAControl& AControl) {
  const TWControl* parent = AControl.GetParent();
  if (!parent) return -1;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (parent->GetControl(i) == &AControl) return i;
  return -1;
}

namespace {

std::int64_t StoredTabOrder(const TControlSnapshot& ASnapshot) {
  const std::vector<TFlatProperty>& props = FlatProperties(*ASnapshot.Class);
  for (std::size_t i = 0; i < props.size() && i < ASnapshot.Values.size(); ++i)
    if (props[i].Path.size() == 1 && props[i].Name == "TabOrder") return ASnapshot.Values[i].Ord;
  return -1;
}

TAControl* Build(const TTreeSnapshot& ASnapshot, TWControl& AParent, const TRebuildOptions& AOptions) {
  if (!ASnapshot.Self.Class || !ASnapshot.Self.Class->CanCreate())
    throw EClassNotFound("Class " + std::string(ASnapshot.Self.Class ? ASnapshot.Self.Class->Name() : "") +
                         " not found");
  TComponent* made = ASnapshot.Self.Class->Create(&AParent);
  auto* control = dynamic_cast<TAControl*>(made);
  if (!control) {
    delete made;
    throw EClassNotFound("Class " + std::string(ASnapshot.Self.Class->Name()) + " not found");
  }
  try {
    TControlSnapshot self = ASnapshot.Self;
    if (AOptions.NameAllowed && !AOptions.NameAllowed(AParent, self.Name)) self.Name = control->GetName();
    RestoreControl(*control, self);
    if (auto* container = dynamic_cast<TWControl*>(control)) {
      for (const TTreeSnapshot& child : ASnapshot.Children) Build(child, *container, AOptions);
      // Each windowed child took its tab place among the children made before it;
      // placing them again in rising order gives every one its stored place.
      std::vector<std::pair<std::int64_t, TWControl*>> order;
      const int built = std::min<int>(container->ControlCount(), static_cast<int>(ASnapshot.Children.size()));
      for (int i = 0; i < built; ++i)
        if (auto* w = dynamic_cast<TWControl*>(container->GetControl(i)))
          order.emplace_back(StoredTabOrder(ASnapshot.Children[static_cast<std::size_t>(i)].Self), w);
      std::stable_sort(order.begin(), order.end(),
                       [](const auto& A, const auto& B) { return A.first < B.first; });
      for (const auto& [tab, w] : order)
        if (tab >= 0) w->SetTabOrder(static_cast<TTabOrder>(tab));
    }
  } catch (...) {
    delete control;
    throw;
  }
  return control;
}

}  // namespace

TAControl* RebuildTree(const TTreeSnapshot& ASnapshot, TWControl& AParent, int AIndex,
                       const TRebuildOptions& AOptions) {
  TAControl* control = Build(ASnapshot, AParent, AOptions);
  if (AIndex >= 0) AParent.SetChildOrder(control, AIndex);
  return control;
}

}  // namespace nuvek
