#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace nuvek {

// Orders two names without regard to the case of ASCII letters, whatever the C locale:
// negative, 0 or positive as A sorts before, with or after B. The renderer's name lists
// (surfaces, file extensions, shader variables) keep their entries sorted by it.
inline int CompareTextNoCase(std::string_view A, std::string_view B) {
  const auto Lower = [](char C) {
    return static_cast<unsigned char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
  };
  const std::size_t N = std::min(A.size(), B.size());
  for (std::size_t I = 0; I < N; ++I) {
    const unsigned char CA = Lower(A[I]);
    const unsigned char CB = Lower(B[I]);
    if (CA != CB) return CA < CB ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

}  // namespace nuvek
