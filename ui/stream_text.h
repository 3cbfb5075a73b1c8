#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/stream_format.h"

namespace nuvek {

// A component stream as stored, without building controls: what `nuvek-ui dump` prints
// and `nuvek-ui compile` writes back.

struct TStoredValue {
  TValueType Tag = vaNull;          // vaInt32 stands for every integer tag
  std::int32_t Int = 0;             // integers
  std::u16string Text;              // strings
  std::string Ident;                // identifiers
  std::vector<std::string> Members;  // sets
};

struct TStoredProperty {
  std::string Path;
  TStoredValue Value;
};

struct TStoredRecord {
  std::uint8_t Flags = 0;  // TFilerFlag bits of the optional prefix
  std::int32_t ChildPos = 0;
  std::string ClassName;
  std::string Name;
  std::vector<TStoredProperty> Properties;
  std::vector<TStoredRecord> Children;
};

// Binary stream -> records; errors carry the reader's messages.
TStoredRecord ParseStream(std::span<const std::uint8_t> Data);
// Records -> binary stream, value encodings as the writer of this system chooses them.
std::vector<std::uint8_t> WriteStream(const TStoredRecord& Root);

// Records <-> the text form (one property a line, children nested and indented).
std::string FormatText(const TStoredRecord& Root);
// Raises ETextError naming the line for malformed text.
TStoredRecord ParseText(std::string_view Text);

class ETextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace nuvek
