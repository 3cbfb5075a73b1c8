#include "editor/image_map.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace nuvek {

namespace {
int ClampToInt(qint64 AValue) {
  return static_cast<int>(std::clamp<qint64>(AValue, 0, std::numeric_limits<int>::max()));
}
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
                    TImageCut& AResult) {
  auto path = FPaths.constFind(AName);
  if (path == FPaths.constEnd()) return false;
  const TCutKey key{*path, ALeft, ATop, ARight, ABottom};
  auto cached = FCuts.constFind(key);
  if (cached != FCuts.constEnd()) {
    AResult = *cached;
    return true;
  }
  const QImage& file = Decoded(*path);
  TImageCut cut;
  cut.Size = QSize(ClampToInt(qint64(ARight) - ALeft), ClampToInt(qint64(ABottom) - ATop));
  if (!cut.Size.isEmpty()) {
    // The part inside the file, in 64 bits: the rectangle may reach far past it.
    const qint64 left = std::max<qint64>(ALeft, 0);
    const qint64 top = std::max<qint64>(ATop, 0);
    const qint64 right = std::min<qint64>({ARight, file.width(), qint64(ALeft) + cut.Size.width()});
    const qint64 bottom = std::min<qint64>({ABottom, file.height(), qint64(ATop) + cut.Size.height()});
    if (right > left && bottom > top) {
      cut.Picture = file.copy(int(left), int(top), int(right - left), int(bottom - top));
      cut.Offset = QPoint(ClampToInt(left - ALeft), ClampToInt(top - ATop));
    }
  }
  FCuts.insert(key, cut);
  AResult = cut;
  return true;
}

}  // namespace nuvek
