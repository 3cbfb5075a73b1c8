// Feeds arbitrary bytes to the configuration as its file, writes it back with Apply (once
// as read, once with a new working folder) and reads it again: every section, key and
// value, and the working folder, must come back the same. Apply must not fail on what was
// read, and no value may be taken for anything but text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "editor/configs.h"

namespace {

// One folder for the whole run, holding the program's configuration file; in memory when
// the machine has a memory file system, where the saves' syncs cost nothing.
const std::string& Program() {
  static const std::string program = [] {
    std::string folder = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/config_file_fuzzer.XXXXXX");
    if (!::mkdtemp(folder.data())) std::abort();
    static const std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    return folder + "/tool";
  }();
  return program;
}

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

void CheckSameAfterApply(nuvek::TConfigs& AConfigs) {
  AConfigs.Apply();
  const nuvek::TConfigs reread(Program());
  Check(reread.Document() == AConfigs.Document());
  Check(reread.WorkDir() == AConfigs.WorkDir());
  Check(reread.RendererName() == AConfigs.RendererName());
  for (const nuvek::TIniSection& section : AConfigs.Document())
    for (const auto& entry : section.Keys) {
      const QString key = QString::fromStdString(entry.first);
      Check(reread.GetExtendString(key) == AConfigs.GetExtendString(key));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string& program = Program();
  std::ofstream(program + ".cfg", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  nuvek::TConfigs configs(program);
  (void)configs.GetExtendInteger(QStringLiteral("count"));
  (void)configs.GetExtendFloat(QStringLiteral("ratio"));
  CheckSameAfterApply(configs);
  configs.SetWorkDir(configs.WorkDir() + "next \"dir\"\n");
  CheckSameAfterApply(configs);
  return 0;
}
