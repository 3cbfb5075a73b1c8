#include "editor/image_map.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace nuvek {
namespace {

class ImageMapTest : public ::testing::Test {
 protected:
  ImageMapTest() {
    QImage atlas(8, 4, QImage::Format_ARGB32);
    atlas.fill(Qt::white);
    atlas.setPixelColor(5, 1, Qt::red);
    atlas.save(dir.filePath("atlas.png"));
    map.Add("atlas.png", dir.filePath("atlas.png"));
  }
  QTemporaryDir dir;
  TImageMap map;
};

TEST_F(ImageMapTest, CutsRectanglesFromOneDecodeOfTheFile) {
  QImage cut;
  ASSERT_TRUE(map.Cut("atlas.png", 4, 0, 8, 2, cut));
  EXPECT_EQ(cut.size(), QSize(4, 2));
  EXPECT_EQ(cut.pixelColor(1, 1), QColor(Qt::red));
  QImage again;
  ASSERT_TRUE(map.Cut("atlas.png", 4, 0, 8, 2, again));
  EXPECT_EQ(again.cacheKey(), cut.cacheKey());  // shared, not cut twice
  ASSERT_TRUE(map.Cut("atlas.png", 6, 2, 10, 6, cut));  // partly outside: transparent there
  EXPECT_EQ(cut.size(), QSize(4, 4));
  EXPECT_EQ(cut.pixelColor(3, 3).alpha(), 0);
  EXPECT_EQ(map.DecodedFiles(), 1);
}

TEST_F(ImageMapTest, MissingNamesEmptyAndHugeRectangles) {
  QImage cut(1, 1, QImage::Format_ARGB32);
  EXPECT_FALSE(map.Cut("", 0, 0, 4, 4, cut));
  EXPECT_FALSE(map.Cut("ATLAS.png", 0, 0, 4, 4, cut));
  EXPECT_EQ(cut.size(), QSize(1, 1));  // untouched
  ASSERT_TRUE(map.Cut("atlas.png", 4, 4, 2, 2, cut));  // inverted: nothing to show
  EXPECT_TRUE(cut.isNull());
  // A document's rectangle never makes a giant bitmap: it keeps to the file's pixels.
  ASSERT_TRUE(map.Cut("atlas.png", -2000000000, 0, 2000000000, 2000000000, cut));
  EXPECT_EQ(cut.size(), QSize(8, 4));
  EXPECT_THROW(map.Add("atlas.png", "elsewhere"), std::runtime_error);
}

TEST_F(ImageMapTest, UndecodableFileRaises) {
  QFile broken(dir.filePath("broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\x89PNG but not really");
  broken.close();
  map.Add("broken.png", dir.filePath("broken.png"));
  QImage cut;
  EXPECT_THROW(map.Cut("broken.png", 0, 0, 1, 1, cut), EImageLoadError);
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
}

}  // namespace
}  // namespace nuvek
