#include "editor/render_host.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "render/d3d/fm_bridge.h"
#include "render/image_manager.h"
#include "tests/editor/broken_provider.h"
#include "ui/form.h"
#include "ui/manager.h"

namespace nuvek {
namespace {

const std::string kWorkspace = NUVEK_SOURCE_DIR "/examples/workspace/";

TRenderHostOptions SampleOptions() {
  TRenderHostOptions options;
  options.Backend = TRendererBackend::D3D11;
  options.FontFileDir = kWorkspace + "font";
  options.ImageFileDir = kWorkspace + "data/ui/";
  return options;
}

// The sample document, loaded as the designer loads it (no device).
struct SampleDocument {
  SampleDocument() { Manager.LoadFromUIFile(kWorkspace + "config/ui/sample.ui"); }
  TAForm* Form() const { return Manager.AForm(u"MainMenu"); }
  TAControlManager Manager{nullptr, nullptr, nullptr};
};

int CountDifferent(const QImage& Image, QRgb Background) {
  int n = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) n += Image.pixel(x, y) != Background;
  return n;
}

TEST(RenderHost, DrawsACopyOfTheFormOverTheBackground) {
  SampleDocument doc;
  ASSERT_NE(doc.Form(), nullptr);
  TRenderHost host(SampleOptions());
  ASSERT_TRUE(host.Ready()) << host.ErrorText();
  EXPECT_STREQ(host.ErrorText(), "");
  EXPECT_EQ(host.Controls()->GetFontManager(), host.Fonts());
  EXPECT_EQ(host.Controls()->GetImageManager(), host.Images());
  EXPECT_TRUE(host.Images()->ImageFiles().count("editor.png"));

  TAForm* copy = host.ShowCopy(doc.Form());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, doc.Form());
  EXPECT_TRUE(copy->IsModal());
  EXPECT_FALSE(doc.Form()->GetVisible());  // the document's form is untouched (loaded hidden)

  const QImage picture = host.RenderImage(1000, 760);
  ASSERT_EQ(picture.size(), QSize(1000, 760));
  // The form covers (112, 84) to (912, 684); the rest is the background.
  EXPECT_EQ(picture.pixel(20, 20), TRenderHost::DefaultBackground);
  EXPECT_EQ(picture.pixel(990, 750), TRenderHost::DefaultBackground);
  EXPECT_NE(picture.pixel(500, 400), TRenderHost::DefaultBackground);
  EXPECT_GT(CountDifferent(picture.copy(112, 84, 800, 600), TRenderHost::DefaultBackground), 400000);
  // The shadow band left of the form clears alpha in the target; the picture shows it opaque.
  QImage raw(1000, 760, QImage::Format_ARGB32);
  raw.fill(TRenderHost::DefaultBackground);
  ASSERT_TRUE(host.DrawFrame(raw));
  EXPECT_LT(qAlpha(raw.pixel(105, 300)), 255);
  EXPECT_EQ(picture.pixel(105, 300), qRgb(qRed(raw.pixel(105, 300)), qGreen(raw.pixel(105, 300)), qBlue(raw.pixel(105, 300))));
  TRenderHost::Present(raw);
  EXPECT_EQ(raw, picture);

  // A second copy replaces the first, and the same frame comes out again.
  host.ShowCopy(doc.Form());
  EXPECT_EQ(host.Controls()->GetRoot()->ControlCount(), 1);
  EXPECT_EQ(host.RenderImage(1000, 760), picture);
  // Another background shows around the form only.
  const QImage dark = host.RenderImage(1000, 760, 0xFF000000);
  EXPECT_EQ(dark.pixel(20, 20), 0xFF000000);
  EXPECT_EQ(dark.pixel(500, 400), picture.pixel(500, 400));
}

TEST(RenderHost, ANewHostDrawsTheSamePixels) {
  SampleDocument doc;
  QImage first, second;
  {
    TRenderHost host(SampleOptions());
    host.ShowCopy(doc.Form());
    first = host.RenderImage(960, 720, 0xFF203040);
  }
  TRenderHost host(SampleOptions());
  host.ShowCopy(doc.Form());
  second = host.RenderImage(960, 720, 0xFF203040);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first, second);
}

TEST(RenderHost, FailuresAreReportedAndNothingIsDrawn) {
  struct Case {
    bool BreakDevice;
    TRenderHost::TStatus Status;
    const char* Text;
  } cases[] = {
      {true, TRenderHost::TStatus::DeviceFailed, "Failed to initialize Device."},
      {false, TRenderHost::TStatus::CanvasFailed, "Failed to initialize Canvas."},
  };
  SampleDocument doc;
  for (const Case& c : cases) {
    TRenderHost::SetProviderFactory([&](TFMBridge& ABridge) {
      return std::make_unique<test::TBrokenProvider>(ABridge.GetManager(), c.BreakDevice);
    });
    TRenderHost host(SampleOptions());
    TRenderHost::SetProviderFactory({});
    EXPECT_EQ(host.Status(), c.Status);
    EXPECT_STREQ(host.ErrorText(), c.Text);
    EXPECT_EQ(host.Controls(), nullptr);
    EXPECT_EQ(host.ShowCopy(doc.Form()), nullptr);
    EXPECT_TRUE(host.RenderImage(100, 100).isNull());
    QImage target(10, 10, QImage::Format_ARGB32);
    EXPECT_FALSE(host.DrawFrame(target));
  }
}

TEST(RenderHost, EmptySizesAndNullFormsGiveNothing) {
  TRenderHost host(SampleOptions());
  EXPECT_EQ(host.ShowCopy(nullptr), nullptr);
  EXPECT_TRUE(host.RenderImage(0, 10).isNull());
  EXPECT_TRUE(host.RenderImage(10, -1).isNull());
  QImage empty;
  EXPECT_FALSE(host.DrawFrame(empty));
  // Other formats are taken as ARGB32.
  QImage rgb(8, 8, QImage::Format_RGB888);
  rgb.fill(Qt::red);
  EXPECT_TRUE(host.DrawFrame(rgb));
  EXPECT_EQ(rgb.format(), QImage::Format_ARGB32);
  EXPECT_EQ(rgb.pixel(3, 3), 0xFFFF0000);
}

}  // namespace
}  // namespace nuvek
