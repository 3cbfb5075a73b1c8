#include "ui/name_numbers.h"

#include <algorithm>

#include "base/ascii.h"

namespace nuvek {

std::size_t TNameHash::operator()(std::u16string_view S) const {
  std::size_t h = 14695981039346656037ull;  // FNV-1a over the lowered code units
  for (char16_t c : S) h = (h ^ LowerAscii(c)) * 1099511628211ull;
  return h;
}

bool TNameEqual::operator()(std::u16string_view A, std::u16string_view B) const {
  return SameText(A, B);
}

bool TNameNumbers::Split(std::u16string_view Name, std::u16string_view& Stem, std::uint32_t& N) {
  std::size_t digits = Name.size();
  while (digits > 0 && Name[digits - 1] >= u'0' && Name[digits - 1] <= u'9') --digits;
  const std::size_t count = Name.size() - digits;
  if (digits == 0 || count == 0 || count > 9 || Name[digits] == u'0') return false;
  std::uint32_t n = 0;
  for (std::size_t i = digits; i < Name.size(); ++i) n = n * 10 + static_cast<std::uint32_t>(Name[i] - u'0');
  Stem = Name.substr(0, digits);
  N = n;
  return true;
}

void TNameNumbers::Change(std::u16string_view Name, int Delta) {
  std::u16string_view stem;
  std::uint32_t n;
  if (Split(Name, stem, n)) Count(stem, n, Delta);
}

bool TNameNumbers::TStem::Add(std::uint32_t N, int Delta) {
  int* count = nullptr;
  if (N < kDense) {
    if (N >= Dense.size()) {
      if (Delta < 0) return Taken > 0;
      Dense.resize(std::max<std::size_t>(N + 1, Dense.size() * 2), 0);
    }
    count = &Dense[N];
  } else {
    auto it = Sparse.find(N);
    if (it == Sparse.end()) {
      if (Delta < 0) return Taken > 0;
      it = Sparse.emplace(N, 0).first;
    }
    count = &it->second;
  }
  const bool was = *count > 0;
  *count = std::max(0, *count + Delta);
  if (!was && *count > 0) ++Taken;
  if (was && *count == 0) {
    --Taken;
    if (N >= kDense) Sparse.erase(N);
    if (N < FreeFrom) FreeFrom = N;
  }
  return Taken > 0;
}

void TNameNumbers::Count(std::u16string_view Stem, std::uint32_t N, int Delta) {
  auto it = FStems.find(Stem);
  if (it == FStems.end()) {
    if (Delta < 0) return;
    it = FStems.emplace(std::u16string(Stem), TStem{}).first;
  }
  if (!it->second.Add(N, Delta)) FStems.erase(it);
}

void TNameNumbers::Merge(const TNameNumbers& Other, int Sign) {
  for (const auto& entry : Other.FStems) {
    const std::u16string& stem = entry.first;  // a named copy: clang 14 cannot capture bindings
    entry.second.ForEach([&](std::uint32_t N, int C) { Count(stem, N, Sign * C); });
  }
}

const TNameNumbers::TStem* TNameNumbers::Find(std::u16string_view Stem) const {
  auto it = FStems.find(Stem);
  return it == FStems.end() ? nullptr : &it->second;
}

bool TNameNumbers::Taken(std::u16string_view Prefix, std::uint32_t N) const {
  const TStem* stem = Find(Prefix);
  return stem && stem->Has(N);
}

std::uint32_t TNameNumbers::SmallestFree(std::u16string_view Prefix, const TNameNumbers* Also) const {
  const TStem* stem = Find(Prefix);
  const TStem* also = Also ? Also->Find(Prefix) : nullptr;
  std::uint32_t n = 1;
  if (stem) {
    while (stem->Has(stem->FreeFrom)) ++stem->FreeFrom;
    n = stem->FreeFrom;
  }
  while ((stem && stem->Has(n)) || (also && also->Has(n))) ++n;
  return n;
}

}  // namespace nuvek
