#pragma once

// The configuration file's ini text, read and written as plain text. Every value is a
// string: nothing in a value is taken for a typed or serialized object, and key and
// section names are kept exactly as they stand (only the blanks around them go), so a
// document written out reads back the same.
//
//   [section]          a section header; keys before the first one have no section
//   key=value          blanks around the key and an unquoted value are dropped
//   key="value"        a quoted value keeps its blanks; \\ \" \n \r \t are escapes
//   ; or # ...         a comment line
//
// Lines that are none of these (no "=", an unclosed header, an empty key) are skipped.
// A UTF-8 byte-order mark at the start is skipped. Text is kept as bytes (UTF-8 by custom).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nuvek {

struct TIniSection {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Keys;  // in file order, repeats kept

  bool operator==(const TIniSection&) const = default;
};

// The sections in file order, repeats kept. The first is always the nameless one of the
// keys before any header (possibly empty).
using TIniDocument = std::vector<TIniSection>;

TIniDocument ParseIni(std::string_view AText);
// The first section's name is not written (it has no header). Quotes the values that need it. Raises std::runtime_error naming a section or key name
// the text cannot hold (reading never makes one).
std::string FormatIni(const TIniDocument& ADocument);

}  // namespace nuvek
