#pragma once

#include <string>
#include <string_view>

// SameText: names and property paths compare without regard to ASCII case.
#include "base/ascii.h"

namespace nuvek {

// UTF-8 <-> UTF-16 conversion. Malformed input never fails: invalid UTF-8 bytes and
// unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);

// Whether the code unit at I is a surrogate without its partner, which UTF-8 cannot carry.
inline bool IsLoneSurrogate(std::u16string_view S, std::size_t I) {
  const char16_t c = S[I];
  if (c >= 0xD800 && c <= 0xDBFF) return !(I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF);
  if (c >= 0xDC00 && c <= 0xDFFF) return !(I > 0 && S[I - 1] >= 0xD800 && S[I - 1] <= 0xDBFF);
  return false;
}

// Empty, or only spaces and control characters: what trimming would leave empty.
inline bool IsBlank(std::u16string_view S) {
  for (char16_t c : S)
    if (c > u' ') return false;
  return true;
}

// A Pascal-style identifier: an ASCII letter or '_', then letters, digits or '_'.
template <class C>
inline bool IsIdentifier(std::basic_string_view<C> S) {
  auto alpha = [](C c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (S.empty() || !alpha(S[0])) return false;
  for (std::size_t i = 1; i < S.size(); ++i)
    if (!alpha(S[i]) && !(S[i] >= '0' && S[i] <= '9')) return false;
  return true;
}

}  // namespace nuvek
