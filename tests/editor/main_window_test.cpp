#include "editor/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <malloc.h>
#include <filesystem>
#include <fstream>

#include "editor/configs.h"
#include "editor/controls.h"
#include "editor/image_manager_window.h"
#include "editor/manager.h"
#include "editor/options_window.h"
#include "editor/preview_window.h"
#include "editor/propeditor.h"
#include "editor/render_host.h"
#include "render/d3d/fm_bridge.h"
#include "render/d3d/renderer_backend.h"
#include "ui/manager.h"
#include "ui/wcontrol.h"
#include "editor/selection.h"
#include "tests/editor/broken_provider.h"
#include "tests/editor/dialog_doubles.h"
#include "tests/editor/main_window_fixture.h"

namespace nuvek {
namespace {

namespace fs = std::filesystem;

// Errors go to stderr in the child process, where the death test reads them.
class StderrDialogs : public TFileDialogs {
 public:
  void Error(QWidget*, const QString& AText) override {
    std::fprintf(stderr, "error box: %s\n", AText.toUtf8().constData());
  }
};

TEST_F(MainWindowTest, WithoutAtlasTheErrorBoxEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fs::remove("atlas.json");
  EXPECT_EXIT(
      {
        SetFileDialogs(std::make_unique<StderrDialogs>());
        std::exit(RunEditor());
      },
      ::testing::ExitedWithCode(1), "error box: Atlas config file not found.");
}

TEST_F(MainWindowTest, StartsWithItsLayoutActionsAndFolders) {
  Start();
  EXPECT_TRUE(window->windowTitle().contains("Nuvek-UI Editor"));
  // The surface starts at the display size of the boxes, with its edge drawn.
  EXPECT_EQ(window->rectRender()->rect(), QRectF(0, 0, 1334, 750));
  EXPECT_EQ(window->rectEdge()->rect(), QRectF(0, 0, 1334, 750));
  EXPECT_NE(window->rectEdge()->pen().style(), Qt::NoPen);
  EXPECT_EQ(window->nbWidth()->value(), 1334);
  EXPECT_EQ(window->nbHeight()->value(), 750);
  EXPECT_EQ(window->rectPropEditor()->height(), 40);
  EXPECT_EQ(window->SaveDialogDir(), Root() + "/work/config/ui/");
  EXPECT_TRUE(fs::is_directory(Root() + "/work/data/ui"));
  EXPECT_EQ(window->ImageManagerForm()->tvImages()->topLevelItem(0)->text(0).toStdString(),
            Root() + "/work/data/ui/");

  QStringList menus;
  for (QAction* menu : window->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Insert", "Tools", "About"}));

  struct Case {
    const char* name;
    const char* category;
    const char* text;
    int icon;
    bool enabled;
  };
  const Case cases[] = {
      {"actNew", "File", "New", 0, true},          {"actSaveAs", "File", "Save as...", 3, true},
      {"actPreview", "File", "Preview", -1, false}, {"actUndo", "Edit", "Undo", 5, false},
      {"actTextAlignCenter", "Edit", "Text Align Center", 21, false},
      {"actDistributeV", "Edit", "Distribute Vertically", 26, false},
      {"actLock", "Edit", "Lock", 27, true},        {"actAddCheckBox", "Insert", "Add CheckBox", 36, true},
      {"actAddMemo", "Insert", "Add Memo", 40, true},
      {"actImageManager", "Tools", "Image Manager", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAction* action = window->Action(c.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->property("category").toString(), c.category);
    EXPECT_EQ(action->text(), c.text);
    EXPECT_EQ(action->property("imageIndex").toInt(), c.icon);
    EXPECT_EQ(action->icon().isNull(), c.icon < 0);
    EXPECT_EQ(action->isEnabled(), c.enabled);
  }
  EXPECT_EQ(window->Action("actSave")->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(window->Action("actAddProgressBar")->data().toInt(), 8);
}

TEST_F(MainWindowTest, TheAboutEntryOpensTheAboutWindow) {
  Start();
  QAction* about = window->menuBar()->actions().last();
  ASSERT_EQ(about->text(), "About");
  EXPECT_EQ(about->menu(), nullptr);
  bool shown = false;
  test::WhenModal([&](QDialog* dialog) {
    shown = true;
    EXPECT_EQ(dialog->windowTitle(), "About");
    EXPECT_EQ(dialog->size(), QSize(640, 480));
    auto* close = dialog->findChild<QPushButton*>();
    EXPECT_TRUE(close && close->text() == "Close");
    if (close) close->click();
    else dialog->reject();
  });
  about->trigger();
  EXPECT_TRUE(shown);
}

TEST_F(MainWindowTest, SetDisplaySizeResizesTheSurface) {
  Start();
  window->nbWidth()->setValue(1334);
  window->nbHeight()->setValue(750);
  window->btnSetDisplaySize()->click();
  EXPECT_EQ(window->rectRender()->rect(), QRectF(0, 0, 1334, 750));
}

// Forms and controls stacked on the same place, as new ones are: 20 forms of 99 controls.
void AddStackedForms(TEditorManager& AManager, QTreeWidget& ATree) {
  const TEditorControlType kinds[] = {ectButton, ectLabel, ectEditBox, ectImage, ectCheckBox, ectRadioButton, ectProgressBar};
  for (int f = 0; f < 20; ++f) {
    AManager.AddForm(&ATree);
    QTreeWidgetItem* form = ATree.topLevelItem(f);
    for (int c = 0; c < 99; ++c) AManager.AddControl(form, kinds[c % 7]);
  }
}

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The first draw of a big document: the scene's position index took memory growing with
// the square of the document.
TEST_F(MainWindowTest, TheFirstDrawOfABigDocumentTakesLittleMemory) {
  Start();
  AddStackedForms(*Manager(), *Tree());
  QImage picture(1334, 750, QImage::Format_ARGB32_Premultiplied);
  const std::size_t before = HeapInUse();
  {
    QPainter painter(&picture);
    window->fsbEditor()->scene()->render(&painter);
  }
  // About 70 MB with the index, under 10 without it.
  EXPECT_LT(HeapInUse() - before, std::size_t{24} << 20);
}

TEST_F(MainWindowTest, AddsEachKindUnderTheSelectedForm) {
  Start();
  Trigger("actAddForm");
  QTreeWidgetItem* form = Tree()->currentItem();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(window->Action("actPreview")->isEnabled());
  const char* actions[] = {"actAddButton",   "actAddLabel",    "actAddEditBox",
                           "actAddImage",    "actAddListBox",  "actAddCheckBox",
                           "actAddRadioButton", "actAddProgressBar"};
  for (const char* name : actions) {
    Tree()->setCurrentItem(form);
    Trigger(name);
  }
  ASSERT_EQ(form->childCount(), 8);
  EXPECT_EQ(form->child(0)->text(0), "Button1");
  EXPECT_EQ(form->child(7)->text(0), "ProgressBar1");
  EXPECT_EQ(Manager()->ControlCount(), 9);
  EXPECT_TRUE(dialogs->Log.isEmpty()) << dialogs->Log.join("\n").toStdString();
}

TEST_F(MainWindowTest, WithoutASelectedNodeAddLockHiddenAndDeleteDoNothing) {
  Start();
  AddFormWithButton();
  Tree()->setCurrentItem(nullptr);
  EXPECT_FALSE(window->Action("actPreview")->isEnabled());
  Trigger("actAddButton");
  window->btnLock()->click();
  window->ckxHidden()->setChecked(true);
  Trigger("actDelete");
  EXPECT_EQ(Manager()->ControlCount(), 2);
  EXPECT_FALSE(ControlOf("Button1")->Locked());
  EXPECT_TRUE(ControlOf("Button1")->Visible());
  EXPECT_FALSE(window->Action("actLock")->isChecked());
}

TEST_F(MainWindowTest, LockAndHiddenFollowTheSelectedControl) {
  Start();
  AddFormWithButton();
  Tree()->setCurrentItem(Node("Button1"));
  window->btnLock()->click();
  EXPECT_TRUE(ControlOf("Button1")->Locked());
  EXPECT_TRUE(window->btnLock()->isChecked());

  // Another, unlocked control: the button shows its state, so pressing it locks it too.
  Tree()->setCurrentItem(Node("Form1"));
  EXPECT_FALSE(window->btnLock()->isChecked());
  window->btnLock()->click();
  EXPECT_TRUE(ControlOf("Form1")->Locked());
  EXPECT_TRUE(ControlOf("Button1")->Locked());
  Tree()->setCurrentItem(Node("Button1"));
  EXPECT_TRUE(window->btnLock()->isChecked());
  window->btnLock()->click();
  EXPECT_FALSE(ControlOf("Button1")->Locked());

  window->ckxHidden()->setChecked(true);
  EXPECT_FALSE(ControlOf("Button1")->Visible());
  EXPECT_EQ(Row("Visible")->text(1), "False");
  Tree()->setCurrentItem(Node("Form1"));
  EXPECT_FALSE(window->ckxHidden()->isChecked());
  Tree()->setCurrentItem(Node("Button1"));
  EXPECT_TRUE(window->ckxHidden()->isChecked());
  window->ckxHidden()->setChecked(false);
  EXPECT_TRUE(ControlOf("Button1")->Visible());
}

TEST_F(MainWindowTest, ClickingAFrameSelectsItsNode) {
  Start();
  AddFormWithButton();
  window->show();
  Tree()->setCurrentItem(Node("Form1"));
  QGraphicsView* view = window->fsbEditor();
  const QRectF button = ControlOf("Button1")->Selection()->sceneBoundingRect();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(button.center()));
  QCoreApplication::processEvents();
  EXPECT_EQ(Tree()->currentItem(), Node("Button1"));
  EXPECT_EQ(Manager()->Selected(), ControlOf("Button1"));
}

TEST_F(MainWindowTest, DeleteRemovesTheSelectedControl) {
  Start();
  AddFormWithButton();
  Tree()->setCurrentItem(Node("Button1"));
  Trigger("actDelete");
  EXPECT_EQ(Node("Button1"), nullptr);
  EXPECT_EQ(Manager()->ControlCount(), 1);
}

TEST_F(MainWindowTest, SaveAsksOnceAndSaveAsKeepsTheDocumentFile) {
  Start();
  AddFormWithButton();
  EXPECT_TRUE(window->Modified());
  EXPECT_TRUE(window->windowTitle().startsWith("Untitled*"));
  dialogs->SaveAnswers = {File("screen")};
  Trigger("actSave");
  EXPECT_EQ(window->UIFile(), File("screen.ui"));  // a name without extension gets ".ui"
  EXPECT_TRUE(fs::exists(File("screen.ui")));
  EXPECT_EQ(dialogs->Log, (QStringList{"save", "information: Saved."}));
  EXPECT_FALSE(window->Modified());
  EXPECT_TRUE(window->windowTitle().startsWith("screen.ui - "));

  dialogs->Log.clear();
  Trigger("actSave");
  EXPECT_EQ(dialogs->Log, QStringList{"information: Saved."});

  dialogs->SaveAnswers = {File("copy.ui")};
  Trigger("actSaveAs");
  EXPECT_TRUE(fs::exists(File("copy.ui")));
  EXPECT_EQ(window->UIFile(), File("screen.ui"));
}

TEST_F(MainWindowTest, SavingAsATypeThatWritesNothingSaysSo) {
  Start();
  Trigger("actAddForm");
  for (const char* name : {"screen.json", "screen.txt"}) {
    SCOPED_TRACE(name);
    dialogs->Log.clear();
    dialogs->SaveAnswers = {File(name)};
    Trigger("actSaveAs");
    EXPECT_FALSE(fs::exists(File(name)));
    ASSERT_EQ(dialogs->Log.size(), 2);
    EXPECT_TRUE(dialogs->Log[1].startsWith("error: ")) << dialogs->Log[1].toStdString();
    EXPECT_FALSE(dialogs->Log.contains("information: Saved."));
  }
  EXPECT_TRUE(window->Modified());
  // A refused name does not become the document's file: the next Save asks again.
  dialogs->SaveAnswers = {File("screen.json"), File("screen.ui")};
  Trigger("actSave");
  EXPECT_EQ(window->UIFile(), "");
  Trigger("actSave");
  EXPECT_EQ(window->UIFile(), File("screen.ui"));
  EXPECT_FALSE(window->Modified());
}

TEST_F(MainWindowTest, NewAndOpenAskBeforeDroppingUnsavedChanges) {
  Start();
  AddFormWithButton();
  dialogs->SaveAnswers = {File("a.ui")};
  Trigger("actSave");
  Trigger("actAddForm");  // an unsaved change

  dialogs->Log.clear();
  dialogs->SaveChangesAnswers = {TSaveChangesAnswer::Cancel};
  Trigger("actNew");
  EXPECT_EQ(dialogs->Log, QStringList{"ask: a.ui"});
  EXPECT_EQ(Manager()->ControlCount(), 3);

  dialogs->SaveChangesAnswers = {TSaveChangesAnswer::Discard};
  dialogs->SaveAnswers = {File("b.ui")};
  Trigger("actNew");
  EXPECT_EQ(Manager()->ControlCount(), 0);
  EXPECT_EQ(window->UIFile(), File("b.ui"));
  EXPECT_FALSE(fs::exists(File("b.ui")));  // New writes nothing

  dialogs->Log.clear();
  dialogs->OpenAnswers = {File("a.ui")};
  Trigger("actOpen");  // nothing changed since New: no question
  EXPECT_EQ(dialogs->Log, QStringList{"open"});
  EXPECT_EQ(window->UIFile(), File("a.ui"));
  ASSERT_NE(Node("Button1"), nullptr);
  EXPECT_EQ(Node("Button1")->parent(), Node("Form1"));

  // Saving first, as asked, keeps the change.
  Trigger("actAddForm");
  dialogs->SaveChangesAnswers = {TSaveChangesAnswer::Save};
  dialogs->SaveAnswers = {File("c.ui")};
  Trigger("actNew");
  dialogs->OpenAnswers = {File("a.ui")};
  Trigger("actOpen");
  EXPECT_NE(Node("Form2"), nullptr);
}

TEST_F(MainWindowTest, TheSampleOpensAndADamagedFileLeavesEverythingAsItWas) {
  Start();
  dialogs->OpenAnswers = {NUVEK_SOURCE_DIR "/examples/workspace/config/ui/sample.ui"};
  Trigger("actOpen");
  ASSERT_NE(Node("PaintBox1"), nullptr);
  const QString title = window->windowTitle();
  EXPECT_TRUE(title.startsWith("sample.ui"));
  const int nodes = Tree()->topLevelItem(0)->childCount();
  const int controls = Manager()->ControlCount();

  QFile bad(QString::fromStdString(File("damaged.ui")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("TPF0\x06TWRoot\x00\x07Visible");  // cut short
  bad.close();
  dialogs->Log.clear();
  dialogs->OpenAnswers = {File("damaged.ui")};
  Trigger("actOpen");
  EXPECT_TRUE(dialogs->Log.join("\n").contains("error: \"damaged.ui\" cannot be opened: "))
      << dialogs->Log.join("\n").toStdString();
  EXPECT_EQ(window->windowTitle(), title);
  EXPECT_EQ(window->UIFile(), NUVEK_SOURCE_DIR "/examples/workspace/config/ui/sample.ui");
  EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), nodes);
  EXPECT_EQ(Manager()->ControlCount(), controls);
  EXPECT_FALSE(window->Modified());
}

TEST_F(MainWindowTest, ADamagedFileOpenedAfterAnEditLeavesTheEditAndItsMark) {
  Start();
  AddFormWithButton();
  dialogs->SaveAnswers = {File("a.ui")};
  Trigger("actSave");
  Trigger("actAddButton");  // an unsaved change
  {
    std::ofstream bad(File("bad.ui"), std::ios::binary);
    bad << "TPF0 certainly not a component stream";
  }
  dialogs->Log.clear();
  dialogs->SaveChangesAnswers = {TSaveChangesAnswer::Discard};
  dialogs->OpenAnswers = {File("bad.ui")};
  Trigger("actOpen");
  ASSERT_EQ(dialogs->Log.size(), 3);  // ask, open, error
  EXPECT_TRUE(dialogs->Log[2].startsWith("error: "));
  EXPECT_EQ(Manager()->ControlCount(), 3);
  EXPECT_TRUE(window->Modified());
  EXPECT_EQ(window->UIFile(), File("a.ui"));
  EXPECT_TRUE(window->windowTitle().startsWith("a.ui*"));
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesAsks) {
  Start();
  window->show();
  Trigger("actAddForm");
  dialogs->SaveChangesAnswers = {TSaveChangesAnswer::Cancel};
  EXPECT_FALSE(window->close());
  dialogs->SaveChangesAnswers = {TSaveChangesAnswer::Discard};
  EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, OptionsOkMovesTheFoldersAndCancelKeepsThem) {
  Start();
  const std::string other = Root() + "/other";
  test::WhenModal([&](QDialog* dialog) { qobject_cast<TOptionsFrm*>(dialog)->btnCancel()->click(); });
  Trigger("actOptions");
  EXPECT_EQ(Manager()->WorkDir(), Root() + "/work/");

  dialogs->ConfirmAnswers = {true};  // the folder does not exist yet
  test::WhenModal([&](QDialog* dialog) {
    auto* options = qobject_cast<TOptionsFrm*>(dialog);
    options->edtWorkDir()->setText(QString::fromStdString(other));
    options->btnOK()->click();
  });
  Trigger("actOptions");
  EXPECT_EQ(Manager()->WorkDir(), other + "/");
  EXPECT_EQ(window->SaveDialogDir(), other + "/config/ui/");
  EXPECT_EQ(window->ImageManagerForm()->tvImages()->topLevelItem(0)->text(0).toStdString(),
            other + "/data/ui/");
  dialogs->SaveAnswers = {File("x.ui")};
  Trigger("actNew");
  EXPECT_EQ(dialogs->LastSaveDir, other + "/config/ui/");
}

TEST_F(MainWindowTest, InspectorRowsBuildTheirEditors) {
  Start();
  AddFormWithButton();
  Tree()->setCurrentItem(Node("Button1"));
  struct Case {
    const char* row;
    const char* widget;
  };
  const Case cases[] = {{"Caption", "QLineEdit"}, {"Left", "QSpinBox"}, {"Enabled", "QCheckBox"},
                        {"TextHorzAlign", "QComboBox"}, {"FontColor", "QPushButton"},
                        {"Image", "QPushButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_NE(Row(c.row), nullptr);
    window->lvInspector()->setCurrentItem(Row(c.row));
    EXPECT_EQ(window->PropEditor()->ControlID(), ControlOf("Button1")->ID());
    bool found = false;
    for (QWidget* w : window->rectPropEditor()->findChildren<QWidget*>())
      found = found || w->inherits(c.widget);
    EXPECT_TRUE(found);
  }
  window->lvInspector()->setCurrentItem(Row("FontStyle"));
  EXPECT_EQ(window->rectPropEditor()->height(), 160);
  EXPECT_EQ(window->rectPropEditor()->findChildren<QCheckBox*>().size(), 4);
}

TEST_F(MainWindowTest, EndToEndCaptionEditSurvivesSaveAndReopen) {
  Start();
  AddFormWithButton();
  dialogs->SaveAnswers = {File("sample.ui")};
  Trigger("actSave");
  dialogs->SaveAnswers = {File("scratch.ui")};
  Trigger("actNew");
  dialogs->OpenAnswers = {File("sample.ui")};
  Trigger("actOpen");

  window->show();
  Tree()->setCurrentItem(Node("Button1"));
  window->lvInspector()->setCurrentItem(Row("Caption"));
  auto* edit = window->rectPropEditor()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "Play");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Row("Caption")->text(1), "Play");
  EXPECT_TRUE(window->Modified());
  Trigger("actSave");
  EXPECT_EQ(window->UIFile(), File("sample.ui"));

  dialogs->SaveAnswers = {File("scratch.ui")};
  Trigger("actNew");
  dialogs->OpenAnswers = {File("sample.ui")};
  Trigger("actOpen");
  Tree()->setCurrentItem(Node("Button1"));
  ASSERT_NE(Row("Caption"), nullptr);
  EXPECT_EQ(Row("Caption")->text(1), "Play");
  EXPECT_FALSE(dialogs->Log.join("\n").contains("error")) << dialogs->Log.join("\n").toStdString();
}

TEST_F(MainWindowTest, PreviewShowsTheSelectedControlsFormAtTheDesignAreasSize) {
  Start();
  AddFormWithButton();
  window->nbWidth()->setValue(640);
  window->nbHeight()->setValue(480);
  window->btnSetDisplaySize()->click();
  ASSERT_TRUE(window->Action("actPreview")->isEnabled());
  QSize size;
  int forms = 0;
  test::WhenModal([&](QDialog* ADialog) {
    if (auto* preview = qobject_cast<TPreviewFrm*>(ADialog)) {
      size = preview->size();
      forms = preview->Controls()->GetRoot()->ControlCount();
      EXPECT_EQ(preview->FontFileDir(), Manager()->FontDir());
      EXPECT_EQ(preview->ImageFileDir(), Manager()->AssetRoot());
    }
    ADialog->reject();
  });
  Trigger("actPreview");
  EXPECT_EQ(size, QSize(640, 480));
  EXPECT_EQ(forms, 1);
  EXPECT_TRUE(dialogs->Log.isEmpty()) << dialogs->Log.join("\n").toStdString();
}

TEST_F(MainWindowTest, APreviewThatCannotStartLeavesTheDesignerAndItsDocument) {
  Start();
  AddFormWithButton();
  ASSERT_TRUE(window->Modified());
  const int controls = Manager()->ControlCount();
  TRenderHost::SetProviderFactory(
      [](TFMBridge& ABridge) { return std::make_unique<test::TBrokenProvider>(ABridge.GetManager(), true); });
  Trigger("actPreview");
  TRenderHost::SetProviderFactory({});
  EXPECT_EQ(dialogs->Log, QStringList{"error: Failed to initialize Device."});
  EXPECT_TRUE(window->Modified());
  EXPECT_EQ(Manager()->ControlCount(), controls);
  EXPECT_EQ(Tree()->currentItem(), Node("Button1"));
  // The designer carries on: it still edits and previews.
  Trigger("actAddLabel");
  EXPECT_EQ(Manager()->ControlCount(), controls + 1);
  EXPECT_TRUE(window->Action("actPreview")->isEnabled());
}

TEST_F(MainWindowTest, TheConfigurationChoosesTheRendererUnlessTheEnvironmentDoes) {
  {
    std::ofstream cfg(File("d3d9.cfg"));
    cfg << "[system]\nworkdir=" << Root() << "/work\nrenderer=d3d9\n";
  }
  TConfigs withD3D9(File("d3d9"));
  EXPECT_EQ(withD3D9.RendererName(), "d3d9");
  const QByteArray saved = qgetenv("NUVEK_RENDERER");
  for (const char* env : {"", "d3d11"}) {
    qputenv("NUVEK_RENDERER", env);
    TMainFrm editor(nullptr, &withD3D9);
    ASSERT_TRUE(editor.Startup());
    EXPECT_EQ(HostRendererBackend(), *env ? TRendererBackend::D3D11 : TRendererBackend::D3D9) << env;
    ClearHostRendererBackend();
  }
  qputenv("NUVEK_RENDERER", "d3d9");
  Start();  // a configuration without the key
  EXPECT_EQ(HostRendererBackend(), TRendererBackend::D3D9);
  ClearHostRendererBackend();
  if (saved.isNull()) qunsetenv("NUVEK_RENDERER");
  else qputenv("NUVEK_RENDERER", saved);
}

}  // namespace
}  // namespace nuvek
