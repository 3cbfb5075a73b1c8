#include "ui/class_registry.h"

#include "ui/text.h"

namespace nuvek {
namespace {

const TClassInfo* Lookup(const std::vector<const TClassInfo*>& Classes, std::string_view Name) {
  for (const TClassInfo* c : Classes)
    if (c->Name().size() == Name.size() && SameText(c->Name(), Name)) return c;
  return nullptr;
}

std::vector<const TClassInfo*>& Classes() {
  static std::vector<const TClassInfo*> classes = [] {
    std::vector<const TClassInfo*> list;
    for (const TClassInfo* c : StandardClasses())
      if (!Lookup(list, c->Name())) list.push_back(c);
    return list;
  }();
  return classes;
}

}  // namespace

void RegisterClass(const TClassInfo& Class) {
  if (!Lookup(Classes(), Class.Name())) Classes().push_back(&Class);
}

const TClassInfo* FindClass(std::string_view Name) { return Lookup(Classes(), Name); }

std::vector<const TClassInfo*> RegisteredClasses() { return Classes(); }

}  // namespace nuvek
