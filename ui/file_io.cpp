#include "ui/file_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/errors.h"

namespace nuvek {

std::vector<std::uint8_t> ReadWholeFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFileError(FormatMessage(SFileOpenError, {FileName}));
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFileError(FormatMessage(SFileOpenError, {FileName}));
  return data;
}

namespace {

// The mode a file created by the user would get: that of the file being replaced, else the
// usual 0666 less the process's umask.
mode_t ModeForReplacement(const std::string& FileName) {
  struct stat existing {};
  if (::stat(FileName.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int Fd, std::span<const std::uint8_t> Data) {
  while (!Data.empty()) {
    const ssize_t n = ::write(Fd, Data.data(), Data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    Data = Data.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void WriteFileReplacing(const std::string& FileName, std::span<const std::uint8_t> Data) {
  // The data goes into a new file of a unique name beside the target, which is renamed
  // over the target only once it is complete and on disk: a failed save leaves the old
  // file as it was, and no other file is ever overwritten.
  std::string temp = FileName + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw EFileError(FormatMessage(SFileCreateError, {FileName}));
  bool written = ::fchmod(fd, ModeForReplacement(FileName)) == 0 && WriteAll(fd, Data) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  if (!written || ::rename(temp.c_str(), FileName.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw EFileError(FormatMessage(SFileCreateError, {FileName}));
  }
}

}  // namespace nuvek
