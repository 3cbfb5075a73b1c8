#include "ui/file_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/errors.h"

namespace nuvek {

std::vector<std::uint8_t> ReadWholeFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFileError(FormatMessage(SFileOpenError, {FileName}));
  // Block reads rather than a character at a time; the size is only a hint, since the
  // file may change (or not be a regular file) meanwhile.
  std::vector<std::uint8_t> data;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(FileName, error);
  if (!error && size < (std::uintmax_t{1} << 31)) data.reserve(static_cast<std::size_t>(size));
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    data.insert(data.end(), block, block + in.gcount());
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
    if (n == 0) errno = ENOSPC;  // a write that makes no progress has run out of room
    if (n <= 0) return false;
    Data = Data.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporaries are ".<name>.nuvek-tmp-XXXXXX" beside the target: hidden, recognisable, and
// found again by the next save of the same target when a killed save left one behind.
constexpr std::string_view kTempMark = ".nuvek-tmp-";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkstemp

std::size_t NameMax(const std::string& Dir) {
  const long max = ::pathconf(Dir.empty() ? "." : Dir.c_str(), _PC_NAME_MAX);
  return max > 0 && max < 4096 ? static_cast<std::size_t>(max) : 255;
}

// The temporary's name up to the random part. A name too long to carry the marks keeps
// its start and gains a hash of the whole name, so long names that share a start keep
// temporaries apart.
std::string TempPrefix(const std::string& Base, std::size_t Max) {
  const std::size_t fixed = 1 + kTempMark.size() + kTempRandom;
  if (fixed + Base.size() <= Max) return "." + Base + std::string(kTempMark);
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : Base) hash = (hash ^ c) * 16777619u;
  char tag[16];
  std::snprintf(tag, sizeof tag, "~%08x", static_cast<unsigned>(hash));
  std::size_t keep = Max > fixed + 9 ? Max - fixed - 9 : 0;
  while (keep > 0 && (static_cast<unsigned char>(Base[keep]) & 0xC0) == 0x80) --keep;  // whole UTF-8 characters
  return "." + Base.substr(0, keep) + tag + std::string(kTempMark);
}

// Regular files named Prefix + six characters: temporaries a killed save of this target
// left behind.
void RemoveStaleTemporaries(const std::string& Dir, const std::string& Prefix) {
  DIR* dir = ::opendir(Dir.empty() ? "." : Dir.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() != Prefix.size() + kTempRandom || !name.starts_with(Prefix)) continue;
    const std::string path = Dir + std::string(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

[[noreturn]] void ThrowCreateError(const std::string& FileName, int Error) {
  throw EFileError(FormatMessage(SFileCreateErrorReason, {FileName, std::generic_category().message(Error)}));
}

}  // namespace

void WriteFileReplacing(const std::string& FileName, std::span<const std::uint8_t> Data) {
  // The data goes into a new file of a unique name beside the target, which is renamed
  // over the target only once it is complete and on disk: a failed save leaves the old
  // file as it was, and no other file is ever overwritten.
  const std::size_t slash = FileName.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
  const std::string base = FileName.substr(dir.size());
  if (base.empty()) ThrowCreateError(FileName, EISDIR);
  const std::string prefix = TempPrefix(base, NameMax(dir));
  RemoveStaleTemporaries(dir, prefix);
  std::string temp = dir + prefix + std::string(kTempRandom, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) ThrowCreateError(FileName, errno);
  int error = 0;
  auto step = [&](bool Ok) {
    if (!Ok && error == 0) error = errno ? errno : EIO;
  };
  step(::fchmod(fd, ModeForReplacement(FileName)) == 0);
  if (error == 0) step(WriteAll(fd, Data));
  if (error == 0) step(::fsync(fd) == 0);
  step(::close(fd) == 0);
  if (error == 0) step(::rename(temp.c_str(), FileName.c_str()) == 0);
  if (error != 0) {
    ::unlink(temp.c_str());
    ThrowCreateError(FileName, error);
  }
}

}  // namespace nuvek
