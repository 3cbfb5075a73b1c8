#include "editor/chunkmap.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace nuvek {
namespace {

const char* kAtlas = R"({
  "datas": [
    {"source": "editor.png", "chunks": [
      {"name": "button", "left": 0, "top": 0, "right": 64, "bottom": 32},
      {"name": "button", "left": 1, "top": 1, "right": 2, "bottom": 2},
      {"name": "edge", "right": 5}
    ]},
    {"source": "Upper.png", "chunks": []},
    {"source": "bare.png"},
    {"chunks": [{"name": "nameless"}]}
  ],
  "ignored": 1
})";

TEST(AtlasChunkMap, ImageFormattingAnswersListedChunksAndFallsBack) {
  TAtlasChunkMap map;
  const QString miss = "editor_miss.png(0,0,16,16)";
  EXPECT_EQ(map.ImageFormatting("editor.png", "button"), miss);  // empty map
  map.LoadFromText(kAtlas);

  struct Case { const char* source; const char* chunk; QString expected; };
  const Case cases[] = {
      {"editor.png", "button", "editor.png(0,0,64,32)"},  // first of two same names
      {"editor.png", "edge", "editor.png(0,0,5,0)"},      // missing numbers read as 0
      {"editor.png", "Button", miss},                     // chunk names are case-sensitive
      {"editor.png", "nothing", miss},
      {"upper.png", "x", miss},                           // source names too
      {"missing.png", "button", miss},
      {"", "nameless", "(0,0,0,0)"},                       // missing source is the empty key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + std::string("/") + c.chunk);
    EXPECT_EQ(map.ImageFormatting(c.source, c.chunk), c.expected);
  }
}

TEST(AtlasChunkMap, ChunkArrayKeepsFileOrderAndEmptyEntries) {
  TAtlasChunkMap map;
  map.LoadFromText(kAtlas);
  const TAtlasChunkArray& chunks = map.ChunkArray("editor.png");
  ASSERT_EQ(chunks.size(), 3);
  EXPECT_EQ(chunks[0], (TAtlasChunk{"button", {0, 0, 64, 32}}));
  EXPECT_EQ(chunks[2].Name, "edge");
  EXPECT_TRUE(map.ChunkArray("bare.png").isEmpty());
  EXPECT_TRUE(map.ChunkArray("missing.png").isEmpty());
  EXPECT_EQ(map.Sources().size(), 4);
}

TEST(AtlasChunkMap, EmptyOrMissingDatasLoadsEmpty) {
  TAtlasChunkMap map;
  map.LoadFromText(kAtlas);
  map.LoadFromText(R"({"datas": []})");
  EXPECT_TRUE(map.Sources().isEmpty());
  map.LoadFromText(kAtlas);
  map.LoadFromText("{}");
  EXPECT_TRUE(map.Sources().isEmpty());
}

TEST(AtlasChunkMap, DuplicateSourceFailsKeepingEarlierEntries) {
  TAtlasChunkMap map;
  // An entry without chunks still counts for the duplicate test.
  const char* text = R"({"datas": [{"source": "a.png"}, {"source": "b.png"}, {"source": "a.png"}, {"source": "c.png"}]})";
  try {
    map.LoadFromText(text);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Duplicates not allowed");
  }
  EXPECT_EQ(map.Sources().size(), 2);
  EXPECT_TRUE(map.ChunkArray("c.png").isEmpty());
}

TEST(AtlasChunkMap, InvalidTextRaisesTheParserError) {
  TAtlasChunkMap map;
  EXPECT_THROW(map.LoadFromText("{\"datas\": ["), nlohmann::json::parse_error);
  EXPECT_THROW(map.LoadFromText("{\"datas\": [{\"source\": \"\xff\"}]}"),
               nlohmann::json::parse_error);  // not UTF-8
  EXPECT_THROW(map.LoadFromText(R"({"datas": {"source": "a"}})"), nlohmann::json::type_error);
  EXPECT_THROW(map.LoadFromText(R"({"datas": [{"source": 5}]})"), nlohmann::json::type_error);
}

// A float, even a huge one, was converted to an integer (undefined beyond the range).
TEST(AtlasChunkMap, EdgesThatAreNoWholeNumbersInRangeNameTheChunk) {
  struct Case { const char* value; const char* shown; };
  const Case cases[] = {
      {"1e300", "1e+300"}, {"-1e300", "-1e+300"}, {"2.5", "2.5"}, {"4.0", "4.0"},
      {"2147483648", "2147483648"}, {"-2147483649", "-2147483649"},
      {"18446744073709551615", "18446744073709551615"}, {"\"7\"", "a string"}, {"null", "a null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TAtlasChunkMap map;
    const std::string text = std::string(R"({"datas": [{"source": "a.png"}, {"source": "editor.png", "chunks": [)"
                                         R"({"name": "ok", "left": 1}, {"name": "button", "top": )") +
                             c.value + "}]}]}";
    try {
      map.LoadFromText(text);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string(R"(Chunk "button" of "editor.png": "top" is )") + c.shown +
                                           ", not a whole number from -2147483648 to 2147483647");
    }
    EXPECT_EQ(map.Sources(), QStringList{"a.png"});  // entries before the faulty one stay
  }
  TAtlasChunkMap map;
  map.LoadFromText(R"({"datas": [{"source": "e.png", "chunks": [)"
                   R"({"name": "c", "left": -2147483648, "top": 2147483647, "right": 0, "bottom": 0}]}]})");
  EXPECT_EQ(map.ChunkArray("e.png").at(0).Rect, (TAtlasChunkRect{INT32_MIN, INT32_MAX, 0, 0}));
}

TEST(AtlasChunkMap, LoadsUtf8FileWithByteOrderMark) {
  TAtlasChunkMap map;
  map.Load(NUVEK_TEST_INPUTS "/atlas_bom.json");
  EXPECT_EQ(map.ImageFormatting(QString::fromUtf8("界面.png"), QString::fromUtf8("按钮")),
            QString::fromUtf8("界面.png(1,2,3,4)"));
  EXPECT_THROW(map.Load(NUVEK_TEST_INPUTS "/no_such_atlas.json"), std::runtime_error);
}

}  // namespace
}  // namespace nuvek
