#include "tests/editor/main_window_fixture.h"

#include "editor/controls.h"
#include "editor/game_look.h"
#include "editor/proxy_parts.h"
#include "editor/render_host.h"
#include "ui/form.h"

#include <QAction>
#include <QGraphicsScene>
#include <QPainter>
#include <QTest>

namespace nuvek {
namespace {

class GameLookTest : public MainWindowTest {
 protected:
  GameLookTest() { configs.SetWorkDir(Workspace()); }
  static std::string Workspace() { return NUVEK_SOURCE_DIR "/examples/workspace"; }
  void OpenSample() {
    dialogs->OpenAnswers = {Workspace() + "/config/ui/sample.ui"};
    Trigger("actOpen");
    ASSERT_NE(Node("MainMenu"), nullptr);
  }
  TEditorControl* Form() const { return ControlOf("MainMenu"); }
  // Every design-time picture or label inside the form's frames is shown.
  bool DesignPicturesShown() const {
    for (QGraphicsItem* item : Form()->Selection()->childItems())
      if (dynamic_cast<TDockItem*>(item) && item->isVisible()) return true;
    return false;
  }
};

// The sample on the design surface in Game look is the runtime's own rendering of it.
TEST_F(GameLookTest, TheSampleOnTheSurfaceIsTheRuntimesPicture) {
  Start();
  ASSERT_TRUE(window->GameLook()->Ready());
  EXPECT_EQ(window->GameLook()->Look(), TGameLook::TLook::Game);
  EXPECT_TRUE(window->GameLook()->GameLookAction()->isChecked());
  OpenSample();
  TEditorControl* form = Form();
  const QImage picture = window->GameLook()->Picture(form->ID());
  ASSERT_EQ(picture.size(), QSize(form->Width(), form->Height()));
  EXPECT_FALSE(DesignPicturesShown());

  TRenderHostOptions options;
  options.FontFileDir = Workspace() + "/font/";
  options.ImageFileDir = Workspace() + "/data/ui/";
  TRenderHost runtime(options);
  ASSERT_TRUE(runtime.Ready());
  runtime.ShowCopy(dynamic_cast<const TAForm*>(form->NuvekControl()));
  const QRect place(form->Left(), form->Top(), form->Width(), form->Height());
  const QImage game = runtime.RenderImage(place.right() + 1, place.bottom() + 1).copy(place);
  EXPECT_TRUE(picture.convertToFormat(QImage::Format_ARGB32) == game.convertToFormat(QImage::Format_ARGB32));

  // And the surface shows exactly that under the (here hidden) selection frames.
  Manager()->Select(-1);
  QImage surface(place.size(), QImage::Format_ARGB32);
  surface.fill(Qt::black);
  {
    QPainter painter(&surface);
    window->rectRender()->scene()->render(&painter, QRectF(QPointF(0, 0), place.size()), QRectF(place));
  }
  EXPECT_TRUE(surface == game.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(GameLookTest, OnlyWhatAnEditTouchedIsDrawnAgain) {
  Start();
  OpenSample();
  TGameLook* look = window->GameLook();
  const int drawn = look->FormsDrawn();
  Tree()->setCurrentItem(Node("Button1"));  // selecting changes nothing
  EXPECT_EQ(look->FormsDrawn(), drawn);
  const QImage before = look->Picture(Form()->ID());
  window->lvInspector()->setCurrentItem(Row("Caption"));
  Manager()->DoPropDataChange(TParam{ControlOf("Button1")->ID(), "Caption", "Quit"});
  look->Update();
  EXPECT_EQ(look->FormsDrawn(), drawn + 1);
  EXPECT_FALSE(look->Picture(Form()->ID()) == before);
}

// Opening a file uses the replaced document's form frames again: the picture drawn for
// the replaced document must not stand for the opened one.
TEST_F(GameLookTest, AFormOpenedInPlaceOfAnotherShowsItsOwnPicture) {
  Start();
  OpenSample();
  TGameLook* look = window->GameLook();
  const QImage sample = look->Picture(Form()->ID());
  Manager()->DoPropDataChange(TParam{ControlOf("Button1")->ID(), "Caption", "Quit"});
  look->Update();
  ASSERT_FALSE(look->Picture(Form()->ID()) == sample);
  window->OpenFile(Workspace() + "/config/ui/sample.ui");
  look->Update();
  EXPECT_TRUE(look->Picture(Form()->ID()) == sample);
  EXPECT_FALSE(DesignPicturesShown());
}

TEST_F(GameLookTest, ADraggedControlIsFollowed) {
  Start();
  OpenSample();
  TGameLook* look = window->GameLook();
  TEditorControl* button = ControlOf("Button1");
  const QImage before = look->Picture(Form()->ID());
  const int drawn = look->FormsDrawn();
  button->SetLeft(button->Left() + 100);  // as the frame's track does during a drag
  look->Follow(button->ID());
  look->Follow(button->ID());  // moves within one interval make one picture
  EXPECT_TRUE(QTest::qWaitFor([&] { return look->FormsDrawn() > drawn; }, 5000));
  EXPECT_EQ(look->FormsDrawn(), drawn + 1);
  EXPECT_FALSE(look->Picture(Form()->ID()) == before);
}

TEST_F(GameLookTest, DesignLookIsAChoiceKeptInTheConfiguration) {
  Start();
  OpenSample();
  window->GameLook()->DesignLookAction()->trigger();
  EXPECT_EQ(window->GameLook()->Look(), TGameLook::TLook::Design);
  EXPECT_TRUE(DesignPicturesShown());
  EXPECT_EQ(configs.GetExtendString("Look"), "Design");
  window.reset();
  TConfigs reread(dir.filePath("editor").toStdString());
  EXPECT_EQ(reread.GetExtendString("Look"), "Design");

  Start();  // the next start keeps the choice
  EXPECT_EQ(window->GameLook()->Look(), TGameLook::TLook::Design);
  EXPECT_TRUE(window->GameLook()->DesignLookAction()->isChecked());
  window->GameLook()->GameLookAction()->trigger();
  OpenSample();
  EXPECT_FALSE(DesignPicturesShown());
}

}  // namespace
}  // namespace nuvek
