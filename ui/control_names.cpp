#include "ui/control_names.h"

#include "ui/wcontrol.h"

namespace nuvek {

namespace {

std::u16string Numbered(std::u16string_view Prefix, unsigned long N) {
  std::u16string name(Prefix);
  for (char c : std::to_string(N)) name.push_back(static_cast<char16_t>(c));
  return name;
}

}  // namespace

bool TakesAutomaticName(const TComponent* Owner) {
  return Owner && !Owner->GetComponentState().Contains(csReading);
}

std::u16string NameUniqueBelow(const TWControl& Container, std::u16string_view Prefix) {
  return Numbered(Prefix, Container.NameNumbersBelow().SmallestFree(Prefix, &Container.OwnedNameNumbers()));
}

std::u16string NameUniqueInOwner(const TComponent& Owner, std::u16string_view Prefix) {
  return Numbered(Prefix, Owner.OwnedNameNumbers().SmallestFree(Prefix));
}

}  // namespace nuvek
