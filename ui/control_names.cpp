#include "ui/control_names.h"

#include <vector>

#include "ui/text.h"
#include "ui/wcontrol.h"

namespace nuvek {

namespace {

// The number N when Name is Prefix followed by N in plain decimal (no leading zero),
// Prefix compared without regard to case; 0 otherwise. Prefix is not empty.
unsigned long NumberAfter(std::u16string_view Name, std::u16string_view Prefix) {
  if (Name.size() <= Prefix.size() || Name.size() > Prefix.size() + 9) return 0;
  if (!SameText(Name.substr(0, Prefix.size()), Prefix)) return 0;
  if (Name[Prefix.size()] == u'0') return 0;
  unsigned long n = 0;
  for (std::size_t i = Prefix.size(); i < Name.size(); ++i) {
    if (Name[i] < u'0' || Name[i] > u'9') return 0;
    n = n * 10 + (Name[i] - u'0');
  }
  return n;
}

// The numbers that names of the form Prefix + N already take. The first free number is
// at most one more than the count of names seen, so they are kept as marks up to that
// bound, without a set. The first character is compared before anything else: most
// names seen by a walk start differently.
class TTakenNumbers {
 public:
  explicit TTakenNumbers(std::u16string_view Prefix)
      : FPrefix(Prefix), FFirst(LowerAscii(Prefix.front())) {}

  // Small enough to be inlined into the walks, which reject most names right here.
  void See(const std::u16string& Name) {
    if (Name.size() > FPrefix.size() && LowerAscii(Name[0]) == FFirst) Take(Name);
  }

  unsigned long SmallestFree() const {
    std::vector<bool> taken(FNumbers.size() + 2);
    for (unsigned long n : FNumbers)
      if (n < taken.size()) taken[n] = true;
    unsigned long n = 1;
    while (taken[n]) ++n;
    return n;
  }

 private:
  void Take(std::u16string_view Name);

  std::u16string_view FPrefix;
  char16_t FFirst;
  std::vector<unsigned long> FNumbers;
};

void TTakenNumbers::Take(std::u16string_view Name) {
  if (unsigned long n = NumberAfter(Name, FPrefix)) FNumbers.push_back(n);
}

// One walk over every control below Container instead of one search per candidate.
void CollectNumbers(const TWControl& Container, TTakenNumbers& Taken) {
  if (const auto* plain = Container.GetControls())
    for (const TAControl* child : *plain) Taken.See(child->GetName());
  if (const auto* windowed = Container.GetWControls())
    for (const TWControl* child : *windowed) {
      Taken.See(child->GetName());
      CollectNumbers(*child, Taken);
    }
}

// A number that names one of Owner's own components is taken too, so the name can be set.
void CollectOwned(const TComponent& Owner, TTakenNumbers& Taken) {
  for (int i = 0; i < Owner.ComponentCount(); ++i) Taken.See(Owner.Components(i)->GetName());
}

std::u16string Numbered(std::u16string_view Prefix, unsigned long N) {
  std::u16string name(Prefix);
  for (char c : std::to_string(N)) name.push_back(static_cast<char16_t>(c));
  return name;
}

}  // namespace

std::u16string NameUniqueBelow(const TWControl& Container, std::u16string_view Prefix) {
  TTakenNumbers taken(Prefix);
  CollectNumbers(Container, taken);
  CollectOwned(Container, taken);
  return Numbered(Prefix, taken.SmallestFree());
}

std::u16string NameUniqueInOwner(const TComponent& Owner, std::u16string_view Prefix) {
  TTakenNumbers taken(Prefix);
  CollectOwned(Owner, taken);
  return Numbered(Prefix, taken.SmallestFree());
}

}  // namespace nuvek
