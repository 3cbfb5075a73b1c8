#include "editor/layout_tools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <filesystem>

#include "editor/configs.h"
#include "editor/controls.h"
#include "editor/design_view.h"
#include "editor/drag_guides.h"
#include "editor/grid_dots.h"
#include "editor/main_window.h"
#include "editor/manager.h"
#include "editor/options_window.h"
#include "editor/rulers.h"
#include "tests/editor/dialog_doubles.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

namespace fs = std::filesystem;

// The main window over the sample workspace's atlas in a fresh folder, with one form
// (800 x 600, the whole surface) to put controls on.
class LayoutToolsTest : public ::testing::Test {
 protected:
  LayoutToolsTest() : previousDir(fs::current_path()), configs(dir.filePath("editor").toStdString()) {
    fs::copy_file(fs::path(NUVEK_SOURCE_DIR) / "examples/workspace/atlas.json",
                  fs::path(dir.path().toStdString()) / "atlas.json");
    fs::current_path(dir.path().toStdString());
    configs.SetWorkDir(dir.path().toStdString() + "/work");
    window = std::make_unique<TMainFrm>(nullptr, &configs);
    EXPECT_TRUE(window->Startup());
    Trigger("actAddForm");
    form = Manager()->Selected();
  }
  ~LayoutToolsTest() override {
    window.reset();
    fs::current_path(previousDir);
  }
  TEditorManager* Manager() const { return window->EditorManager(); }
  TLayoutTools* Tools() const { return window->LayoutTools(); }
  TDesignView* View() const { return static_cast<TDesignView*>(window->fsbEditor()); }
  void Trigger(const char* AName) { window->Action(AName)->trigger(); }
  QAction* Act(const char* AName) const { return window->Action(AName); }
  // A control of that kind on the form at the given bounds, selected.
  TEditorControl* Add(const char* AAction, TBounds ABounds) {
    window->tvStruct()->setCurrentItem(form->BindNode());
    Trigger(AAction);
    TEditorControl* c = Manager()->Selected();
    TDocumentEdit edit = TDocumentEdit::Geometry(c->ID(), ABounds);
    Manager()->Apply(edit);
    return c;
  }
  void Select(std::vector<TEditorControl*> AControls, TEditorControl* APrimary) {
    window->tvStruct()->setCurrentItem(APrimary->BindNode());
    std::vector<int> ids;
    for (TEditorControl* c : AControls) ids.push_back(c->ID());
    Manager()->SetSelection(ids, APrimary->ID());
    Tools()->Update();
  }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> stream;
    WriteComponent(stream, *Manager()->GetRoot());
    return stream;
  }
  // Names of the runtime children of the form in child numbering order.
  QStringList RuntimeOrder() const {
    QStringList names;
    const auto* parent = dynamic_cast<const TWControl*>(form->NuvekControl());
    for (int i = 0; i < parent->ControlCount(); ++i)
      names << QString::fromStdU16String(parent->GetControl(i)->GetName());
    return names;
  }
  QStringList TreeOrder() const {
    QStringList names;
    for (int i = 0; i < form->BindNode()->childCount(); ++i) names << form->BindNode()->child(i)->text(0);
    return names;
  }
  QStringList StackOrder() const {
    QStringList names;
    for (QGraphicsItem* item : form->Selection()->childItems())
      if (auto* frame = dynamic_cast<TOneSelection*>(item))
        for (TEditorControl* c : form->Childs())
          if (c->Selection() == frame) names << c->Name();
    return names;
  }
  // Saves and reopens the document; the test's selection goes with the old controls.
  void SaveAndReopen(const char* AName) {
    const std::string file = dir.filePath(AName).toStdString();
    Manager()->Save(file);
    Manager()->Load(file);
    form = Manager()->Control(1000001);
  }

  QTemporaryDir dir;
  fs::path previousDir;
  TConfigs configs;
  test::TScopedDialogs dialogs;
  std::unique_ptr<TMainFrm> window;
  TEditorControl* form = nullptr;
};

TEST_F(LayoutToolsTest, OrderActionsMoveTheControlAmongItsSiblingsEverywhere) {
  TEditorControl* b1 = Add("actAddButton", {10, 10, 60, 30});
  TEditorControl* b2 = Add("actAddButton", {20, 20, 60, 30});
  TEditorControl* b3 = Add("actAddButton", {30, 30, 60, 30});
  Add("actAddLabel", {40, 40, 60, 30});
  // Plain children come first in the library's order: the label is drawn below the
  // buttons whatever is done to them.
  struct Case {
    TEditorControl* control;
    const char* action;
    QStringList order;
  };
  const Case cases[] = {
      {b1, "actBringtoFront", {"Label1", "Button2", "Button3", "Button1"}},
      {b3, "actSendtoBack", {"Label1", "Button3", "Button2", "Button1"}},
      {b3, "actBringForward", {"Label1", "Button2", "Button3", "Button1"}},
      {b1, "actSendBackward", {"Label1", "Button2", "Button1", "Button3"}},
      {b2, "actSendBackward", {"Label1", "Button2", "Button1", "Button3"}},  // at the back already
      {b3, "actBringForward", {"Label1", "Button2", "Button1", "Button3"}},  // at the front already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    Select({c.control}, c.control);
    Trigger(c.action);
    EXPECT_EQ(RuntimeOrder(), c.order);
    EXPECT_EQ(TreeOrder(), c.order);
    EXPECT_EQ(StackOrder(), c.order);
    EXPECT_EQ(window->tvStruct()->currentItem(), c.control->BindNode());
  }
  // The saved file keeps the order: reopened, the tree lists it so.
  SaveAndReopen("order.ui");
  EXPECT_EQ(TreeOrder(), (QStringList{"Label1", "Button2", "Button1", "Button3"}));
}

TEST_F(LayoutToolsTest, FormsChangeOrderAmongThemselves) {
  Trigger("actAddForm");
  TEditorControl* second = Manager()->Selected();
  Select({form}, form);
  Trigger("actBringtoFront");
  QStringList top;
  for (int i = 0; i < window->tvStruct()->topLevelItemCount(); ++i) top << window->tvStruct()->topLevelItem(i)->text(0);
  EXPECT_EQ(top, (QStringList{"Form2", "Form1"}));
  EXPECT_GT(form->Selection()->zValue(), second->Selection()->zValue());
  const auto* root = Manager()->GetRoot();
  EXPECT_EQ(QString::fromStdU16String(root->GetControl(1)->GetName()), "Form1");
}

TEST_F(LayoutToolsTest, AlignDistributeAndSizeGiveExactBounds) {
  TEditorControl* a = Add("actAddButton", {10, 40, 30, 20});
  TEditorControl* b = Add("actAddLabel", {50, 10, 60, 40});
  TEditorControl* c = Add("actAddEditBox", {200, 90, 20, 15});
  TEditorControl* d = Add("actAddImage", {120, 60, 40, 30});
  struct Case {
    const char* action;
    std::vector<TBounds> expected;  // a, b, c, d
  };
  const Case cases[] = {
      {"actAlignLeft", {{50, 40, 30, 20}, {50, 10, 60, 40}, {50, 90, 20, 15}, {50, 60, 40, 30}}},
      {"actAlignRight", {{80, 40, 30, 20}, {50, 10, 60, 40}, {90, 90, 20, 15}, {70, 60, 40, 30}}},
      {"actAlignTop", {{10, 10, 30, 20}, {50, 10, 60, 40}, {200, 10, 20, 15}, {120, 10, 40, 30}}},
      {"actAlignBottom", {{10, 30, 30, 20}, {50, 10, 60, 40}, {200, 35, 20, 15}, {120, 20, 40, 30}}},
      {"actDistributeH", {{10, 40, 30, 20}, {60, 10, 60, 40}, {200, 90, 20, 15}, {140, 60, 40, 30}}},
      {"actMakeSameWidth", {{10, 40, 60, 20}, {50, 10, 60, 40}, {200, 90, 60, 15}, {120, 60, 60, 30}}},
      {"actMakeSameHeight", {{10, 40, 30, 40}, {50, 10, 60, 40}, {200, 90, 20, 40}, {120, 60, 40, 40}}},
      {"actCenterHorizontally", {{385, 40, 30, 20}, {370, 10, 60, 40}, {390, 90, 20, 15}, {380, 60, 40, 30}}},
  };
  const std::vector<TBounds> start = {a->Bounds(), b->Bounds(), c->Bounds(), d->Bounds()};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.action);
    for (int i = 0; i < 4; ++i) {
      TDocumentEdit back = TDocumentEdit::Geometry(std::vector{a, b, c, d}[i]->ID(), start[i]);
      Manager()->Apply(back);
    }
    Select({a, b, c, d}, b);
    ASSERT_TRUE(Act(k.action)->isEnabled());
    Trigger(k.action);
    EXPECT_EQ(a->Bounds(), k.expected[0]);
    EXPECT_EQ(b->Bounds(), k.expected[1]);
    EXPECT_EQ(c->Bounds(), k.expected[2]);
    EXPECT_EQ(d->Bounds(), k.expected[3]);
  }
  // The inspector shows the primary's new numbers; the runtime controls moved too.
  EXPECT_EQ(a->NuvekControl()->GetLeft(), 385);

  // Enabled only when the selection allows: two controls do not distribute.
  Select({a, b}, a);
  EXPECT_TRUE(Act("actAlignLeft")->isEnabled());
  EXPECT_FALSE(Act("actDistributeH")->isEnabled());
  Select({a}, a);
  EXPECT_FALSE(Act("actAlignLeft")->isEnabled());
  EXPECT_TRUE(Act("actCenterVertically")->isEnabled());
}

TEST_F(LayoutToolsTest, TextAlignmentPerKindSavedAndShownForThePrimary) {
  TEditorControl* button = Add("actAddButton", {10, 10, 80, 30});
  TEditorControl* label = Add("actAddLabel", {10, 50, 80, 30});
  TEditorControl* edit = Add("actAddEditBox", {10, 90, 80, 30});
  TEditorControl* image = Add("actAddImage", {10, 130, 80, 30});

  Select({image}, image);
  EXPECT_FALSE(Act("actTextAlignLeft")->isEnabled());
  EXPECT_FALSE(Act("actTextAlignBottom")->isEnabled());

  Select({button, label, edit, image}, label);
  EXPECT_TRUE(Act("actTextAlignLeft")->isChecked());  // a label starts leading
  EXPECT_TRUE(Act("actTextAlignMiddle")->isChecked());
  Trigger("actTextAlignRight");
  Trigger("actTextAlignBottom");
  for (TEditorControl* c : {button, label, edit}) {
    EXPECT_EQ(c->property("TextHorzAlign").toString(), "taTrailing") << c->Name().toStdString();
    EXPECT_EQ(c->property("TextVertAlign").toString(), "taTrailing");
  }
  EXPECT_TRUE(Act("actTextAlignRight")->isChecked());
  EXPECT_FALSE(Act("actTextAlignLeft")->isChecked());

  Select({button}, button);
  Trigger("actTextAlignCenter");
  Select({label}, label);
  EXPECT_TRUE(Act("actTextAlignRight")->isChecked());
  Select({button}, button);
  EXPECT_TRUE(Act("actTextAlignCenter")->isChecked());

  SaveAndReopen("align.ui");
  QStringList rows;
  for (TEditorControl* c : form->Childs())
    rows << c->Name() + " " + c->property("TextHorzAlign").toString() + "/" +
                c->property("TextVertAlign").toString();
  // Reopened in the library's order: plain children first.
  EXPECT_EQ(rows.join(", ").toStdString(),
            "Label1 taTrailing/taTrailing, Image1 /, Button1 taCenter/taTrailing, "
            "EditBox1 taTrailing/taTrailing");
}

TEST_F(LayoutToolsTest, EveryActionIsOneUndoStepBackToTheSavedBytes) {
  TEditorControl* a = Add("actAddButton", {10, 40, 30, 20});
  TEditorControl* b = Add("actAddLabel", {50, 10, 60, 40});
  TEditorControl* c = Add("actAddEditBox", {200, 90, 20, 15});
  TEditorControl* d = Add("actAddButton", {120, 60, 40, 30});
  // Every text alignment then changes at least one of them.
  TDocumentEdit bottom = TDocumentEdit::Property(c->ID(), "TextVertAlign", "taTrailing");
  Manager()->Apply(bottom);
  Manager()->MarkSaved();
  const std::vector<std::uint8_t> saved = Bytes();
  const char* actions[] = {"actBringtoFront", "actSendtoBack", "actBringForward", "actSendBackward",
                           "actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom",
                           "actDistributeH", "actDistributeV", "actMakeSameWidth", "actMakeSameHeight",
                           "actCenterHorizontally", "actCenterVertically", "actTextAlignLeft",
                           "actTextAlignCenter", "actTextAlignRight", "actTextAlignTop",
                           "actTextAlignMiddle", "actTextAlignBottom"};
  for (const char* name : actions) {
    SCOPED_TRACE(name);
    // The order actions move the edit box, in the middle of the windowed row (a, c, d).
    if (name[3] == 'B' || name[3] == 'S') Select({c}, c);
    else Select({a, b, c, d}, b);
    if (!Act(name)->isEnabled()) {
      ADD_FAILURE() << "disabled";
      continue;
    }
    const int steps = Manager()->UndoStack().index();
    Trigger(name);
    if (Bytes() == saved) {
      ADD_FAILURE() << "changed nothing";
      continue;
    }
    EXPECT_EQ(Manager()->UndoStack().index(), steps + 1);
    Trigger("actUndo");
    EXPECT_EQ(Bytes(), saved);
    EXPECT_FALSE(Manager()->Unsaved());
    // Redone, it is the change again; undone once more for the next action.
    Trigger("actRedo");
    EXPECT_NE(Bytes(), saved);
    Trigger("actUndo");
  }
}

// Drags through the view as a mouse would: press at a form point inside the frame, one
// move by (DX, DY) form pixels, release.
class LayoutDragTest : public LayoutToolsTest {
 protected:
  void Drag(TEditorControl* AControl, QPointF AAt, QPointF ADelta, Qt::KeyboardModifiers AShift = {}) {
    QGraphicsView* view = window->fsbEditor();
    const QPoint from = view->mapFromScene(AControl->Selection()->mapToScene(AAt));
    const QPoint to = view->mapFromScene(AControl->Selection()->mapToScene(AAt + ADelta));
    QTest::mousePress(view->viewport(), Qt::LeftButton, AShift, from);
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, AShift);
    QApplication::sendEvent(view->viewport(), &move);
    guidesDuringDrag = Tools()->Guides()->GuideLines().size();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, AShift, to);
  }
  std::size_t guidesDuringDrag = 0;
};

TEST_F(LayoutDragTest, DragSnapsToGridSiblingAndParentCentreButNotWithAlt) {
  window->show();
  TEditorControl* other = Add("actAddButton", {100, 100, 80, 40});
  TEditorControl* moved = Add("actAddButton", {300, 300, 80, 40});

  // A sibling's left edge: asked for x 103, caught at 100.
  Drag(moved, {40, 20}, {-197, -150});
  EXPECT_EQ(moved->Bounds(), (TBounds{100, 150, 80, 40}));
  EXPECT_GT(guidesDuringDrag, 0u);
  EXPECT_TRUE(Tools()->Guides()->GuideLines().empty());

  // The parent's centre (400, 300): the control's centre asked for (403, 297).
  Drag(moved, {40, 20}, {263, 127});
  EXPECT_EQ(moved->Bounds(), (TBounds{360, 280, 80, 40}));

  // The grid, once it is shown: asked for (533, 451), caught at (536, 448).
  Act("actShowGrid")->setChecked(true);
  Drag(moved, {40, 20}, {173, 171});
  EXPECT_EQ(moved->Bounds(), (TBounds{536, 448, 80, 40}));

  // Alt held: exactly where the pointer asks.
  Drag(moved, {40, 20}, {-433, -345}, Qt::AltModifier);
  EXPECT_EQ(moved->Bounds(), (TBounds{103, 103, 80, 40}));
  EXPECT_EQ(Tools()->Guides()->GuideLines().size(), 0u);
  (void)other;
}

TEST_F(LayoutDragTest, ASelectionMovedTogetherDoesNotSnapToItself) {
  window->show();
  TEditorControl* a = Add("actAddButton", {300, 100, 80, 40});
  TEditorControl* b = Add("actAddButton", {500, 100, 80, 40});
  Add("actAddButton", {100, 300, 80, 40});
  Select({a, b}, b);
  // b asks for x 304: a's left edge (300) is where a was, not where it goes.
  Drag(b, {40, 20}, {-196, 0});
  EXPECT_EQ(b->Left(), 304);
  EXPECT_EQ(a->Left(), 104);
}

TEST_F(LayoutDragTest, ZoomKeepsDragsInFormPixels) {
  window->show();
  TEditorControl* moved = Add("actAddButton", {200, 200, 200, 120});
  for (qreal zoom : {0.25, 1.0, 8.0}) {
    SCOPED_TRACE(zoom);
    View()->SetZoom(zoom);
    View()->centerOn(moved->Selection()->mapToScene(QPointF(100, 60)));
    EXPECT_EQ(Tools()->ZoomLabel()->text(), QString("%1%").arg(qRound(zoom * 100)));
    EXPECT_EQ(moved->Selection()->ViewScale(), zoom);
    // Grips keep their screen size: 5 screen pixels are 5 / zoom form pixels.
    EXPECT_DOUBLE_EQ(moved->Selection()->GripRect(TOneSelection::TGrabHandle::LeftTop).width(), 10 / zoom);
    const TBounds before = moved->Bounds();
    Drag(moved, {100, 60}, {24, 16}, Qt::AltModifier);
    EXPECT_EQ(moved->Bounds(), (TBounds{before.Left + 24, before.Top + 16, 200, 120}));
    EXPECT_EQ(moved->NuvekControl()->GetLeft(), before.Left + 24);
  }
  // A control added while zoomed gets screen-sized grips too.
  EXPECT_EQ(Add("actAddLabel", {10, 10, 50, 20})->Selection()->ViewScale(), 8.0);
  View()->SetZoom(100);
  EXPECT_EQ(View()->Zoom(), 8.0);
  View()->SetZoom(0.01);
  EXPECT_EQ(View()->Zoom(), 0.25);
}

TEST_F(LayoutToolsTest, ZoomKeysWheelAndRulers) {
  window->show();
  Trigger("actZoomIn");
  EXPECT_EQ(View()->Zoom(), 1.5);
  Trigger("actZoomOut");
  Trigger("actZoomOut");
  EXPECT_DOUBLE_EQ(View()->Zoom(), 2.0 / 3);
  Trigger("actZoomReset");
  EXPECT_EQ(View()->Zoom(), 1.0);
  EXPECT_EQ(Act("actZoomIn")->shortcut(), QKeySequence("Ctrl++"));
  EXPECT_EQ(Act("actZoomReset")->shortcut(), QKeySequence("Ctrl+0"));

  // Ctrl+wheel zooms around the pointer: the form point under it stays under it.
  QWidget* viewport = View()->viewport();
  const QPoint pointer(200, 150);
  const QPointF under = View()->mapToScene(pointer);
  QWheelEvent wheel(pointer, viewport->mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_EQ(View()->Zoom(), 2.0);
  EXPECT_LE((View()->mapToScene(pointer) - under).manhattanLength(), 1.0);

  // The rulers read form pixels and mark the selected control.
  TEditorControl* c = Add("actAddButton", {100, 50, 80, 40});
  Tools()->Update();
  ASSERT_TRUE(View()->HorizontalRuler()->Marked().has_value());
  EXPECT_EQ(*View()->HorizontalRuler()->Marked(), std::make_pair(qreal(100), qreal(180)));
  EXPECT_EQ(*View()->VerticalRuler()->Marked(), std::make_pair(qreal(50), qreal(90)));
  EXPECT_NEAR(View()->HorizontalRuler()->SceneAt(0), View()->mapToScene(QPoint(0, 0)).x(), 0.5);
  // They count from the selected control's form.
  TDocumentEdit move = TDocumentEdit::Geometry(form->ID(), {30, 20, 800, 600});
  Manager()->Apply(move);
  Tools()->Update();
  EXPECT_EQ(View()->HorizontalRuler()->Origin(), 30);
  EXPECT_EQ(View()->VerticalRuler()->Origin(), 20);
  EXPECT_NEAR(View()->HorizontalRuler()->ReadingAt(0), View()->mapToScene(QPoint(0, 0)).x() - 30, 0.5);
  EXPECT_EQ(TRuler::LabelStep(1), 50);
  EXPECT_EQ(TRuler::LabelStep(8), 10);
  (void)c;
}

TEST_F(LayoutToolsTest, GridSizeComesFromTheConfigurationAndShowsOnForms) {
  auto dots = [this]() -> TGridDots* {
    auto* picture = static_cast<TEditorForm*>(form)->BGImage();
    for (QGraphicsItem* child : picture->childItems())
      if (child->type() == TGridDots::Type) return static_cast<TGridDots*>(child);
    return nullptr;
  };
  EXPECT_EQ(dots(), nullptr);
  Act("actShowGrid")->setChecked(true);
  ASSERT_NE(dots(), nullptr);
  EXPECT_EQ(dots()->Spacing(), 8);
  EXPECT_EQ(TConfigs(dir.filePath("editor").toStdString()).GetExtendString("ShowGrid"), "True");

  // The Options dialog sets the size; it is written to the configuration file.
  test::WhenModal([](QDialog* dialog) {
    auto* options = qobject_cast<TOptionsFrm*>(dialog);
    options->nbGridSize()->setValue(12);
    options->btnOK()->click();
  });
  window->ShowOptions();
  EXPECT_EQ(TConfigs(dir.filePath("editor").toStdString()).GridSize(), 12);
  EXPECT_EQ(dots()->Spacing(), 12);
  EXPECT_EQ(Tools()->Guides()->Grid(), 12);
  Act("actSnap")->setChecked(false);
  EXPECT_FALSE(Tools()->Guides()->Enabled());
  Act("actShowGrid")->setChecked(false);
  EXPECT_EQ(dots(), nullptr);
}

// A surface larger than the view is first shown from its top-left corner, where forms
// sit; a plain graphics view would show its middle.
TEST(DesignViewStart, ASurfaceLargerThanTheViewStartsAtItsTopLeft) {
  QGraphicsScene scene;
  scene.setSceneRect(0, 0, 1334, 750);
  TDesignView view(&scene);
  view.resize(400, 300);
  view.show();
  EXPECT_EQ(view.horizontalScrollBar()->value(), view.horizontalScrollBar()->minimum());
  EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->minimum());
  EXPECT_LT(view.horizontalScrollBar()->minimum(), view.horizontalScrollBar()->maximum());
}

}  // namespace
}  // namespace nuvek
