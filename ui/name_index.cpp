#include "ui/name_index.h"

#include "base/ascii.h"
#include "ui/name_numbers.h"

namespace nuvek {

// Slots are picked by the low bits: mixed so that names differing in a few code units
// spread over the whole table.
std::size_t TNameIndex::HashOf(std::u16string_view Name) {
  std::size_t h = TNameHash()(Name);
  h ^= h >> 32;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

std::size_t TNameIndex::Probe(std::u16string_view Name, std::size_t Hash) const {
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t i = Hash & mask;; i = (i + 1) & mask) {
    const TSlot& slot = FSlots[i];
    if (!slot.Name || (slot.Hash == Hash && SameText(std::u16string_view(*slot.Name), Name))) return i;
  }
}

TComponent* TNameIndex::Find(std::u16string_view Name, std::size_t Hash) const {
  if (FCount == 0) return nullptr;
  const TSlot& slot = FSlots[Probe(Name, Hash)];
  return slot.Name ? slot.Value : nullptr;
}

void TNameIndex::Grow() {
  std::vector<TSlot> old(FSlots.empty() ? 8 : FSlots.size() * 2);
  old.swap(FSlots);
  const std::size_t mask = FSlots.size() - 1;
  for (const TSlot& slot : old) {
    if (!slot.Name) continue;
    std::size_t i = slot.Hash & mask;
    while (FSlots[i].Name) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

void TNameIndex::Insert(const std::u16string& Name, TComponent* Value, std::size_t Hash) {
  if ((FCount + 1) * 2 > FSlots.size()) Grow();
  TSlot& slot = FSlots[Probe(Name, Hash)];
  if (!slot.Name) ++FCount;
  slot = {&Name, Value, Hash};
}

void TNameIndex::Erase(std::u16string_view Name, const TComponent* Value) {
  if (FCount == 0) return;
  std::size_t hole = Probe(Name, HashOf(Name));
  if (!FSlots[hole].Name || FSlots[hole].Value != Value) return;
  --FCount;
  // Later entries of the same run move back into the hole when their home slot is not
  // between the hole and them, so every entry stays reachable from its home slot.
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t i = (hole + 1) & mask; FSlots[i].Name; i = (i + 1) & mask) {
    const std::size_t home = FSlots[i].Hash & mask;
    const bool homeInRange = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
    if (homeInRange) continue;
    FSlots[hole] = FSlots[i];
    hole = i;
  }
  FSlots[hole] = TSlot{};
}

}  // namespace nuvek
