#include "tests/support/temp_dir.h"
#include "render/image_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "render/pixel_surface.h"

namespace nuvek {
namespace {

// Decodes anything into a 1 x 1 surface whose colour says which handler ran.
class TTaggedHandler : public TCustomImageFormatHandler {
 public:
  TTaggedHandler(TImageFormatManager* M, TIntColor ATag, std::vector<std::string> AExtensions)
      : TCustomImageFormatHandler(M), Tag(ATag), Extensions(std::move(AExtensions)) {
    Register();
  }
  TIntColor Tag;
  std::vector<std::string> Extensions;
  void* LastContext = nullptr;

  bool LoadFromStream(void* Context, const std::string&, std::istream* Stream, TPixelSurface* Dest,
                      TAlphaFormatRequest) override {
    LastContext = Context;
    char Byte;
    if (!Stream->get(Byte)) return false;
    Dest->SetSize(1, 1, TPixelFormat::A8R8G8B8);
    Dest->SetPixel(0, 0, Tag);
    return true;
  }
  bool SaveToStream(void*, const std::string&, std::ostream* Stream, TPixelSurface*, const void*) override {
    *Stream << "saved";
    return true;
  }

 protected:
  void RegisterExtensions() override {
    for (const std::string& E : Extensions) RegisterExtension(E, reinterpret_cast<void*>(std::intptr_t(Tag)));
  }
};

TIntColor Decode(TImageFormatManager& M, const std::string& Extension) {
  std::istringstream In("x");
  TPixelSurface S;
  return M.LoadFromStream(Extension, &In, &S) ? S.GetPixel(0, 0) : 0;
}

TEST(ImageFormatManager, ExtensionsIgnoreLetterCase) {
  TImageFormatManager M;
  TTaggedHandler H(&M, 1, {".png", ".BMP"});
  EXPECT_EQ(Decode(M, ".PNG"), 1u);
  EXPECT_EQ(Decode(M, ".bmp"), 1u);
  EXPECT_EQ(H.LastContext, reinterpret_cast<void*>(std::intptr_t{1}));
  EXPECT_EQ(Decode(M, ".jpg"), 0u);
  EXPECT_EQ(Decode(M, ""), 0u);
}

TEST(ImageFormatManager, LaterHandlerWinsUntilItIsDestroyed) {
  TImageFormatManager M;
  TTaggedHandler Early(&M, 1, {".png"});
  {
    TTaggedHandler Late(&M, 2, {".png"});
    EXPECT_EQ(Decode(M, ".png"), 2u);
    EXPECT_EQ(M.FindHandler(".Png"), &Late);
  }
  EXPECT_EQ(Decode(M, ".png"), 1u);
  EXPECT_EQ(M.Entries().size(), 1u);
}

TEST(ImageFormatManager, HandlerOutlivingItsManagerIsDetached) {
  auto M = std::make_unique<TImageFormatManager>();
  TTaggedHandler H(M.get(), 1, {".png"});
  M.reset();  // H's destructor must not reach the freed manager
  EXPECT_EQ(H.Manager(), nullptr);
}

TEST(ImageFormatManager, RegistrationRules) {
  TImageFormatManager M;
  TTaggedHandler Registered(&M, 1, {".a", ".b", ".a"});
  TTaggedHandler Stranger(nullptr, 2, {});
  EXPECT_FALSE(M.RegisterExtension(".c", &Stranger));
  EXPECT_FALSE(M.RegisterExtension(".c", nullptr));
  EXPECT_EQ(M.RegisterHandler(&Registered), 0);  // kept, not added twice
  EXPECT_EQ(M.IndexOfHandler(&Stranger), -1);

  // ".a" was registered twice: each unregistration removes one.
  EXPECT_TRUE(M.UnregisterExtension(".A", &Registered));
  EXPECT_EQ(Decode(M, ".a"), 1u);
  EXPECT_TRUE(M.UnregisterExtension(".a"));
  EXPECT_EQ(Decode(M, ".a"), 0u);
  EXPECT_FALSE(M.UnregisterExtension(".a"));
  EXPECT_FALSE(M.UnregisterExtension(".b", &Stranger));
  EXPECT_EQ(Decode(M, ".b"), 1u);
}

TEST(ImageFormatManager, FilesAndAssets) {
  TImageFormatManager M;
  TTaggedHandler H(&M, 7, {".png", ".tmp"});
  TPixelSurface S;
  const TTempDir Folder("nuvek-image-formats");
  const auto& Dir = Folder.Path();
  const std::string Named = (Dir / "picture.v2.PNG").string();
  const std::string Bare = (Dir / "noextension").string();
  { std::ofstream(Named) << "x"; }
  { std::ofstream(Bare) << "x"; }

  EXPECT_TRUE(M.LoadFromFile(Named, &S));
  EXPECT_EQ(S.GetPixel(0, 0), 7u);
  EXPECT_FALSE(M.LoadFromFile(Bare, &S));
  EXPECT_FALSE(M.LoadFromFile((Dir / "missing.png").string(), &S));
  EXPECT_FALSE(M.LoadFromFile(Named, nullptr));
  EXPECT_FALSE(M.LoadFromAsset("picture.png", &S));  // assets deliver no data

  const std::string Saved = (Dir / "out.tmp").string();
  EXPECT_TRUE(M.SaveToFile(Saved, &S));
  EXPECT_EQ(std::filesystem::file_size(Saved), 5u);
  EXPECT_FALSE(M.SaveToFile((Dir / "no_such_dir" / "x.tmp").string(), &S));
  EXPECT_FALSE(M.SaveToFile((Dir / "out.unknown").string(), &S));
}

TEST(ImageFormatManager, FileExtensionIsTakenFromTheNameOnly) {
  EXPECT_EQ(ExtractFileExtension("dir.d/picture.PNG"), ".PNG");
  EXPECT_EQ(ExtractFileExtension("dir.d/picture"), "");
  EXPECT_EQ(ExtractFileExtension("a.b.c"), ".c");
  EXPECT_EQ(ExtractFileExtension(".png"), ".png");
}

}  // namespace
}  // namespace nuvek
