#include "editor/runtime_props.h"

#include "editor/control_kinds.h"
#include "editor/types.h"
#include "ui/control.h"

#include <string>

namespace nuvek {

// --- Names resolved at start-up ------------------------------------------------------------

namespace {

std::vector<const TRuntimeName*>& Declared() {
  static std::vector<const TRuntimeName*> names;
  return names;
}

}  // namespace

TRuntimeName::TRuntimeName(const char* AName, std::initializer_list<TEditorControlType> AKinds)
    : FName(AName), FKinds(AKinds) {
  Declared().push_back(this);
}

TRuntimeName::~TRuntimeName() { std::erase(Declared(), this); }

void TRuntimeName::Resolve() const {
  if (FDone) return;
  std::vector<TResolved> resolved;
  for (TEditorControlType kind : FKinds) {
    const TPropInfo& prop = ResolveRuntimeName(kind, FName);  // first: it throws for a kind without a class
    resolved.push_back({&ControlKind(kind).RuntimeClass(), &prop});
  }
  FResolved = std::move(resolved);
  FDone = true;
}

const TPropInfo* TRuntimeName::Of(const TPersistent* AObject) const {
  if (!AObject) return nullptr;
  Resolve();
  const TClassInfo& cls = AObject->ClassInfo();
  for (const TResolved& r : FResolved)
    if (&cls == r.Class) return r.Prop;
  for (const TResolved& r : FResolved)
    if (cls.InheritsFrom(*r.Class)) return r.Prop;
  return cls.FindProperty(FName);  // a class the name was not declared for
}

const TPropInfo& ResolveRuntimeName(TEditorControlType AKind, std::string_view AName) {
  const TControlKind& kind = ControlKind(AKind);
  const TPropInfo* prop = kind.Kind == AKind && kind.RuntimeClass ? kind.RuntimeClass().FindProperty(AName) : nullptr;
  if (!prop)
    throw std::logic_error("runtime property \"" + std::string(AName) + "\" of kind " +
                           std::to_string(static_cast<int>(AKind)) + ": its runtime class does not publish it");
  return *prop;
}

void ResolveRuntimeNames() {
  for (const TRuntimeName* name : Declared()) name->Resolve();
}

// --- Reading and writing -------------------------------------------------------------------

const TPropInfo* RuntimeProp(const TPersistent* AObject, std::string_view AName) {
  return AObject ? AObject->ClassInfo().FindProperty(AName) : nullptr;
}

namespace {

QString StringOf(const TPersistent* AObject, const TPropInfo* AProp) {
  if (!AProp || !AProp->GetStr) return {};
  return QString::fromStdU16String(AProp->GetStr(*AObject));
}

void SetStringOf(TPersistent* AObject, const TPropInfo* AProp, const QString& AValue) {
  if (AProp && AProp->SetStr) AProp->SetStr(*AObject, AValue.toStdU16String());
}

std::int64_t OrdOf(const TPersistent* AObject, const TPropInfo* AProp) {
  return AProp && AProp->GetOrd ? AProp->GetOrd(*AObject) : 0;
}

void SetOrdOf(TPersistent* AObject, const TPropInfo* AProp, std::int64_t AValue) {
  if (AProp && AProp->SetOrd) AProp->SetOrd(*AObject, AValue);
}

QString EnumNameOf(const TPersistent* AObject, const TPropInfo* AProp) {
  const TPropInfo* prop = AProp;
  if (!prop || prop->Kind != TPropertyKind::Enumeration || !prop->Values || !prop->GetOrd) return {};
  const std::int64_t ordinal = prop->GetOrd(*AObject);
  if (ordinal < 0 || ordinal >= static_cast<std::int64_t>(prop->Values->Names.size())) return {};
  const std::string_view name = prop->Values->Names[static_cast<std::size_t>(ordinal)];
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

void ChangeEnumOf(TPersistent* AObject, const TPropInfo* AProp, const QString& AValue) {
  const TPropInfo* prop = AProp;
  if (!prop || prop->Kind != TPropertyKind::Enumeration || !prop->Values || !prop->SetOrd) return;
  if (AValue.isEmpty()) {
    prop->SetOrd(*AObject, 0);
    return;
  }
  const std::string name = AValue.toStdString();
  const auto& names = prop->Values->Names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) {
      prop->SetOrd(*AObject, static_cast<std::int64_t>(i));
      return;
    }
}

}  // namespace

QString RtString(const TPersistent* AObject, std::string_view AName) {
  return StringOf(AObject, RuntimeProp(AObject, AName));
}
void RtSetString(TPersistent* AObject, std::string_view AName, const QString& AValue) {
  SetStringOf(AObject, RuntimeProp(AObject, AName), AValue);
}
std::int64_t RtOrd(const TPersistent* AObject, std::string_view AName) {
  return OrdOf(AObject, RuntimeProp(AObject, AName));
}
void RtSetOrd(TPersistent* AObject, std::string_view AName, std::int64_t AValue) {
  SetOrdOf(AObject, RuntimeProp(AObject, AName), AValue);
}
QString RtEnumName(const TPersistent* AObject, std::string_view AName) {
  return EnumNameOf(AObject, RuntimeProp(AObject, AName));
}
void RtChangeEnum(TPersistent* AObject, std::string_view AName, const QString& AValue) {
  ChangeEnumOf(AObject, RuntimeProp(AObject, AName), AValue);
}

QString RtString(const TPersistent* AObject, const TRuntimeName& AName) { return StringOf(AObject, AName.Of(AObject)); }
void RtSetString(TPersistent* AObject, const TRuntimeName& AName, const QString& AValue) {
  SetStringOf(AObject, AName.Of(AObject), AValue);
}
std::int64_t RtOrd(const TPersistent* AObject, const TRuntimeName& AName) { return OrdOf(AObject, AName.Of(AObject)); }
void RtSetOrd(TPersistent* AObject, const TRuntimeName& AName, std::int64_t AValue) {
  SetOrdOf(AObject, AName.Of(AObject), AValue);
}
QString RtEnumName(const TPersistent* AObject, const TRuntimeName& AName) {
  return EnumNameOf(AObject, AName.Of(AObject));
}
void RtChangeEnum(TPersistent* AObject, const TRuntimeName& AName, const QString& AValue) {
  ChangeEnumOf(AObject, AName.Of(AObject), AValue);
}

TAControl* CreateRuntimeControl(const TClassInfo& AClass, TComponent* AOwner) {
  if (!AClass.CanCreate()) throw EEditorError("unknown control type.");
  TComponent* created = AClass.Create(AOwner);
  auto* control = dynamic_cast<TAControl*>(created);
  if (!control) {
    if (!AOwner) delete created;
    throw EEditorError("unknown control type.");
  }
  return control;
}

bool IsRuntimeClass(const TPersistent* AObject, std::string_view AClassName) {
  return AObject && AObject->ClassInfo().InheritsFrom(AClassName);
}

}  // namespace nuvek
