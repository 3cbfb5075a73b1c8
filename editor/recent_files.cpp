#include "editor/recent_files.h"

#include "editor/configs.h"

#include <QFileInfo>

#include <exception>

namespace nuvek {

namespace {

QString KeyOf(int AIndex) { return QStringLiteral("Recent%1").arg(AIndex + 1); }

// One spelling per file, so the same document never stands twice.
QString Normal(const QString& AFile) { return QFileInfo(AFile).absoluteFilePath(); }

}  // namespace

QStringList TRecentFiles::Files() const {
  QStringList files;
  for (int i = 0; i < kMaxFiles; ++i) {
    const QString file = FConfigs.GetExtendString(KeyOf(i));
    if (!file.isEmpty() && !files.contains(file)) files << file;
  }
  return files;
}

void TRecentFiles::Add(const QString& AFile) {
  if (AFile.isEmpty()) return;
  const QString file = Normal(AFile);
  QStringList files = Files();
  files.removeAll(file);
  files.prepend(file);
  Store(files);
}

void TRecentFiles::Remove(const QString& AFile) {
  QStringList files = Files();
  files.removeAll(AFile);
  files.removeAll(Normal(AFile));
  Store(files);
}

void TRecentFiles::Store(const QStringList& AFiles) {
  for (int i = 0; i < kMaxFiles; ++i) FConfigs.SetExtendValue(KeyOf(i), i < AFiles.size() ? AFiles[i] : QString());
  try {
    FConfigs.Apply();
  } catch (const std::exception&) {
    // Kept in memory for this run.
  }
}

}  // namespace nuvek
