#include "ui/control_names.h"

#include "ui/wcontrol.h"

namespace nuvek {

namespace {

template <class Taken>
std::u16string FirstFreeName(const TComponent& Owner, std::u16string_view Prefix, Taken IsTaken) {
  for (unsigned long n = 1;; ++n) {
    std::u16string name(Prefix);
    for (char c : std::to_string(n)) name.push_back(static_cast<char16_t>(c));
    if (!IsTaken(name) && !Owner.FindComponent(name)) return name;
  }
}

}  // namespace

std::u16string NameUniqueBelow(const TWControl& Container, std::u16string_view Prefix) {
  return FirstFreeName(Container, Prefix, [&](const std::u16string& name) {
    return Container.FindChildControl(name, true) != nullptr;
  });
}

std::u16string NameUniqueInOwner(const TComponent& Owner, std::u16string_view Prefix) {
  return FirstFreeName(Owner, Prefix, [](const std::u16string&) { return false; });
}

}  // namespace nuvek
