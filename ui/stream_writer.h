#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nuvek {

class TComponent;
class TPersistent;

// Writes the signature and the record of Root, with its children, to Stream.
void WriteComponent(std::vector<std::uint8_t>& Stream, TComponent& Root);

// Appends the property entries of Instance (style values expanded under dotted paths
// after Prefix), by the rules of the property table: strings only when not empty,
// properties without a writer never, a declared default only when different.
void WriteProperties(std::vector<std::uint8_t>& Stream, const TPersistent& Instance,
                     const std::string& Prefix = {});

}  // namespace nuvek
