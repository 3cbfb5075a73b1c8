#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nuvek {

// The whole file; raises EFileError when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& FileName);

// Writes Data to a temporary file beside FileName (".<name>.nuvek-tmp-XXXXXX", the name
// shortened when it would be too long) and renames it over FileName, so a failure never
// leaves a half-written or empty target behind; temporaries that killed saves of the same
// target left are removed first. Raises EFileError with the system's reason.
void WriteFileReplacing(const std::string& FileName, std::span<const std::uint8_t> Data);

}  // namespace nuvek
