#include "editor/image_map.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace nuvek {

namespace {
// A reference rectangle comes from a document; a bitmap larger than this side would only
// be stretched down again, so the cut keeps to the file's own pixels instead.
constexpr int kMaxCutSide = 8192;
}  // namespace

void TImageMap::Clear() {
  FPaths.clear();
  FDecoded.clear();
  FCuts.clear();
}

void TImageMap::Add(const QString& AName, const QString& APath) {
  if (FPaths.contains(AName)) throw std::runtime_error("Duplicates not allowed");
  FPaths.insert(AName, APath);
}

const QImage& TImageMap::Decoded(const QString& APath) {
  auto it = FDecoded.find(APath);
  if (it != FDecoded.end()) return *it;
  QImageReader reader(APath);
  QImage image = reader.read();
  if (image.isNull())
    throw EImageLoadError("Cannot load image " + APath.toStdString() + ": " +
                          reader.errorString().toStdString());
  return *FDecoded.insert(APath, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

bool TImageMap::Cut(const QString& AName, int ALeft, int ATop, int ARight, int ABottom,
                    QImage& AResult) {
  auto path = FPaths.constFind(AName);
  if (path == FPaths.constEnd()) return false;
  const QImage& file = Decoded(*path);
  const qint64 w = std::max<qint64>(0, qint64(ARight) - ALeft);
  const qint64 h = std::max<qint64>(0, qint64(ABottom) - ATop);
  QRect rect(ALeft, ATop, int(w), int(h));
  if (w > kMaxCutSide || h > kMaxCutSide) rect = rect.intersected(file.rect());

  const TCutKey key{*path, rect};
  auto cached = FCuts.constFind(key);
  if (cached != FCuts.constEnd()) {
    AResult = *cached;
    return true;
  }
  QImage cut;
  if (!rect.isEmpty()) cut = file.copy(rect);  // outside the file: transparent
  FCuts.insert(key, cut);
  AResult = cut;
  return true;
}

}  // namespace nuvek
