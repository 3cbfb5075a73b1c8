#pragma once

// Named rectangles ("chunks") of atlas PNG files, read from atlas.json once at start-up.
// Answers which chunks an atlas file has (for the image picker) and the image reference
// text "file(l,t,r,b)" of a chunk (for the default pictures of new controls).

#include "editor/types.h"

#include <QHash>
#include <QString>

#include <string>

namespace nuvek {

class TAtlasChunkMap {
 public:
  TAtlasChunkMap();

  // Replaces the whole map with the file's content. The file is UTF-8 (a byte-order mark
  // is accepted). Throws: the JSON parser's error for invalid text or wrong value types,
  // "Duplicates not allowed" for a repeated "source" (the entries before it stay), and
  // a read error naming the file when it cannot be opened, and an error naming the chunk
  // and its source for an edge that is not a whole number in the 32-bit range.
  void Load(const std::string& AAtlasConfigFile);
  // The same from JSON text already in memory.
  void LoadFromText(const std::string& AText);

  // "source(l,t,r,b)" of the first chunk named AChunkName in that atlas file, else the
  // default reference "editor_miss.png(0,0,16,16)". Both names compare case-sensitively.
  QString ImageFormatting(const QString& ASourceName, const QString& AChunkName) const;
  // The chunks of that atlas file in file order; empty for an unknown file. The reference
  // stays valid until the next Load.
  const TAtlasChunkArray& ChunkArray(const QString& ASourceName) const;

  // Atlas file names in no particular order.
  QStringList Sources() const { return FMap.keys(); }
  const QString& DefImageFormatting() const { return FDefImageFormatting; }

 private:
  QHash<QString, TAtlasChunkArray> FMap;
  QString FDefImageFormatting;
};

}  // namespace nuvek
