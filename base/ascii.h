#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace nuvek {

// ASCII letters only, whatever the C locale: names in files and tables are compared
// byte for byte (or code unit for code unit) apart from the case of A to Z.
template <class C>
constexpr C LowerAscii(C Ch) {
  return (Ch >= C('A') && Ch <= C('Z')) ? static_cast<C>(Ch + (C('a') - C('A'))) : Ch;
}

// Equality without regard to the case of ASCII letters.
template <class C>
constexpr bool SameText(std::basic_string_view<C> A, std::basic_string_view<C> B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (A[I] != B[I] && LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  return true;
}
constexpr bool SameText(std::string_view A, std::string_view B) { return SameText<char>(A, B); }
constexpr bool SameText(std::u16string_view A, std::u16string_view B) { return SameText<char16_t>(A, B); }

// Orders two names without regard to the case of ASCII letters: negative, 0 or positive
// as A sorts before, with or after B. Sorted name lists (surfaces, file extensions,
// shader variables) keep their entries in this order.
constexpr int CompareTextNoCase(std::string_view A, std::string_view B) {
  const std::size_t N = std::min(A.size(), B.size());
  for (std::size_t I = 0; I < N; ++I) {
    const auto CA = static_cast<unsigned char>(LowerAscii(A[I]));
    const auto CB = static_cast<unsigned char>(LowerAscii(B[I]));
    if (CA != CB) return CA < CB ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

}  // namespace nuvek
