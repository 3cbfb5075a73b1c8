#include "editor/runtime_props.h"

#include "editor/types.h"
#include "ui/control.h"

namespace nuvek {

const TPropInfo* RuntimeProp(const TPersistent* AObject, std::string_view AName) {
  return AObject ? AObject->ClassInfo().FindProperty(AName) : nullptr;
}

QString RtString(const TPersistent* AObject, std::string_view AName) {
  const TPropInfo* prop = RuntimeProp(AObject, AName);
  if (!prop || !prop->GetStr) return {};
  return QString::fromStdU16String(prop->GetStr(*AObject));
}

void RtSetString(TPersistent* AObject, std::string_view AName, const QString& AValue) {
  const TPropInfo* prop = RuntimeProp(AObject, AName);
  if (prop && prop->SetStr) prop->SetStr(*AObject, AValue.toStdU16String());
}

std::int64_t RtOrd(const TPersistent* AObject, std::string_view AName) {
  const TPropInfo* prop = RuntimeProp(AObject, AName);
  return prop && prop->GetOrd ? prop->GetOrd(*AObject) : 0;
}

void RtSetOrd(TPersistent* AObject, std::string_view AName, std::int64_t AValue) {
  const TPropInfo* prop = RuntimeProp(AObject, AName);
  if (prop && prop->SetOrd) prop->SetOrd(*AObject, AValue);
}

QString RtEnumName(const TPersistent* AObject, std::string_view AName) {
  const TPropInfo* prop = RuntimeProp(AObject, AName);
  if (!prop || prop->Kind != TPropertyKind::Enumeration || !prop->Values || !prop->GetOrd) return {};
  const std::int64_t ordinal = prop->GetOrd(*AObject);
  if (ordinal < 0 || ordinal >= static_cast<std::int64_t>(prop->Values->Names.size())) return {};
  const std::string_view name = prop->Values->Names[static_cast<std::size_t>(ordinal)];
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

void RtChangeEnum(TPersistent* AObject, std::string_view AName, const QString& AValue) {
  const TPropInfo* prop = RuntimeProp(AObject, AName);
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
