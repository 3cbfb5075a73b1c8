#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace nuvek {

// A fresh folder of its own under the system's temporary folder, removed with everything
// in it when the object goes. Test programs run in parallel, so every test that writes
// files takes one of these instead of a fixed or address-derived name.
class TTempDir {
 public:
  explicit TTempDir(const std::string& Prefix = "nuvek") {
    std::string pattern = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) FPath = pattern;
  }
  ~TTempDir() {
    std::error_code ignored;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }

 private:
  std::filesystem::path FPath;
};

}  // namespace nuvek
