#pragma once

// Reads and writes a runtime control's published properties by name, through the control
// library's property table, so the design-time controls and the runtime controls share one
// description of each class. A name the class does not publish reads as empty / 0 / null
// and is not written.

#include "editor/types.h"
#include "ui/component.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace nuvek {

class TAControl;

// A runtime property the design-time controls read or set, named once (editor/runtime_names.h)
// with the kinds whose runtime classes publish it. The names are resolved once, at
// start-up (ResolveRuntimeNames, called by the editor manager), and a kind whose class does
// not publish the name is a programmer error that throws std::logic_error: a misspelt name
// fails loudly instead of reading as empty.
class TRuntimeName {
 public:
  TRuntimeName(const char* AName, std::initializer_list<TEditorControlType> AKinds);
  ~TRuntimeName();
  TRuntimeName(const TRuntimeName&) = delete;
  TRuntimeName& operator=(const TRuntimeName&) = delete;

  std::string_view Name() const { return FName; }
  // AObject's property of this name: resolved for the kinds' classes (subclasses too);
  // looked up by name for an object of another class; null when it has none.
  const TPropInfo* Of(const TPersistent* AObject) const;
  // Resolves the name for its kinds (once); throws std::logic_error when one lacks it.
  void Resolve() const;

 private:
  struct TResolved {
    const TClassInfo* Class;
    const TPropInfo* Prop;
  };
  const char* FName;
  std::vector<TEditorControlType> FKinds;
  mutable std::vector<TResolved> FResolved;
  mutable bool FDone = false;
};

// The property AName of AKind's runtime class; throws std::logic_error when the kind has
// no runtime class or its class does not publish the name.
const TPropInfo& ResolveRuntimeName(TEditorControlType AKind, std::string_view AName);
// Resolves every runtime name declared (once); throws std::logic_error on the first that
// a kind's class does not publish.
void ResolveRuntimeNames();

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

// The same by a name resolved at start-up.
QString RtString(const TPersistent* AObject, const TRuntimeName& AName);
void RtSetString(TPersistent* AObject, const TRuntimeName& AName, const QString& AValue);
std::int64_t RtOrd(const TPersistent* AObject, const TRuntimeName& AName);
void RtSetOrd(TPersistent* AObject, const TRuntimeName& AName, std::int64_t AValue);
inline bool RtBool(const TPersistent* AObject, const TRuntimeName& AName) { return RtOrd(AObject, AName) != 0; }
QString RtEnumName(const TPersistent* AObject, const TRuntimeName& AName);
void RtChangeEnum(TPersistent* AObject, const TRuntimeName& AName, const QString& AValue);

// The style value held by a class property (never replaced by the control), or null.
template <class T>
T* RtObjectOf(const TPersistent* AObject, const TPropInfo* AProp) {
  if (!AObject || !AProp || AProp->Kind != TPropertyKind::Class || !AProp->GetObj) return nullptr;
  return dynamic_cast<T*>(AProp->GetObj(*AObject));
}
template <class T>
T* RtObject(const TPersistent* AObject, std::string_view AName) {
  return RtObjectOf<T>(AObject, RuntimeProp(AObject, AName));
}
template <class T>
T* RtObject(const TPersistent* AObject, const TRuntimeName& AName) {
  return RtObjectOf<T>(AObject, AName.Of(AObject));
}

// A new runtime control of AClass, owned by AOwner. Throws EEditorError "unknown control
// type." when the class cannot be created or is no control.
TAControl* CreateRuntimeControl(const TClassInfo& AClass, TComponent* AOwner);

// The control's class or one of its ancestors is named AClassName.
bool IsRuntimeClass(const TPersistent* AObject, std::string_view AClassName);

}  // namespace nuvek
