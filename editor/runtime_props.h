#pragma once

// Reads and writes a runtime control's published properties by name, through the control
// library's property table, so the design-time controls and the runtime controls share one
// description of each class. A name the class does not publish reads as empty / 0 / null
// and is not written.

#include "ui/component.h"

#include <QString>

#include <cstdint>
#include <string_view>

namespace nuvek {

class TAControl;

const TPropInfo* RuntimeProp(const TPersistent* AObject, std::string_view AName);

QString RtString(const TPersistent* AObject, std::string_view AName);
void RtSetString(TPersistent* AObject, std::string_view AName, const QString& AValue);

std::int64_t RtOrd(const TPersistent* AObject, std::string_view AName);
void RtSetOrd(TPersistent* AObject, std::string_view AName, std::int64_t AValue);
inline bool RtBool(const TPersistent* AObject, std::string_view AName) { return RtOrd(AObject, AName) != 0; }

// The name of an enumeration property's value ("taCenter"), empty when not an enumeration.
QString RtEnumName(const TPersistent* AObject, std::string_view AName);
// Sets an enumeration property from a value name: an empty name selects the first value,
// otherwise the value whose name equals AValue exactly (letter case included); any other
// text leaves the property unchanged.
void RtChangeEnum(TPersistent* AObject, std::string_view AName, const QString& AValue);

// The style value held by a class property (never replaced by the control), or null.
template <class T>
T* RtObject(const TPersistent* AObject, std::string_view AName) {
  const TPropInfo* prop = RuntimeProp(AObject, AName);
  if (!prop || prop->Kind != TPropertyKind::Class || !prop->GetObj) return nullptr;
  return dynamic_cast<T*>(prop->GetObj(*AObject));
}

// A new runtime control of AClass, owned by AOwner. Throws EEditorError "unknown control
// type." when the class cannot be created or is no control.
TAControl* CreateRuntimeControl(const TClassInfo& AClass, TComponent* AOwner);

// The control's class or one of its ancestors is named AClassName.
bool IsRuntimeClass(const TPersistent* AObject, std::string_view AClassName);

}  // namespace nuvek
