#include "ui/control_names.h"

#include <unordered_set>

#include "ui/wcontrol.h"

namespace nuvek {

namespace {

char16_t LowerAscii(char16_t C) { return C >= u'A' && C <= u'Z' ? static_cast<char16_t>(C + 32) : C; }

// The number N when Name is Prefix followed by N in plain decimal (no leading zero),
// Prefix compared without regard to case; 0 otherwise.
unsigned long NumberAfter(std::u16string_view Name, std::u16string_view Prefix) {
  if (Name.size() <= Prefix.size() || Name.size() > Prefix.size() + 9) return 0;
  for (std::size_t i = 0; i < Prefix.size(); ++i)
    if (LowerAscii(Name[i]) != LowerAscii(Prefix[i])) return 0;
  if (Name[Prefix.size()] == u'0') return 0;
  unsigned long n = 0;
  for (std::size_t i = Prefix.size(); i < Name.size(); ++i) {
    if (Name[i] < u'0' || Name[i] > u'9') return 0;
    n = n * 10 + (Name[i] - u'0');
  }
  return n;
}

// One walk over every control below Container instead of one search per candidate.
void CollectNumbers(const TWControl& Container, std::u16string_view Prefix,
                    std::unordered_set<unsigned long>& Taken) {
  if (const auto* plain = Container.GetControls())
    for (const TAControl* child : *plain)
      if (unsigned long n = NumberAfter(child->GetName(), Prefix)) Taken.insert(n);
  if (const auto* windowed = Container.GetWControls())
    for (const TWControl* child : *windowed) {
      if (unsigned long n = NumberAfter(child->GetName(), Prefix)) Taken.insert(n);
      CollectNumbers(*child, Prefix, Taken);
    }
}

std::u16string Numbered(std::u16string_view Prefix, unsigned long N) {
  std::u16string name(Prefix);
  for (char c : std::to_string(N)) name.push_back(static_cast<char16_t>(c));
  return name;
}

std::u16string FirstFree(const TComponent& Owner, std::u16string_view Prefix,
                         const std::unordered_set<unsigned long>& Taken) {
  for (unsigned long n = 1;; ++n) {
    if (Taken.count(n)) continue;
    std::u16string name = Numbered(Prefix, n);
    if (!Owner.FindComponent(name)) return name;
  }
}

}  // namespace

std::u16string NameUniqueBelow(const TWControl& Container, std::u16string_view Prefix) {
  std::unordered_set<unsigned long> taken;
  CollectNumbers(Container, Prefix, taken);
  return FirstFree(Container, Prefix, taken);
}

std::u16string NameUniqueInOwner(const TComponent& Owner, std::u16string_view Prefix) {
  std::unordered_set<unsigned long> taken;
  for (int i = 0; i < Owner.ComponentCount(); ++i)
    if (unsigned long n = NumberAfter(Owner.Components(i)->GetName(), Prefix)) taken.insert(n);
  return FirstFree(Owner, Prefix, taken);
}

}  // namespace nuvek
