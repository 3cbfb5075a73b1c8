// The Direct3D 11 golden pictures drawn again through the Direct3D 9 backend, in both of
// its modes.
//
// Colours must match exactly. Alpha is not compared: the Direct3D 9 host renders into an
// X8R8G8B8 back buffer, which has no alpha channel (its X byte stays 255 over the opaque
// background, which is checked), while the Direct3D 11 target is B8G8R8A8 and stores the
// blended alpha.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "tests/render_d3d/dx9_fixture.h"
#include "tests/render_d3d/golden_scenes.h"

namespace nuvek::testing {
namespace {

void ExpectMatchesDX11Golden(const DX9Rig& Rig, const std::string& Name) {
  Rig.Sync();
  const QImage actual(reinterpret_cast<const uchar*>(Rig.Pixels.data()), Rig.Width, Rig.Height, Rig.Width * 4,
                      QImage::Format_ARGB32);
  const std::string path = std::string(NUVEK_TEST_INPUTS) + "/" + Name;
  const QImage expected = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(expected.isNull()) << path;
  ASSERT_EQ(expected.size(), actual.size());
  const int mismatches = CountMismatches(actual, expected, 0, false);
  int alphaWritten = 0;
  for (const TIntColor p : Rig.Pixels) alphaWritten += (p >> 24) != 0xFF;
  EXPECT_EQ(alphaWritten, 0) << "the X byte of the back buffer changed";
  if (mismatches > 0) {
    const auto saved = std::filesystem::temp_directory_path() / ("actual-dx9-" + Name);
    actual.save(QString::fromStdString(saved.string()));
    ADD_FAILURE() << mismatches << " pixels differ from " << path << "; this run's picture is " << saved;
  }
}

class DX9Golden : public ::testing::TestWithParam<TD3D9SharedMode> {};

TEST_P(DX9Golden, CanvasPrimitives) {
  DX9Rig rig(160, 120, GetParam());
  rig.Fill(kBackground);
  TCustomCanvas& c = *rig.Canvas;
  ASSERT_TRUE(c.BeginScene());
  DrawPrimitivesScene(c);
  c.EndScene();
  ExpectMatchesDX11Golden(rig, "dx11_primitives.png");
}

class DX9GoldenControls : public ::testing::TestWithParam<TD3D9SharedMode>, public GoldenControlsScene<DX9Rig> {
 protected:
  DX9GoldenControls()
      : GoldenControlsScene([](TImageFormatManager* Formats) { return DX9Rig(320, 220, GetParam(), Formats); }) {}
};

TEST_P(DX9GoldenControls, FormOfEveryTextControl) {
  BuildEveryTextControl(Form);
  Render();
  ExpectMatchesDX11Golden(Rig, "dx11_controls.png");
}

TEST_P(DX9GoldenControls, PicturesFromTheAtlas) {
  BuildAtlasPictures(Form);
  Render();
  ExpectMatchesDX11Golden(Rig, "dx11_pictures.png");
}

const auto kModes = ::testing::Values(TD3D9SharedMode::Vista, TD3D9SharedMode::Legacy);
std::string ModeName(const ::testing::TestParamInfo<TD3D9SharedMode>& Info) {
  return Info.param == TD3D9SharedMode::Vista ? "Vista" : "Legacy";
}
INSTANTIATE_TEST_SUITE_P(Modes, DX9Golden, kModes, ModeName);
INSTANTIATE_TEST_SUITE_P(Modes, DX9GoldenControls, kModes, ModeName);

}  // namespace
}  // namespace nuvek::testing
