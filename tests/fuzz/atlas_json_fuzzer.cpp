// Feeds arbitrary text to the atlas chunk map as atlas.json and asks it about every atlas
// file and chunk it took. Only the JSON library's errors and the map's own are expected;
// anything else, or a reference that does not name its atlas file, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/chunkmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  nuvek::TAtlasChunkMap map;
  try {
    map.LoadFromText(std::string(reinterpret_cast<const char*>(Data), Size));
  } catch (const nlohmann::json::exception&) {
  } catch (const std::runtime_error&) {
  }
  for (const QString& source : map.Sources()) {
    for (const nuvek::TAtlasChunk& chunk : map.ChunkArray(source)) {
      const QString reference = map.ImageFormatting(source, chunk.Name);
      if (!reference.startsWith(source + '(') && reference != map.DefImageFormatting()) std::abort();
    }
  }
  return 0;
}
