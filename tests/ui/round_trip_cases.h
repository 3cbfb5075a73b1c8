#pragma once

// Documents holding one control of each registered class with one published property
// (nested style values included) set to a default, a non-default or an edge value, as a
// file may hold it: the value is set the way the stream reader sets it, so no clamp of
// user input applies. Reading one and writing it back must give the same bytes, through
// the library and through the designer.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ui/class_registry.h"
#include "ui/control.h"
#include "ui/errors.h"
#include "ui/form.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

namespace nuvek::round_trip {

struct TCase {
  std::string Label;  // "TAListBox.ItemIndex = 5"
  std::vector<std::uint8_t> Bytes;
};

inline std::vector<std::int64_t> OrdinalValues(const TPropInfo& P) {
  switch (P.Kind) {
    case TPropertyKind::Integer:
      return {0, 1, -1, 2, 16, 24, 25, 44, 1000, std::numeric_limits<std::int32_t>::min(),
              std::numeric_limits<std::int32_t>::max(), 4294967295};
    case TPropertyKind::Boolean:
      return {0, 1};
    case TPropertyKind::Enumeration: {
      std::vector<std::int64_t> all;
      for (std::size_t i = 0; i < P.Values->Names.size(); ++i) all.push_back(static_cast<std::int64_t>(i));
      return all;
    }
    case TPropertyKind::Set:
      return {0, 1, (std::int64_t{1} << P.Values->Names.size()) - 1};
    default:
      return {};
  }
}

inline std::vector<std::u16string> TextValues() {
  return {u"", u"a", u"It's 名前\t#", std::u16string(300, u'w'), u"one\r\ntwo\r\n"};
}

// Every settable property path below Class, Class-kind properties descended into.
inline void CollectPaths(const TClassInfo& Class, std::vector<const TPropInfo*>& Prefix,
                         std::vector<std::vector<const TPropInfo*>>& Out) {
  for (const TPropInfo* p : Class.Properties()) {
    Prefix.push_back(p);
    if (p->Kind == TPropertyKind::Class) {
      if (p->ClassType && Prefix.size() < 5) CollectPaths(*p->ClassType, Prefix, Out);
    } else if (!p->IsReadOnly()) {
      Out.push_back(Prefix);
    }
    Prefix.pop_back();
  }
}

inline std::string PathText(const std::vector<const TPropInfo*>& Path) {
  std::string text;
  for (const TPropInfo* p : Path) text += (text.empty() ? "" : ".") + p->Name;
  return text;
}

using TSetter = std::function<void(TAControl&)>;

struct TSetting {
  std::string Label;
  TSetter Set;
};

// The defaults, then every value of every settable property path of Class.
inline std::vector<TSetting> Settings(const TClassInfo& Class, bool HideForms) {
  const std::string name(Class.Name());
  std::vector<TSetting> settings{{name + " (defaults)", [](TAControl&) {}}};
  std::vector<std::vector<const TPropInfo*>> paths;
  std::vector<const TPropInfo*> prefix;
  CollectPaths(Class, prefix, paths);
  for (const auto& path : paths) {
    const TPropInfo* last = path.back();
    if (HideForms && path.size() == 1 && last->Name == "Visible" && Class.InheritsFrom(TAForm::StaticClassInfo()))
      continue;  // the manager hides the forms it loads, by design
    auto target = [path](TAControl& C) -> TPersistent* {
      TPersistent* obj = &C;
      for (std::size_t i = 0; obj && i + 1 < path.size(); ++i) obj = path[i]->GetObj(*obj);
      return obj;
    };
    const std::string label = name + "." + PathText(path) + " = ";
    if (last->Kind == TPropertyKind::String) {
      for (const std::u16string& v : TextValues())
        settings.push_back({label + "'" + std::to_string(v.size()) + " units'", [=](TAControl& C) {
                              if (TPersistent* t = target(C)) last->SetStr(*t, v);
                            }});
    } else {
      for (std::int64_t v : OrdinalValues(*last))
        settings.push_back({label + std::to_string(v), [=](TAControl& C) {
                              if (TPersistent* t = target(C)) last->SetOrd(*t, v);
                            }});
    }
  }
  return settings;
}

// Adds a form to Root and one control of Class in it unless Class is the form's, with
// Set applied as the reader applies a file's values. The form is hidden when HideForm
// (the library's manager hides the forms it loads). False when the value is refused.
inline bool AddForm(TWRoot& Root, const TClassInfo& Class, const TSetter& Set, bool HideForm) {
  auto* form = new TAForm(&Root);
  TAControl* control = form;
  if (&Class != &form->ClassInfo()) control = static_cast<TAControl*>(Class.Create(form));
  control->SetComponentStateFlag(csReading, true);
  try {
    Set(*control);
  } catch (const EUIError&) {
    delete form;
    return false;
  }
  control->SetComponentStateFlag(csReading, false);
  if (HideForm) form->SetVisible(false);
  return true;
}

inline std::vector<std::uint8_t> Bytes(TWRoot& Root) {
  std::vector<std::uint8_t> bytes;
  WriteComponent(bytes, Root);
  return bytes;
}

inline std::vector<const TClassInfo*> ControlClasses() {
  std::vector<const TClassInfo*> classes;
  for (const TClassInfo* cls : RegisteredClasses())
    if (cls->InheritsFrom(TAControl::StaticClassInfo()) && cls->CanCreate() &&
        !cls->InheritsFrom(TWRoot::StaticClassInfo()))
      classes.push_back(cls);
  return classes;
}

// One document per setting.
inline std::vector<TCase> Cases(bool HideForms) {
  std::vector<TCase> cases;
  for (const TClassInfo* cls : ControlClasses())
    for (const TSetting& s : Settings(*cls, HideForms)) {
      TWRoot root(nullptr);
      if (!AddForm(root, *cls, s.Set, HideForms)) continue;
      root.Loaded();  // a stored tab order takes its place once the siblings are there
      cases.push_back({s.Label, Bytes(root)});
    }
  return cases;
}

// One document per class, a form per setting (Form1, Form2, ... in the order of
// Settings): fewer, larger documents for the slower designer.
inline std::vector<TCase> ClassDocuments(bool HideForms) {
  std::vector<TCase> documents;
  for (const TClassInfo* cls : ControlClasses()) {
    TWRoot root(nullptr);
    for (const TSetting& s : Settings(*cls, HideForms)) AddForm(root, *cls, s.Set, HideForms);
    root.Loaded();
    documents.push_back({std::string(cls->Name()), Bytes(root)});
  }
  return documents;
}

}  // namespace nuvek::round_trip
