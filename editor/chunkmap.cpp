#include "editor/chunkmap.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace nuvek {

namespace {

using json = nlohmann::json;

QString TextOf(const json& AObject, const char* AKey) {
  auto it = AObject.find(AKey);
  if (it == AObject.end()) return {};
  return QString::fromStdString(it->get<std::string>());
}

// Edges are kept as 32-bit values; anything else there (a fraction, a number beyond that
// range, text) is refused, naming the chunk, rather than converted.
std::int32_t EdgeOf(const json& AChunk, const char* AKey, const QString& ASource, const QString& AName) {
  auto it = AChunk.find(AKey);
  if (it == AChunk.end()) return 0;
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (it->is_number_unsigned()) {
    if (it->get<std::uint64_t>() <= std::uint64_t{kMax}) return static_cast<std::int32_t>(it->get<std::uint64_t>());
  } else if (it->is_number_integer()) {
    const std::int64_t value = it->get<std::int64_t>();
    if (value >= kMin && value <= kMax) return static_cast<std::int32_t>(value);
  }
  throw std::runtime_error("Chunk \"" + AName.toStdString() + "\" of \"" + ASource.toStdString() + "\": \"" +
                           AKey + "\" is " + (it->is_number() ? it->dump() : std::string("a ") + it->type_name()) + ", not a whole number from " +
                           std::to_string(kMin) + " to " + std::to_string(kMax));
}

const json::array_t* ArrayOf(const json& AObject, const char* AKey) {
  auto it = AObject.find(AKey);
  if (it == AObject.end()) return nullptr;
  return &it->get_ref<const json::array_t&>();
}

}  // namespace

TAtlasChunkMap::TAtlasChunkMap()
    : FDefImageFormatting(ImageReference(QStringLiteral("editor_miss.png"), {0, 0, 16, 16})) {}

void TAtlasChunkMap::Load(const std::string& AAtlasConfigFile) {
  std::ifstream in(AAtlasConfigFile, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read atlas config file: " + AAtlasConfigFile);
  std::ostringstream text;
  text << in.rdbuf();
  LoadFromText(text.str());
}

void TAtlasChunkMap::LoadFromText(const std::string& AText) {
  FMap.clear();
  // nlohmann's reader skips a UTF-8 byte-order mark and rejects invalid UTF-8.
  const json root = json::parse(AText);
  if (!root.is_object()) {
    root.get_ref<const json::object_t&>();  // raises the library's type error
  }
  const json::array_t* datas = ArrayOf(root, "datas");
  if (!datas) return;
  for (const json& data : *datas) {
    const QString source = TextOf(data, "source");
    TAtlasChunkArray chunks;
    if (const json::array_t* items = ArrayOf(data, "chunks")) {
      chunks.reserve(static_cast<qsizetype>(items->size()));
      for (const json& item : *items) {
        const QString name = TextOf(item, "name");
        chunks.push_back(TAtlasChunk{name,
                                     {EdgeOf(item, "left", source, name), EdgeOf(item, "top", source, name),
                                      EdgeOf(item, "right", source, name), EdgeOf(item, "bottom", source, name)}});
      }
    }
    if (FMap.contains(source)) throw std::runtime_error("Duplicates not allowed");
    FMap.insert(source, std::move(chunks));
  }
}

QString TAtlasChunkMap::ImageFormatting(const QString& ASourceName,
                                        const QString& AChunkName) const {
  auto it = FMap.constFind(ASourceName);
  if (it == FMap.constEnd()) return FDefImageFormatting;
  for (const TAtlasChunk& chunk : *it)
    if (chunk.Name == AChunkName) return ImageReference(ASourceName, chunk.Rect);
  return FDefImageFormatting;
}

const TAtlasChunkArray& TAtlasChunkMap::ChunkArray(const QString& ASourceName) const {
  static const TAtlasChunkArray empty;
  auto it = FMap.constFind(ASourceName);
  return it == FMap.constEnd() ? empty : *it;
}

}  // namespace nuvek
