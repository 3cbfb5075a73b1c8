#include "ui/file_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "ui/errors.h"

namespace nuvek {

std::vector<std::uint8_t> ReadWholeFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFileError(FormatMessage(SFileOpenError, {FileName}));
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFileError(FormatMessage(SFileOpenError, {FileName}));
  return data;
}

void WriteFileReplacing(const std::string& FileName, std::span<const std::uint8_t> Data) {
  namespace fs = std::filesystem;
  fs::path temp(FileName);
  temp += ".tmp";
  bool written;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    written = static_cast<bool>(out.flush());
  }
  std::error_code ec;
  if (written) fs::rename(temp, fs::path(FileName), ec);
  if (!written || ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw EFileError(FormatMessage(SFileCreateError, {FileName}));
  }
}

}  // namespace nuvek
