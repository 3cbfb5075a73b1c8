#pragma once

#include <string_view>

#include "ui/property_table.h"

namespace nuvek {

// The designer's text-to-enumeration rule (ChangeTextHorzAlign, ChangeDisplay, ...):
// an empty text selects EmptyValue; otherwise the first value whose name equals AValue
// exactly, letter case included; no match leaves Target unchanged.
template <class E>
void ChangeEnumByName(E& Target, std::u16string_view AValue, E EmptyValue) {
  if (AValue.empty()) {
    Target = EmptyValue;
    return;
  }
  const auto& names = TEnumTraits<E>::Info().Names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string_view name = names[i];
    if (name.size() != AValue.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k)
      same = static_cast<char16_t>(static_cast<unsigned char>(name[k])) == AValue[k];
    if (same) {
      Target = static_cast<E>(i);
      return;
    }
  }
}

}  // namespace nuvek
