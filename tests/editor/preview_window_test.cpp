#include "editor/preview_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "editor/render_host.h"
#include "render/d3d/fm_bridge.h"
#include "tests/editor/broken_provider.h"
#include "tests/editor/dialog_doubles.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/form.h"
#include "ui/manager.h"
#include "ui/style_values.h"

namespace nuvek {
namespace {

const std::string kWorkspace = NUVEK_SOURCE_DIR "/examples/workspace/";
const std::string kSample = kWorkspace + "config/ui/sample.ui";

std::vector<char> Bytes(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opens a preview of AForm and runs AAct on it once it is up, then closes it.
bool Preview(const TAForm* AForm, const std::function<void(TPreviewFrm&)>& AAct, int AWidth = 1334,
             int AHeight = 750, const std::string& AWorkDir = kWorkspace) {
  bool acted = false;
  test::WhenModal([&](QDialog* ADialog) {
    auto* preview = qobject_cast<TPreviewFrm*>(ADialog);
    if (preview) {
      EXPECT_EQ(TPreviewFrm::Current(), preview);
      preview->PaintFrame();
      AAct(*preview);
      acted = true;
    }
    ADialog->reject();
  });
  const bool shown = TPreviewFrm::ShowMe(nullptr, AWidth, AHeight, AWorkDir + "font/", AWorkDir + "data/ui/", AForm);
  EXPECT_TRUE(acted);
  EXPECT_EQ(TPreviewFrm::Current(), nullptr);
  return shown;
}

// The sample document as the designer holds it: a manager without a device.
class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() { document.LoadFromUIFile(kSample); }
  TAForm* Form() const { return document.AForm(u"MainMenu"); }
  std::vector<char> Saved() {
    const std::string file = work.filePath("saved.ui").toStdString();
    document.SaveToUIFile(file);
    return Bytes(file);
  }

  QTemporaryDir work;
  TAControlManager document{nullptr, nullptr, nullptr};
  test::TScopedDialogs dialogs;
};

TEST_F(PreviewTest, OpensAtTheGivenSizeAndDrawsTheFormOverTheWindowBackground) {
  ASSERT_TRUE(Preview(Form(), [](TPreviewFrm& APreview) {
    EXPECT_EQ(APreview.windowTitle(), "Preview");
    EXPECT_EQ(APreview.size(), QSize(1000, 700));
    EXPECT_TRUE(APreview.isModal());
    EXPECT_GE(APreview.FramesDrawn(), 1);
    const QImage& frame = APreview.BackBuffer();
    EXPECT_EQ(frame.pixel(5, 5), TRenderHost::DefaultBackground);
    EXPECT_NE(frame.pixel(500, 400), TRenderHost::DefaultBackground);
    // The control manager drives the copy from this window's input.
    EXPECT_TRUE(bool(APreview.GetInputHandlers().OnMouseDown));
    EXPECT_TRUE(bool(APreview.GetInputHandlers().OnKeyDown));
    ASSERT_EQ(APreview.Controls()->GetRoot()->ControlCount(), 1);
  }, 1000, 700));
  EXPECT_TRUE(dialogs->Log.isEmpty());
}

TEST_F(PreviewTest, ClicksAndTypingChangeTheCopyOnly) {
  const std::vector<char> before = Saved();
  ASSERT_TRUE(Preview(Form(), [](TPreviewFrm& APreview) {
    TAControlManager* copy = APreview.Controls();
    auto* check = copy->AControlOf<TACheckBox>(u"MainMenu", u"CheckBox1");
    auto* edit = copy->AControlOf<TAEditBox>(u"MainMenu", u"EditBox1");
    ASSERT_TRUE(check && edit);
    ASSERT_TRUE(check->GetChecked());
    // The form sits at (112, 84); the check box at (40, 160) in it, the edit box at (40, 100).
    QTest::mouseClick(&APreview, Qt::LeftButton, {}, QPoint(172, 264));
    EXPECT_FALSE(check->GetChecked());
    QTest::mouseClick(&APreview, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(copy->GetActiveControl(), edit);
    QTest::keyClick(&APreview, Qt::Key_End);
    QTest::keyClicks(&APreview, "ab");
    QTest::keyClick(&APreview, Qt::Key_Backspace);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("中文"));
    QApplication::sendEvent(&APreview, &commit);
    EXPECT_EQ(edit->GetText(), u"Player 'One'a中文");
    // Delete gives no character, even where the platform's text for it is DEL.
    QTest::keyClick(&APreview, Qt::Key_Home);
    QTest::keyClick(&APreview, Qt::Key_Delete);
    EXPECT_EQ(edit->GetText(), u"layer 'One'a中文");
    APreview.PaintFrame();
  }));
  auto* check = document.AControlOf<TACheckBox>(u"MainMenu", u"CheckBox1");
  auto* edit = document.AControlOf<TAEditBox>(u"MainMenu", u"EditBox1");
  EXPECT_TRUE(check->GetChecked());
  EXPECT_EQ(edit->GetText(), u"Player 'One'");
  EXPECT_EQ(Saved(), before);
}

TEST_F(PreviewTest, ASecondPreviewBuildsItsRendererAndLoadsThePicturesAgain) {
  // A working folder of its own whose one picture changes between the previews.
  QTemporaryDir folder;
  QDir(folder.path()).mkpath("data/ui");
  QDir(folder.path()).mkpath("font");
  const std::string dir = folder.path().toStdString() + "/";
  const QString picture = folder.filePath("data/ui/back.png");
  TAControlManager doc(nullptr, nullptr, nullptr);
  auto* form = new TAForm(doc.GetRoot());
  form->SetBounds(10, 10, 64, 64);
  TFormatedImage image;
  image.ParseFrom(u"back.png(0,0,64,64)");
  form->SetImage(&image);

  std::vector<QRgb> seen;
  for (QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
    QImage fill(64, 64, QImage::Format_ARGB32);
    fill.fill(colour);
    ASSERT_TRUE(fill.save(picture));
    ASSERT_TRUE(Preview(form, [&](TPreviewFrm& APreview) { seen.push_back(APreview.BackBuffer().pixel(40, 40)); },
                        120, 120, dir));
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], 0xFFFF0000u);
  EXPECT_EQ(seen[1], 0xFF0000FFu);
}

TEST_F(PreviewTest, AFailingRendererShowsTheErrorAndOpensNoWindow) {
  const std::vector<char> before = Saved();
  for (const char* text : {"Failed to initialize Device.", "Failed to initialize Canvas."}) {
    const bool device = std::string(text).find("Device") != std::string::npos;
    TRenderHost::SetProviderFactory([device](TFMBridge& ABridge) {
      return std::make_unique<test::TBrokenProvider>(ABridge.GetManager(), device);
    });
    dialogs->Log.clear();
    EXPECT_FALSE(TPreviewFrm::ShowMe(nullptr, 400, 300, kWorkspace + "font/", kWorkspace + "data/ui/", Form()));
    TRenderHost::SetProviderFactory({});
    EXPECT_EQ(dialogs->Log, QStringList{QString("error: ") + text});
    EXPECT_EQ(TPreviewFrm::Current(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_EQ(Saved(), before);
}

#ifdef NUVEK_UI_TOOL
TEST_F(PreviewTest, TheFirstFrameIsWhatTheCommandLineRendererWrites) {
  for (TRendererBackend backend : {TRendererBackend::D3D11, TRendererBackend::D3D9}) {
    SCOPED_TRACE(RendererBackendName(backend));
    SetHostRendererBackend(backend);
    QImage first;
    ASSERT_TRUE(Preview(Form(), [&](TPreviewFrm& APreview) { first = APreview.FirstFrame(); }));
    ClearHostRendererBackend();

    const QString out = work.filePath("sample.png");
    QProcess tool;
    tool.start(NUVEK_UI_TOOL, {"render", QString::fromStdString(kSample), "--workdir", QString::fromStdString(kWorkspace),
                               "--backend", RendererBackendName(backend), "-o", out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QImage written = QImage(out).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(written.size(), QSize(1334, 750));
    ASSERT_EQ(first.size(), written.size());
    EXPECT_TRUE(first.convertToFormat(QImage::Format_ARGB32) == written);
  }
}
#endif

}  // namespace
}  // namespace nuvek
