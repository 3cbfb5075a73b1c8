#include "render/atlas_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/support/raw_image_format.h"
#include "tests/support/recording_backend.h"

namespace nuvek {
namespace {

class AtlasImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = std::filesystem::temp_directory_path() / ("nuvek_atlas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  std::string File(const std::string& Name) const { return (Dir / Name).string(); }

  TRecordingBackend B;
  TRawImageFormatHandler Raw{B.Formats.get()};
  std::filesystem::path Dir;
};

TEST_F(AtlasImageTest, LoadMakesOneTextureWithThePixels) {
  ASSERT_TRUE(WriteRawImage(File("a.png"), 3, 2, 0x80FF0000u, {0xFF000001u}));
  TAtlasImage Image(B.Device.get());
  Image.Regions().Add(IntRect(0, 0, 1, 1));
  ASSERT_TRUE(Image.LoadFromFile(File("a.png")));
  ASSERT_EQ(Image.TextureCount(), 1);
  EXPECT_EQ(Image.Regions().Count(), 0);
  EXPECT_EQ(Image.PixelFormat(), TPixelFormat::A8R8G8B8);
  auto* Texture = dynamic_cast<TRecordingLockableTexture*>(Image.GetLockableTexture(0));
  ASSERT_NE(Texture, nullptr);
  EXPECT_EQ(Texture->Size(), Point2i(3, 2));
  EXPECT_EQ(Texture->State(), TTextureState::Initialized);
  EXPECT_FALSE(Texture->Locked());
  EXPECT_EQ(Texture->Surface.GetPixel(0, 0), 0xFF000001u);
  EXPECT_EQ(Texture->Surface.GetPixel(2, 1), 0x80FF0000u);
  EXPECT_EQ(Image.GetTexture(1), nullptr);
  EXPECT_EQ(Image.GetTexture(-1), nullptr);
}

TEST_F(AtlasImageTest, LoadConvertsIntoARequestedFormat) {
  ASSERT_TRUE(WriteRawImage(File("a.png"), 2, 1, 0xFF102030u));
  TAtlasImage Image(B.Device.get());
  Image.SetPixelFormat(TPixelFormat::A8B8G8R8);
  ASSERT_TRUE(Image.LoadFromFile(File("a.png")));
  auto* Texture = dynamic_cast<TRecordingLockableTexture*>(Image.GetLockableTexture(0));
  EXPECT_EQ(Texture->PixelFormat(), TPixelFormat::A8B8G8R8);
  EXPECT_EQ(Texture->Surface.GetPixel(1, 0), 0xFF102030u);
}

TEST_F(AtlasImageTest, FailedLoadsLeaveNoTextures) {
  { std::ofstream(File("bad.png")) << "not a picture"; }
  ASSERT_TRUE(WriteRawImage(File("good.png"), 2, 2, 0xFFFFFFFFu));
  TAtlasImage Image(B.Device.get());
  for (const std::string& Name : {File("missing.png"), File("bad.png"), File("good.unknown")}) {
    ASSERT_TRUE(Image.LoadFromFile(File("good.png")));
    EXPECT_FALSE(Image.LoadFromFile(Name)) << Name;
    EXPECT_EQ(Image.TextureCount(), 0) << Name;
  }
  EXPECT_FALSE(Image.LoadFromAsset("good.png"));
  EXPECT_EQ(Image.TextureCount(), 0);

  TAtlasImage NoDevice(nullptr);
  EXPECT_FALSE(NoDevice.LoadFromFile(File("good.png")));
  EXPECT_EQ(NoDevice.InsertTexture(), -1);
}

TEST_F(AtlasImageTest, InsertTextureAppliesTheImageSettings) {
  TAtlasImage Image(B.Device.get(), true);
  Image.SetMipMapping(true);
  Image.SetDynamicImage(true);
  Image.SetPremultipliedAlpha(true);
  Image.SetPixelFormat(TPixelFormat::X8R8G8B8);
  TCustomLockableTexture* T = Image.InsertTexture(8, 4);
  ASSERT_NE(T, nullptr);
  EXPECT_TRUE(T->MipMapping());
  EXPECT_TRUE(T->DynamicTexture());
  EXPECT_TRUE(T->PremultipliedAlpha());
  EXPECT_EQ(T->PixelFormat(), TPixelFormat::X8R8G8B8);
  EXPECT_EQ(Image.IndexOfTexture(T), 0);
  EXPECT_EQ(Image.InsertTexture(), 1);
  EXPECT_EQ(Image.GetLockableTexture(1)->State(), TTextureState::NotInitialized);
  EXPECT_EQ(Image.InsertTexture(0, 0), nullptr);  // cannot initialize: nothing appended
  EXPECT_EQ(Image.TextureCount(), 2);

  B.Device->OnRelease()->Notify(B.Device.get(), nullptr);
  EXPECT_EQ(T->State(), TTextureState::Lost);
  EXPECT_TRUE(Image.DeviceRestore());
  EXPECT_EQ(T->State(), TTextureState::Initialized);

  Image.RemoveTexture(0);
  Image.RemoveTexture(5);
  EXPECT_EQ(Image.TextureCount(), 1);
  EXPECT_EQ(Image.IndexOfTexture(T), -1);
}

TEST_F(AtlasImageTest, RegionPatternsCutEachTextureIntoAGrid) {
  TAtlasImage Image(B.Device.get());
  ASSERT_NE(Image.InsertTexture(100, 70), nullptr);

  Image.SetupRegionPatterns(Point2i(32, 32));
  ASSERT_EQ(Image.Regions().Count(), 6);
  EXPECT_EQ(Image.GetRegion(2)->Rect, IntRect(64, 0, 32, 32));
  EXPECT_EQ(Image.GetRegion(3)->Rect, IntRect(0, 32, 32, 32));
  EXPECT_EQ(Image.GetRegion(5)->Rect, IntRect(64, 32, 32, 32));
  EXPECT_EQ(Image.GetRegion(5)->Data, nullptr);  // texture 0

  Image.SetupRegionPatterns(Point2i(32, 32), Point2i(30, 0), 4);
  ASSERT_EQ(Image.Regions().Count(), 4);
  EXPECT_EQ(Image.GetRegion(3)->Rect, IntRect(0, 32, 30, 32));

  ASSERT_NE(Image.InsertTexture(10, 10), nullptr);  // smaller than one pattern: one region
  Image.SetupRegionPatterns(Point2i(32, 32));
  ASSERT_EQ(Image.Regions().Count(), 7);
  EXPECT_EQ(Image.GetRegion(6)->Rect, IntRect(0, 0, 10, 10));
  EXPECT_EQ(Image.GetRegion(6)->Data, reinterpret_cast<void*>(std::intptr_t{1}));

  Image.SetupRegionPatterns(Point2i(0, 32));
  EXPECT_EQ(Image.Regions().Count(), 0);
}

TEST(IntRectList, GrowsRemovesAndFinds) {
  TIntRectList L;
  EXPECT_EQ(L.MemAddr(), nullptr);
  for (int I = 0; I < 20; ++I) EXPECT_EQ(L.Add(I, 0, 1, 1), I);
  EXPECT_EQ(L.Capacity() % 16, 0);
  EXPECT_GE(L.Capacity(), 20);
  int Tag = 0;
  L.Add(IntRect(5, 5, 5, 5), &Tag);
  EXPECT_EQ(L.IndexOfData(&Tag), 20);
  EXPECT_EQ(L.IndexOf(IntRect(3, 0, 1, 1)), 3);
  L.Remove(3);
  L.Remove(99);
  EXPECT_EQ(L.Count(), 20);
  EXPECT_EQ(L.IndexOf(IntRect(3, 0, 1, 1)), -1);
  EXPECT_EQ(L.GetItem(3)->Rect.Left, 4);
  EXPECT_EQ(L.GetItem(20), nullptr);

  TIntRectList Copy;
  Copy.Add(IntRect(9, 9, 9, 9));
  Copy.CopyFrom(L);
  Copy.AddFrom(Copy);
  EXPECT_EQ(Copy.Count(), 40);
  EXPECT_EQ(Copy.GetItem(39)->Data, &Tag);
  int Sum = 0;
  for (const TIntRectList::TItem& Item : L) Sum += Item.Rect.Width;
  EXPECT_EQ(Sum, 19 + 5);  // 19 unit rectangles and one of width 5
  const int Capacity = L.Capacity();
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(L.Capacity(), Capacity);
}

}  // namespace
}  // namespace nuvek
