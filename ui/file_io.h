#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nuvek {

// The whole file; raises EFileError when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& FileName);

// Writes Data to a temporary file beside FileName and renames it over FileName, so a
// failure never leaves a half-written or empty target behind. Raises EFileError.
void WriteFileReplacing(const std::string& FileName, std::span<const std::uint8_t> Data);

}  // namespace nuvek
