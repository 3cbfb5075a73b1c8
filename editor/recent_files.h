#pragma once

// The last documents opened or saved, newest first, kept in the configuration file
// ("Recent1" ... "Recent10" of its "Extend" section) so they outlive the program.

#include <QStringList>

namespace nuvek {

class TConfigs;

class TRecentFiles {
 public:
  static constexpr int kMaxFiles = 10;

  // AConfigs is not owned and outlives this list.
  explicit TRecentFiles(TConfigs& AConfigs) : FConfigs(AConfigs) {}

  QStringList Files() const;
  // AFile goes first (once); the oldest beyond ten drop out. Written to the file at once.
  void Add(const QString& AFile);
  void Remove(const QString& AFile);

 private:
  // Writes the list; a configuration that cannot be written keeps it in memory only,
  // as the list is a convenience and must not stop an open or a save.
  void Store(const QStringList& AFiles);

  TConfigs& FConfigs;
};

}  // namespace nuvek
