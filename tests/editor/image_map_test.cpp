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
  TImageCut cut;
  ASSERT_TRUE(map.Cut("atlas.png", 4, 0, 8, 2, cut));
  EXPECT_EQ(cut.Picture.size(), QSize(4, 2));
  EXPECT_EQ(cut.Size, QSize(4, 2));
  EXPECT_EQ(cut.Offset, QPoint(0, 0));
  EXPECT_EQ(cut.Picture.pixelColor(1, 1), QColor(Qt::red));
  TImageCut again;
  ASSERT_TRUE(map.Cut("atlas.png", 4, 0, 8, 2, again));
  EXPECT_EQ(again.Picture.cacheKey(), cut.Picture.cacheKey());  // shared, not cut twice
  EXPECT_EQ(map.DecodedFiles(), 1);
}

// Only the file's own pixels are held, placed in the whole rectangle: a document's
// rectangle never makes a bitmap larger than the file.
TEST_F(ImageMapTest, RectanglesReachingOutsideTheFileHoldOnlyItsPixels) {
  struct Case { int l, t, r, b; QSize picture, size; QPoint offset; };
  const Case cases[] = {
      {6, 2, 10, 6, {2, 2}, {4, 4}, {0, 0}},
      {-3, -1, 2, 2, {2, 2}, {5, 3}, {3, 1}},
      {0, 0, 8192, 8192, {8, 4}, {8192, 8192}, {0, 0}},
      {-2000000000, 0, 2000000000, 2000000000, {8, 4}, {2147483647, 2000000000}, {2000000000, 0}},
      {-2147483647 - 1, 0, 1, 1, {0, 0}, {2147483647, 1}, {0, 0}},  // width kept to 32 bits
      {20, 20, 30, 30, {0, 0}, {10, 10}, {0, 0}},  // wholly outside: transparent
      {4, 4, 2, 2, {0, 0}, {0, 0}, {0, 0}},        // inverted: nothing to show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
    TImageCut cut;
    ASSERT_TRUE(map.Cut("atlas.png", c.l, c.t, c.r, c.b, cut));
    EXPECT_EQ(cut.Picture.size(), c.picture);
    EXPECT_EQ(cut.Size, c.size);
    EXPECT_EQ(cut.Offset, c.offset);
  }
}

TEST_F(ImageMapTest, MissingNamesLeaveTheResult) {
  TImageCut cut;
  cut.Size = QSize(1, 1);
  EXPECT_FALSE(map.Cut("", 0, 0, 4, 4, cut));
  EXPECT_FALSE(map.Cut("ATLAS.png", 0, 0, 4, 4, cut));
  EXPECT_EQ(cut.Size, QSize(1, 1));  // untouched
  EXPECT_THROW(map.Add("atlas.png", "elsewhere"), std::runtime_error);
}

TEST_F(ImageMapTest, UndecodableFileRaises) {
  QFile broken(dir.filePath("broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\x89PNG but not really");
  broken.close();
  map.Add("broken.png", dir.filePath("broken.png"));
  TImageCut cut;
  EXPECT_THROW(map.Cut("broken.png", 0, 0, 1, 1, cut), EImageLoadError);
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
}

}  // namespace
}  // namespace nuvek
