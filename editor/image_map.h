#pragma once

// The designer's pictures: image file name (with extension, no folder) -> full path of
// the PNG under the asset folder, plus a cache of decoded files. Thousands of proxies cut
// their pictures out of a handful of atlas files, so each file is decoded once (keyed by
// path) and each cut rectangle is shared between the proxies that show it.

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <stdexcept>

namespace nuvek {

// A rectangle cut out of a picture file. Only the part of the rectangle that lies in the
// file is held; the rest is transparent, so a document's rectangle never makes a bitmap
// larger than the file it names.
struct TImageCut {
  QImage Picture;  // the rectangle's pixels inside the file
  QSize Size;      // the whole rectangle: right - left by bottom - top (0 when inverted)
  QPoint Offset;   // where Picture sits inside the rectangle
};

// A picture file that exists in the map but cannot be decoded.
class EImageLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TImageMap {
 public:
  // Empties the map and the decoded cache.
  void Clear();
  // Throws std::runtime_error "Duplicates not allowed" when AName is already mapped.
  void Add(const QString& AName, const QString& APath);
  bool Contains(const QString& AName) const { return FPaths.contains(AName); }
  QString Path(const QString& AName) const { return FPaths.value(AName); }
  int Count() const { return static_cast<int>(FPaths.size()); }
  const QHash<QString, QString>& Paths() const { return FPaths; }

  // The rectangle (left, top, right, bottom; right and bottom exclusive) of the named
  // picture. False when the name is not mapped (AResult untouched); throws
  // EImageLoadError when the file cannot be decoded.
  bool Cut(const QString& AName, int ALeft, int ATop, int ARight, int ABottom, TImageCut& AResult);

  // Number of files decoded since the last Clear (each at most once).
  int DecodedFiles() const { return static_cast<int>(FDecoded.size()); }

 private:
  const QImage& Decoded(const QString& APath);

  QHash<QString, QString> FPaths;
  QHash<QString, QImage> FDecoded;  // path -> decoded file
  struct TCutKey {
    QString Path;
    int Left, Top, Right, Bottom;
    bool operator==(const TCutKey&) const = default;
  };
  friend size_t qHash(const TCutKey& AKey, size_t ASeed) {
    return qHashMulti(ASeed, AKey.Path, AKey.Left, AKey.Top, AKey.Right, AKey.Bottom);
  }
  QHash<TCutKey, TImageCut> FCuts;
};

}  // namespace nuvek
