#include "render/image_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "render/atlas_image.h"
#include "render/log.h"
#include "tests/support/raw_image_format.h"
#include "tests/support/recording_backend.h"

namespace nuvek {
namespace {

namespace fs = std::filesystem;

// A root folder:
//   button.png, Panel.png, sys_miss.png, icons/star.png, broken.png (undecodable)
class ImageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("nuvek_images_" + std::to_string(::getpid()));
    fs::create_directories(Root / "icons");
    WriteRawImage(Path("button.png"), 4, 2, 0xFF0000FFu);
    WriteRawImage(Path("Panel.png"), 2, 2, 0xFF00FF00u);
    WriteRawImage(Path("sys_miss.png"), 1, 1, 0xFFFF00FFu);
    WriteRawImage(Path("icons/star.png"), 3, 3, 0xFFFFFF00u);
    std::ofstream(Path("broken.png")) << "garbage";
    std::ofstream(Path("notes.txt")) << "not an image";
  }
  void TearDown() override { fs::remove_all(Root); }
  std::string Path(const std::string& Name) const { return (Root / Name).string(); }

  TRecordingBackend B;
  TRawImageFormatHandler Raw{B.Formats.get()};
  fs::path Root;
};

TEST_F(ImageManagerTest, ScansTheRootRecursivelyByBareFileName) {
  TImageManager M(B.Device.get(), B.Canvas.get());
  ASSERT_TRUE(M.SetRoot(Root.string()));
  EXPECT_EQ(M.Root(), Root.string());
  ASSERT_NE(M.DefaultImage(), nullptr);
  EXPECT_EQ(M.DefaultImage()->Name(), "sys_miss.png");
  EXPECT_EQ(M.DefaultImage()->TextureCount(), 1);
  EXPECT_EQ(M.ImageFiles().size(), 4u);  // the substitute is not one of them
  EXPECT_EQ(M.ImageFiles().count("sys_miss.png"), 0u);
  TAtlasImage* Star = M.GetImage("star.png", false);
  ASSERT_NE(Star, nullptr);
  EXPECT_EQ(Star->Name(), "star.png");
  EXPECT_EQ(Star->GetTexture(0)->Size(), Point2i(3, 3));
}

TEST_F(ImageManagerTest, GetImageLoadsOnceAndCachesByExactKey) {
  TImageManager M(B.Device.get(), nullptr);
  ASSERT_TRUE(M.SetRoot(Root.string()));
  const int LoadsAfterScan = Raw.LoadCount;
  TAtlasImage* First = M.GetImage("button.png");
  TAtlasImage* Second = M.GetImage("button.png");
  EXPECT_EQ(First, Second);
  EXPECT_EQ(Raw.LoadCount, LoadsAfterScan + 1);

  // Case-sensitive keys: unknown keys give the substitute or null, and nothing is stored.
  EXPECT_EQ(M.GetImage("panel.png", true), M.DefaultImage());
  EXPECT_EQ(M.GetImage("panel.png", false), nullptr);
  EXPECT_NE(M.GetImage("Panel.png", false), nullptr);
  EXPECT_EQ(Raw.LoadCount, LoadsAfterScan + 2);

  // An image that fails to load is kept without textures, and not loaded again.
  TAtlasImage* Broken = M.GetImage("broken.png");
  ASSERT_NE(Broken, nullptr);
  EXPECT_NE(Broken, M.DefaultImage());
  EXPECT_EQ(Broken->TextureCount(), 0);
  EXPECT_EQ(M.GetImage("broken.png"), Broken);
  EXPECT_EQ(Raw.LoadCount, LoadsAfterScan + 3);
}

TEST_F(ImageManagerTest, RootChangesOnlyForANewExistingFolder) {
  TImageManager M(B.Device.get(), nullptr);
  ASSERT_TRUE(M.SetRoot(Root.string()));
  TAtlasImage* Button = M.GetImage("button.png");
  const int Loads = Raw.LoadCount;
  EXPECT_TRUE(M.SetRoot(Root.string()));  // same folder: no rescan
  EXPECT_TRUE(M.SetRoot((Root / "missing").string()));
  EXPECT_EQ(M.Root(), Root.string());
  EXPECT_EQ(M.GetImage("button.png"), Button);
  EXPECT_EQ(Raw.LoadCount, Loads);

  // A new root empties both dictionaries but keeps the substitute.
  TAtlasImage* Substitute = M.DefaultImage();
  ASSERT_TRUE(M.SetRoot((Root / "icons").string()));
  EXPECT_EQ(M.GetImage("button.png", false), nullptr);
  EXPECT_NE(M.GetImage("star.png", false), nullptr);
  EXPECT_EQ(M.DefaultImage(), Substitute);
}

TEST_F(ImageManagerTest, DuplicateFileNamesStopTheScan) {
  RendererLog().SetEnabled(false);
  fs::create_directories(Root / "more");
  WriteRawImage(Path("more/button.png"), 1, 1, 0xFF000000u);
  TImageManager M(B.Device.get(), nullptr);
  EXPECT_FALSE(M.SetRoot(Root.string()));
  // Files are visited in path order: everything up to icons/star.png came before the
  // duplicate, sys_miss.png after it.
  EXPECT_EQ(M.ImageFiles().count("Panel.png"), 1u);
  EXPECT_EQ(M.ImageFiles().count("button.png"), 1u);
  EXPECT_EQ(M.ImageFiles().count("star.png"), 1u);
  EXPECT_EQ(M.DefaultImage(), nullptr);
  RendererLog().SetEnabled(true);
}

TEST_F(ImageManagerTest, WithoutSubstituteUnknownKeysGiveNull) {
  fs::remove(Path("sys_miss.png"));
  TImageManager M(B.Device.get(), nullptr);
  ASSERT_TRUE(M.SetRoot(Root.string()));
  EXPECT_EQ(M.DefaultImage(), nullptr);
  EXPECT_EQ(M.GetImage("nothing.png", true), nullptr);
}

TEST(ImageManagerInstance, OnePerProcessUntilReleased) {
  TRecordingBackend B;
  TImageManager* First = GetImageManager(B.Device.get(), B.Canvas.get());
  EXPECT_EQ(GetImageManager(nullptr, nullptr), First);
  EXPECT_EQ(First->Canvas(), B.Canvas.get());
  ReleaseImageManager();
  TImageManager* Second = GetImageManager(nullptr, nullptr);
  EXPECT_EQ(Second->Device(), nullptr);
  ReleaseImageManager();
}

}  // namespace
}  // namespace nuvek
