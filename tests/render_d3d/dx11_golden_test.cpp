// Whole scenes drawn through the Direct3D 11 backend, compared with stored pictures.
// Set NUVEK_UPDATE_GOLDEN=1 to rewrite the pictures after an intended change (and look
// at them before committing).

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/render_d3d/dx11_fixture.h"
#include "tests/render_d3d/golden_scenes.h"
#include "ui/form.h"

namespace nuvek::testing {
namespace {

// Compares the target with a stored picture, channel by channel within Tolerance.
void ExpectMatchesGolden(const DX11Rig& Rig, const std::string& Name, int Tolerance = 2) {
  Rig.Sync();
  const QImage actual(reinterpret_cast<const uchar*>(Rig.Pixels.data()), Rig.Width, Rig.Height, Rig.Width * 4,
                      QImage::Format_ARGB32);
  const std::string path = std::string(NUVEK_TEST_INPUTS) + "/" + Name;
  if (std::getenv("NUVEK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(actual.save(QString::fromStdString(path)));
  }
  const QImage expected = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(expected.isNull()) << path;
  ASSERT_EQ(expected.size(), actual.size());
  const int mismatches = CountMismatches(actual, expected, Tolerance, true);
  if (mismatches > 0) {
    const auto saved = std::filesystem::temp_directory_path() / ("actual-" + Name);
    actual.save(QString::fromStdString(saved.string()));
    ADD_FAILURE() << mismatches << " pixels differ from " << path << "; this run's picture is " << saved;
  }
}

TEST(DX11Golden, CanvasPrimitives) {
  DX11Rig rig(160, 120);
  rig.Fill(kBackground);
  TCustomCanvas& c = *rig.Canvas;
  ASSERT_TRUE(c.BeginScene());
  DrawPrimitivesScene(c);
  c.EndScene();
  ExpectMatchesGolden(rig, "dx11_primitives.png");
}

class DX11GoldenControls : public ::testing::Test, public GoldenControlsScene<DX11Rig> {
 protected:
  DX11GoldenControls()
      : GoldenControlsScene([](TImageFormatManager* Formats) { return DX11Rig(320, 220, Formats); }) {}
};

TEST_F(DX11GoldenControls, FormOfEveryTextControl) {
  BuildEveryTextControl(Form);
  Render();
  ExpectMatchesGolden(Rig, "dx11_controls.png");
}

TEST_F(DX11GoldenControls, PicturesFromTheAtlas) {
  BuildAtlasPictures(Form);
  Render();
  ExpectMatchesGolden(Rig, "dx11_pictures.png");
}

}  // namespace
}  // namespace nuvek::testing
