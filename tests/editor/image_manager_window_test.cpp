#include "editor/image_manager_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "editor/chunkmap.h"
#include "tests/editor/dialog_doubles.h"

namespace nuvek {
namespace {

// An asset folder built per test: each entry is a PNG path below it and its size.
class ImageManagerTest : public ::testing::Test {
 protected:
  void AddPicture(const QString& ARelative, int AWidth = 64, int AHeight = 32) {
    const QString path = assets.path() + "/" + ARelative;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QImage picture(AWidth, AHeight, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path));
  }
  void Build(const std::string& AAtlasJson = R"({"datas":[]})") {
    chunks.LoadFromText(AAtlasJson);
    picker.SetAtlasChunkMap(&chunks);
    picker.Initialize(assets.path().toStdString() + "/");
  }
  QTreeWidgetItem* Find(const QString& AText) const {
    const auto found = picker.tvImages()->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found[0];
  }
  QString Current() const {
    return picker.tvImages()->currentItem() ? picker.tvImages()->currentItem()->text(0) : "";
  }

  QTemporaryDir assets;
  TAtlasChunkMap chunks;
  TImageManagerFrm picker{nullptr};
};

TEST_F(ImageManagerTest, ListsPicturesBelowTheirFirstLevelFolderWithTheirChunks) {
  AddPicture("common/btn/ok.png");
  AddPicture("loose.png");  // directly in the asset folder: not listed
  Build(R"({"datas":[{"source":"ok.png","chunks":[{"name":"up","right":32,"bottom":32},
                                                  {"name":"down","left":32,"right":64,"bottom":32}]}]})");
  QTreeWidget* tree = picker.tvImages();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0).toStdString(), assets.path().toStdString() + "/");
  ASSERT_EQ(root->childCount(), 1);
  QTreeWidgetItem* folder = root->child(0);
  EXPECT_TRUE(folder->text(0).endsWith("/common"));
  ASSERT_EQ(folder->childCount(), 1);
  QTreeWidgetItem* image = folder->child(0);
  EXPECT_EQ(image->text(0), "btn/ok.png");
  EXPECT_EQ(image->data(0, TImageManagerFrm::TagRole).toInt(), TImageManagerFrm::ikImage);
  ASSERT_EQ(image->childCount(), 2);
  EXPECT_EQ(image->child(0)->text(0), "up");
  EXPECT_EQ(image->child(1)->data(0, TImageManagerFrm::TagRole).toInt(), TImageManagerFrm::ikChunk);

  // Root and picture icons are 18 pixels, folder and chunk icons 16, in one 18-pixel tree.
  const QSize slot = tree->iconSize();
  EXPECT_EQ(slot, QSize(18, 18));
  EXPECT_EQ(root->icon(0).actualSize(slot), QSize(18, 18));
  EXPECT_EQ(folder->icon(0).actualSize(slot), QSize(16, 16));
  EXPECT_EQ(image->icon(0).actualSize(slot), QSize(18, 18));
  EXPECT_EQ(image->child(0)->icon(0).actualSize(slot), QSize(16, 16));
}

TEST_F(ImageManagerTest, SelectingShowsThePictureAndTheRectangle) {
  AddPicture("ui/atlas.png", 128, 64);
  Build(R"({"datas":[{"source":"atlas.png","chunks":[
      {"name":"twin","left":0,"top":0,"right":10,"bottom":10},
      {"name":"twin","left":20,"top":4,"right":60,"bottom":24}]}]})");
  picker.tvImages()->setCurrentItem(Find("atlas.png"));
  EXPECT_EQ(picker.imgSource()->size(), QSize(128, 64));
  EXPECT_EQ(picker.txtImageSize()->text(), "Image Size: 128x64");
  EXPECT_EQ(picker.nbSelRight()->value(), 128);

  // Of two chunks sharing a name, the second is outlined, also after a press in the first.
  picker.tvImages()->setCurrentItem(Find("atlas.png")->child(0));
  EXPECT_EQ(picker.rectChunk()->geometry(), QRect(20, 4, 40, 20));
  EXPECT_EQ(picker.txtSelectedRect()->text(), "Selected Rect: 20,4,40,20");
  EXPECT_EQ(picker.txtImageSize()->text(), "Image Size: 40x20");
  picker.tvImages()->setCurrentItem(Find("atlas.png"));
  QTest::mouseClick(picker.imgSource(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Current(), "twin");
  EXPECT_EQ(picker.rectChunk()->geometry(), QRect(20, 4, 40, 20));
  EXPECT_EQ(picker.nbSelLeft()->value(), 20);

  // A press outside every chunk changes nothing.
  QTest::mouseClick(picker.imgSource(), Qt::LeftButton, {}, QPoint(100, 50));
  EXPECT_EQ(picker.rectChunk()->geometry(), QRect(20, 4, 40, 20));

  // The root resets the view.
  picker.tvImages()->setCurrentItem(picker.tvImages()->topLevelItem(0));
  EXPECT_TRUE(picker.rectChunk()->isHidden());
  EXPECT_EQ(picker.txtImageSize()->text(), "Image Size: --");
  EXPECT_EQ(picker.nbSelRight()->value(), 0);
}

TEST_F(ImageManagerTest, ZoomScalesPictureAndOutlineAndPressesPickThePixelUnderThePointer) {
  AddPicture("ui/atlas.png", 128, 64);
  Build(R"({"datas":[{"source":"atlas.png","chunks":[
      {"name":"left","left":0,"top":0,"right":60,"bottom":32},
      {"name":"right","left":60,"top":0,"right":128,"bottom":32}]}]})");
  QSlider* zoom = picker.trkZoom();
  EXPECT_EQ(picker.txtZoom()->text(), "Zoom: 100%");

  // Zooming a shown chunk scales the picture and the outline; the texts stay in pixels.
  picker.tvImages()->setCurrentItem(Find("atlas.png")->child(1));
  zoom->setValue(200);
  EXPECT_EQ(picker.txtZoom()->text(), "Zoom: 200%");
  EXPECT_EQ(picker.imgSource()->size(), QSize(256, 128));
  EXPECT_EQ(picker.rectChunk()->geometry(), QRect(120, 0, 136, 64));
  EXPECT_EQ(picker.txtSelectedRect()->text(), "Selected Rect: 60,0,68,32");
  QMouseEvent move(QEvent::MouseMove, QPointF(101, 41), QPointF(101, 41), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(picker.imgSource(), &move);
  EXPECT_EQ(picker.txtPos()->text(), "Mouse: x=50, y=20");

  // Another picture keeps the zoom.
  picker.tvImages()->setCurrentItem(Find("atlas.png"));
  EXPECT_EQ(picker.imgSource()->size(), QSize(256, 128));
  EXPECT_EQ(picker.rectChunk()->geometry(), QRect(0, 0, 256, 128));

  // The slider stops on whole steps.
  zoom->setValue(110);
  EXPECT_EQ(zoom->value(), 100);
  EXPECT_EQ(picker.txtZoom()->text(), "Zoom: 100%");

  struct Case {
    int zoom;
    QPoint press;  // on the screen, local to the picture
    const char* chunk;
  };
  // Each pair straddles the border between the chunks, at x = 60 picture pixels.
  const Case cases[] = {
      {100, {59, 5}, "left"},  {100, {60, 5}, "right"}, {200, {119, 10}, "left"},
      {200, {120, 10}, "right"}, {400, {239, 20}, "left"}, {400, {240, 20}, "right"},
      {25, {14, 1}, "left"},   {25, {15, 1}, "right"},
  };
  for (const Case& c : cases) {
    zoom->setValue(c.zoom);
    picker.tvImages()->setCurrentItem(Find("atlas.png"));
    QTest::mouseClick(picker.imgSource(), Qt::LeftButton, {}, c.press);
    EXPECT_EQ(Current(), c.chunk) << c.zoom << "% at " << c.press.x();
  }
}

TEST_F(ImageManagerTest, SearchNextWalksMatchesThenStartsOver) {
  AddPicture("f1/a.png");
  AddPicture("f2/b.png");
  AddPicture("f3/ab.png");
  Build();
  picker.edtSearch()->setText("%b.png");
  const char* expected[] = {"b.png", "ab.png", "ab.png", "b.png"};
  const int located[] = {4, 6, -1, 4};
  for (int i = 0; i < 4; ++i) {
    picker.btnSearchClick();
    EXPECT_EQ(Current(), expected[i]) << i;
    EXPECT_EQ(picker.PreLocatedIndex(), located[i]) << i;
  }
}

TEST(ImageManagerPattern, PercentAnchorsTheMatch) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"%b.png", "ab.png", true},   {"%b.png", "b.pngx", false}, {"ab%", "ab.png", true},
      {"ab%", "xab", false},        {"%b.p%", "ab.png", true},   {"b.p", "ab.png", true},
      {"B.png", "b.png", false},    {"   ", "anything", true},   {"", "", true},
      {" b", "ab", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TImageManagerFrm::MatchesPattern(c.pattern, c.text), c.matches)
        << c.pattern << " / " << c.text;
}

TEST_F(ImageManagerTest, OkNeedsAPictureAndReturnsTheTypedRectangle) {
  AddPicture("ui/common/ok.png");
  Build();
  test::TScopedDialogs dialogs;
  bool stayedOpen = false;
  test::WhenModal([&](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Select Image");
    EXPECT_TRUE(picker.btnClose()->isHidden());
    picker.tvImages()->setCurrentItem(picker.tvImages()->topLevelItem(0)->child(0));  // a folder
    picker.btnOK()->click();
    stayedOpen = dialog->isVisible();
    picker.tvImages()->setCurrentItem(Find("common/ok.png"));
    picker.nbSelLeft()->setValue(10);
    picker.nbSelTop()->setValue(20);
    picker.nbSelRight()->setValue(74);
    picker.nbSelBottom()->setValue(52);
    picker.btnOK()->click();
  });
  QString name = "stale";
  TAtlasChunkRect rect;
  ASSERT_TRUE(picker.SelectImage(name, rect));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(dialogs->Log, QStringList{"warning: Select a image."});
  EXPECT_EQ(name, "ok.png");
  EXPECT_EQ(rect, (TAtlasChunkRect{10, 20, 74, 52}));

  test::WhenModal([&](QDialog* dialog) { dialog->close(); });  // the close box cancels
  rect = {};
  EXPECT_FALSE(picker.SelectImage(name, rect));
  EXPECT_EQ(name, "");
  EXPECT_EQ(rect, TAtlasChunkRect{});
}

TEST_F(ImageManagerTest, BrowseModeShowsOnlyClose) {
  Build();
  test::WhenModal([&](QDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Browse Image");
    EXPECT_TRUE(picker.btnOK()->isHidden());
    EXPECT_FALSE(picker.btnClose()->isHidden());
    picker.btnClose()->click();
  });
  picker.ShowManager();
}

TEST_F(ImageManagerTest, SearchBoxShowsItsClearButtonWhileItHasText) {
  Build();
  picker.show();
  QTest::keyClicks(picker.edtSearch(), "ok");
  EXPECT_FALSE(picker.btnClearSearch()->isHidden());
  picker.btnClearSearch()->click();
  EXPECT_EQ(picker.edtSearch()->text(), "");
  EXPECT_TRUE(picker.btnClearSearch()->isHidden());
}

TEST_F(ImageManagerTest, MissingAssetFolderLeavesTheRootOnly) {
  try {
    picker.Initialize(assets.path().toStdString() + "/nowhere/");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "The specified path was not found");
  }
  ASSERT_EQ(picker.tvImages()->topLevelItemCount(), 1);
  EXPECT_EQ(picker.tvImages()->topLevelItem(0)->childCount(), 0);
}

}  // namespace
}  // namespace nuvek
