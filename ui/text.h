#pragma once

#include <string>
#include <string_view>

namespace nuvek {

// UTF-8 <-> UTF-16 conversion. Malformed input never fails: invalid UTF-8 bytes and
// unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);

// Comparison without regard to the case of ASCII letters (names, property paths).
bool SameText(std::string_view A, std::string_view B);
bool SameText(std::u16string_view A, std::u16string_view B);

}  // namespace nuvek
