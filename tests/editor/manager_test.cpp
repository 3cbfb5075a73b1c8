#include "editor_fixture.h"

#include "editor/selection.h"

#include "ui/control_snapshot.h"
#include "ui/errors.h"
#include "ui/label.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/stream_reader.h"
#include "ui/wcontrol.h"

#include <QFile>
#include <QGraphicsView>

#include <filesystem>

namespace nuvek {
namespace {

using Manager = EditorFixture;

TEST_F(Manager, OpeningNumbersDepthFirstAndShowsTheSelectedForm) {
  manager->AddForm(&tree);
  manager->AddControl(Node(1000001), ectButton);
  manager->AddForm(&tree);
  manager->AddControl(Node(1000003), ectLabel);
  const std::string file = FilePath("two.ui");
  manager->Save(file);

  manager->Reset();
  EXPECT_EQ(manager->GetRoot()->ControlCount(), 0);
  manager->Load(file);
  ASSERT_EQ(manager->ControlCount(), 4);
  EXPECT_EQ(manager->Control(1000001)->ControlType(), ectForm);
  EXPECT_EQ(manager->Control(1000002)->ControlType(), ectButton);
  EXPECT_EQ(manager->Control(1000003)->ControlType(), ectForm);
  EXPECT_EQ(manager->Control(1000004)->Parent(), manager->Control(1000003));
  // The forms keep the visibility stored for them; the surface shows only the form that
  // holds the selection.
  EXPECT_TRUE(manager->Control(1000001)->Visible());
  EXPECT_TRUE(manager->Control(1000003)->Visible());
  EXPECT_TRUE(manager->Control(1000003)->NuvekControl()->GetVisible());
  EXPECT_FALSE(manager->Control(1000001)->Selection()->isVisible());
  EXPECT_TRUE(manager->Control(1000003)->Selection()->isVisible());
  // A form off the surface is out of the scene with its controls, inside its own frame.
  EXPECT_EQ(manager->Control(1000001)->Selection()->scene(), nullptr);
  EXPECT_EQ(manager->Control(1000002)->Selection()->scene(), nullptr);
  EXPECT_EQ(manager->Control(1000002)->Selection()->parentItem(), manager->Control(1000001)->Selection());
  EXPECT_EQ(manager->Control(1000003)->Selection()->parentItem(), surface);
  EXPECT_EQ(manager->Control(1000004)->Selection()->scene(), &scene);

  EXPECT_EQ(manager->GetRoot()->ControlCount(), 2);  // only this file's forms

  ASSERT_EQ(tree.topLevelItemCount(), 2);
  QTreeWidgetItem* form1 = tree.topLevelItem(0);
  EXPECT_EQ(ItemTag(form1), 1000001);
  EXPECT_EQ(form1->text(0), "Form1");
  ASSERT_EQ(form1->childCount(), 1);
  EXPECT_EQ(ItemTag(form1->child(0)), 1000002);
  EXPECT_EQ(form1->child(0)->text(0), "Button1");
  // The last control built is selected, node and inspector alike.
  EXPECT_EQ(manager->Selected(), manager->Control(1000004));
  EXPECT_EQ(ItemTag(tree.currentItem()), 1000004);
  EXPECT_EQ(inspector.topLevelItem(0)->text(1), "Label1");
  EXPECT_FALSE(manager->Control(1000002)->Selected());
  manager->Select(1000002);
  EXPECT_TRUE(manager->Control(1000001)->Selection()->isVisible());
  EXPECT_FALSE(manager->Control(1000003)->Selection()->isVisible());
  EXPECT_EQ(manager->Control(1000001)->Selection()->parentItem(), surface);
  EXPECT_EQ(manager->Control(1000002)->Selection()->scene(), &scene);
  EXPECT_TRUE(manager->Control(1000002)->Selection()->isVisible());
  EXPECT_EQ(manager->Control(1000004)->Selection()->scene(), nullptr);

  // A zoom changed while a form was off the surface reaches its frames when it comes back.
  QGraphicsView view(&scene);
  view.setTransform(QTransform::fromScale(2, 2));
  for (QGraphicsItem* item : scene.items())
    if (auto* frame = dynamic_cast<TOneSelection*>(item)) frame->SetViewScale(2);
  EXPECT_EQ(manager->Control(1000002)->Selection()->ViewScale(), 2);
  EXPECT_EQ(manager->Control(1000004)->Selection()->ViewScale(), 1);
  manager->Select(1000004);
  EXPECT_EQ(manager->Control(1000003)->Selection()->ViewScale(), 2);
  EXPECT_EQ(manager->Control(1000004)->Selection()->ViewScale(), 2);
}

TEST_F(Manager, ControlAddedUnderAPlainControlGoesIntoItsContainerAndIsSaved) {
  manager->AddForm(&tree);
  manager->AddControl(Node(1000001), ectLabel);
  manager->AddControl(Node(1000002), ectButton, /*AInside=*/true);  // the label's node is selected
  TEditorControl* button = manager->Control(1000003);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Parent(), manager->Control(1000001));
  EXPECT_EQ(button->BindNode()->parent(), Node(1000001));

  const std::string file = FilePath("plain_parent.ui");
  manager->Save(file);
  manager->Reset();
  manager->Load(file);
  ASSERT_EQ(manager->ControlCount(), 3);
  EXPECT_EQ(manager->Control(1000003)->ControlType(), ectButton);
  EXPECT_EQ(manager->Control(1000003)->Parent(), manager->Control(1000001));
}

// Buttons hold buttons to any depth, but the reader opens 100 levels: the edit that would
// go deeper is refused, so every document the designer saves opens again.
TEST_F(Manager, NestingStopsAtTheDepthTheReaderOpens) {
  manager->AddForm(&tree);
  while (TEditorManager::Depth(Last()) < TReader::kMaxDepth) manager->AddControl(Last()->BindNode(), ectButton, true);
  TEditorControl* deepest = Last();
  ASSERT_EQ(TEditorManager::Depth(deepest), 100);
  const int count = manager->ControlCount();
  const TRevision revision = manager->Revision();
  try {
    manager->AddControl(deepest->BindNode(), ectLabel, /*AInside=*/true);
    ADD_FAILURE() << "added at depth 101";
  } catch (const EEditorError& e) {
    EXPECT_STREQ(e.what(), "Controls cannot be nested more than 100 deep: here the deepest would be 101 deep, "
                           "and the file could not be opened again");
  }
  EXPECT_EQ(manager->ControlCount(), count);
  EXPECT_EQ(manager->Revision(), revision);
  EXPECT_EQ(deepest->BindNode()->childCount(), 0);
  // A subtree two levels tall fits one level higher up, and not at the bottom.
  EXPECT_NO_THROW(TEditorManager::CheckNestingRoom(deepest->Parent()->Parent(), 2));
  EXPECT_THROW(TEditorManager::CheckNestingRoom(deepest->Parent(), 2), EEditorError);
  manager->AddControl(deepest->BindNode(), ectLabel);  // into the form: fine

  // Pasting a button that holds a button: not into the deepest one, but two levels up.
  const std::vector<TTreeSnapshot> pair{CaptureTree(*deepest->Parent()->NuvekControl())};
  const int before = manager->ControlCount();
  EXPECT_THROW(manager->PasteControls(pair, deepest->ID()), EEditorError);
  EXPECT_EQ(manager->ControlCount(), before);
  EXPECT_EQ(deepest->BindNode()->childCount(), 0);
  manager->PasteControls(pair, deepest->Parent()->Parent()->Parent()->ID());
  EXPECT_EQ(manager->ControlCount(), before + 2);

  const std::string file = FilePath("deep.ui");
  manager->Save(file);
  manager->Reset();
  manager->Load(file);
  EXPECT_EQ(manager->ControlCount(), count + 3);
}

TEST_F(Manager, ResetStartsAnEmptyDocument) {
  AddToNewForm(ectButton);
  manager->Reset();
  EXPECT_EQ(manager->ControlCount(), 0);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_EQ(inspector.topLevelItemCount(), 0);
  EXPECT_EQ(manager->Selected(), nullptr);
  EXPECT_EQ(manager->GetRoot()->ControlCount(), 0);
  manager->AddForm(&tree);
  EXPECT_EQ(manager->LastControlID(), 1000001);
  EXPECT_EQ(ItemTag(tree.topLevelItem(0)), 1000001);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "Form1");
}

TEST_F(Manager, LoadAndSaveGoByTheExactExtension) {
  manager->AddForm(&tree);
  manager->Save(FilePath("screen.UI"));
  manager->Save(FilePath("screen.json"));
  EXPECT_FALSE(std::filesystem::exists(FilePath("screen.UI")));
  EXPECT_FALSE(std::filesystem::exists(FilePath("screen.json")));
  manager->Save(FilePath("screen.ui"));
  std::filesystem::copy_file(FilePath("screen.ui"), FilePath("copy.UI"));
  manager->Load(FilePath("copy.UI"));
  EXPECT_EQ(manager->LastControlID(), 1000001);  // nothing was opened
}

TEST_F(Manager, AFileThatFailsLeavesTheDocument) {
  AddToNewForm(ectButton);
  QFile bad(work.filePath("bad.ui"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("TPF0 certainly not a component stream");
  bad.close();
  EXPECT_THROW(manager->Load(FilePath("bad.ui")), EUIError);
  EXPECT_THROW(manager->Load(FilePath("missing.ui")), EUIError);
  EXPECT_EQ(manager->ControlCount(), 2);
  EXPECT_EQ(manager->GetRoot()->ControlCount(), 1);
  EXPECT_EQ(tree.topLevelItemCount(), 1);
}

TEST_F(Manager, SelectFillsTheInspectorAndTheDataStoreOnce) {
  TEditorControl* button = AddToNewForm(ectButton);
  ASSERT_EQ(inspector.topLevelItemCount(), button->PropertyCount());
  for (int i = 0; i < button->PropertyCount(); ++i) {
    const TProperty row = button->GetProperty(i);
    QTreeWidgetItem* item = inspector.topLevelItem(i);
    SCOPED_TRACE(row.Name.toStdString());
    EXPECT_EQ(item->text(0), row.Name);
    EXPECT_EQ(item->text(1), row.Value);
    EXPECT_EQ(ItemTag(item), static_cast<int>(row.Type));
    const bool keyed = row.Type == ptList || row.Type == ptEnumSet;
    EXPECT_EQ(ItemData(item, "key"), keyed ? row.Name : QString());
  }
  EXPECT_EQ(ItemData(inspector.findItems("TextHorzAlign", Qt::MatchExactly)[0], "key"), "TextHorzAlign");
  ASSERT_NE(manager->GetData("TextHorzAlign"), nullptr);
  EXPECT_EQ(*manager->GetData("TextHorzAlign"), QStringList({"taCenter", "taLeading", "taTrailing"}));
  EXPECT_EQ(*manager->GetData("FontStyle"),
            QStringList({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
  EXPECT_EQ(manager->GetData("Caption"), nullptr);
  EXPECT_EQ(manager->GetData("Display"), nullptr);

  manager->Select(-1);
  EXPECT_EQ(manager->Selected(), nullptr);
  EXPECT_FALSE(button->Selected());
  EXPECT_TRUE(button->Selection()->HideSelection());
  EXPECT_EQ(inspector.topLevelItemCount(), button->PropertyCount());  // rows stay

  manager->Select(1000001);
  EXPECT_TRUE(manager->Control(1000001)->Selected());
  EXPECT_FALSE(manager->Control(1000001)->Selection()->HideSelection());
  EXPECT_EQ(inspector.topLevelItemCount(), manager->Control(1000001)->PropertyCount());
}

TEST_F(Manager, RefreshCopiesRowValuesIntoTheInspector) {
  TEditorControl* button = AddToNewForm(ectButton);
  static_cast<TEditorButton*>(button)->SetCaption("OK");
  const QString left = QString::number(button->Left());
  button->SetLeft(33);
  manager->Refresh(button->ID(), "Caption");
  EXPECT_EQ(inspector.findItems("Caption", Qt::MatchExactly)[0]->text(1), "OK");
  EXPECT_EQ(inspector.findItems("Left", Qt::MatchExactly)[0]->text(1), left);
  manager->Refresh(button->ID());
  EXPECT_EQ(inspector.findItems("Left", Qt::MatchExactly)[0]->text(1), "33");
}

TEST_F(Manager, PropertyChangesConvertByDeclaredType) {
  auto* button = static_cast<TEditorButton*>(AddToNewForm(ectButton));
  auto* runtime = dynamic_cast<TAButton*>(button->NuvekControl());
  const int id = button->ID();

  Change(id, "FontColor", "4294967295");
  EXPECT_EQ(runtime->GetFont()->GetColor()->GetTop(), 0xFFFFFFFFu);
  Change(id, "Width", " 200 ");
  EXPECT_EQ(runtime->GetWidth(), 200);
  Change(id, "Enabled", "fALSE");
  EXPECT_FALSE(runtime->GetEnabled());
  Change(id, "Enabled", "2");
  EXPECT_TRUE(runtime->GetEnabled());
  Change(id, "Caption", "Go");
  EXPECT_EQ(runtime->GetCaption(), u"Go");
  Change(id, "FontSize", "65535");
  EXPECT_EQ(runtime->GetFont()->GetSize(), 65535);
  Change(id, "Top", "-5");
  EXPECT_EQ(runtime->GetTop(), -5);

  struct Bad { const char* prop; const char* text; };
  const Bad refused[] = {{"FontColor", "abc"}, {"FontColor", "-1"},     {"FontColor", "4294967296"},
                         {"FontSize", "70000"}, {"Width", "12px"},      {"Width", "2147483648"},
                         {"Enabled", "yes"},    {"Transparent", ""}};
  for (const Bad& bad : refused) {
    SCOPED_TRACE(std::string(bad.prop) + "=" + bad.text);
    EXPECT_THROW(Change(id, bad.prop, bad.text), EConvertError);
  }
  EXPECT_EQ(runtime->GetFont()->GetColor()->GetTop(), 0xFFFFFFFFu);
  EXPECT_EQ(runtime->GetFont()->GetSize(), 65535);
  EXPECT_EQ(Row(button, "FontSize"), "65535");
  EXPECT_EQ(runtime->GetWidth(), 200);
  EXPECT_TRUE(runtime->GetEnabled());

  Change(id, "NoSuchProperty", "1");  // no such property, no such control: nothing
  Change(42, "Width", "1");
  EXPECT_EQ(runtime->GetWidth(), 200);
}

TEST_F(Manager, RenameAppliesOrKeepsTheRealName) {
  TEditorControl* button = AddToNewForm(ectButton);
  manager->AddControl(Node(1000001), ectButton);
  EXPECT_NO_THROW(Change(button->ID(), "Name", "btnOk"));
  EXPECT_EQ(button->Name(), "btnOk");
  EXPECT_EQ(Row(button, "Name"), "btnOk");
  EXPECT_THROW(Change(button->ID(), "Name", "Button2"), EComponentError);  // taken
  EXPECT_THROW(Change(button->ID(), "Name", "1bad"), EComponentError);
  EXPECT_EQ(button->Name(), "btnOk");
  EXPECT_EQ(Row(button, "Name"), "btnOk");
}

TEST_F(Manager, FontStyleRowHoldsTheWholeStyle) {
  TEditorControl* label = AddToNewForm(ectLabel);
  auto* runtime = dynamic_cast<TALabel*>(label->NuvekControl());
  Change(label->ID(), "FontStyle", "fsBold");
  EXPECT_EQ(Row(label, "FontStyle"), "fsBold");
  Change(label->ID(), "FontStyle", "fsItalic");
  EXPECT_EQ(Row(label, "FontStyle"), "fsBold,fsItalic");
  EXPECT_EQ(runtime->GetFont()->StyleToString(), u"fsBold,fsItalic");
  EXPECT_EQ(static_cast<TEditorLabel*>(label)->TextLabel()->Style(), 0b11);
  Change(label->ID(), "FontStyle", "fsBold");
  EXPECT_EQ(Row(label, "FontStyle"), "fsItalic");
}

TEST_F(Manager, AddControlGivesDefaultPicturesFromTheAtlas) {
  struct Case { TEditorControlType kind; const char* row; const char* value; };
  const Case cases[] = {
      {ectButton, "Image", "editor.png(0,0,64,32)"},
      {ectLabel, "Image", ""},
      {ectEditBox, "Image", "editor.png(0,32,64,48)"},
      {ectImage, "Image", "editor.png(64,0,96,32)"},
      {ectListBox, "ImageScrollButton", "editor.png(48,48,56,56)"},
      {ectCheckBox, "Image", ""},
      {ectCheckBox, "ImageBoxChecked", "editor.png(80,32,96,48)"},
      {ectRadioButton, "ImageBox", "editor.png(64,48,80,64)"},
      {ectProgressBar, "ImagePosition", "editor.png(0,88,96,96)"},
  };
  manager->AddForm(&tree);
  EXPECT_EQ(Row(Last(), "Image"), "editor_form.png(0,0,80,60)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    manager->AddControl(Node(1000001), c.kind);
    TEditorControl* added = Last();
    EXPECT_EQ(added->ControlType(), c.kind);
    EXPECT_EQ(Row(added, c.row), c.value);
    EXPECT_EQ(added->BindNode()->text(0), added->Name());
    EXPECT_EQ(added->BindNode()->parent(), Node(1000001));
    EXPECT_EQ(tree.currentItem(), added->BindNode());
  }
  auto* button = static_cast<TEditorButton*>(manager->Control(1000002));
  EXPECT_EQ(button->BGImage()->Bitmap().size(), QSize(64, 32));
  EXPECT_EQ(Row(button, "FontName"), "simsun");
  EXPECT_EQ(manager->ImageMap().DecodedFiles(), 2);  // one decode per atlas file
}

TEST_F(Manager, AddControlWithoutParentOrOfAnUnaddableKindAddsNothing) {
  manager->AddForm(&tree);
  manager->AddControl(nullptr, ectButton);
  // Track bars and memos can be added (the designer's own addition); paint boxes cannot.
  manager->AddControl(Node(1000001), ectPaintBox);
  manager->AddControl(Node(1000001), ectForm);
  EXPECT_EQ(manager->LastControlID(), 1000001);
  EXPECT_EQ(Node(1000001)->childCount(), 0);
}

TEST_F(Manager, DeleteRemovesTheControlWithEverythingBeneathIt) {
  manager->AddForm(&tree);
  manager->AddControl(Node(1000001), ectListBox);
  manager->AddControl(Node(1000002), ectButton, /*AInside=*/true);
  manager->AddControl(Node(1000001), ectLabel);
  manager->Select(1000003);
  manager->Delete(1000002);
  EXPECT_EQ(manager->ControlCount(), 2);
  EXPECT_EQ(manager->Control(1000003), nullptr);
  EXPECT_EQ(manager->Selected(), nullptr);
  EXPECT_EQ(Node(1000001)->childCount(), 1);
  EXPECT_EQ(manager->Control(1000001)->Childs().size(), 1);
  manager->Delete(1000002);  // gone: nothing

  manager->Save(FilePath("after.ui"));
  manager->Load(FilePath("after.ui"));
  EXPECT_EQ(manager->ControlCount(), 2);
  EXPECT_EQ(manager->Control(1000002)->ControlType(), ectLabel);
}

TEST_F(Manager, LockAndVisibilityByID) {
  TEditorControl* button = AddToNewForm(ectButton);
  manager->Lock(button->ID());
  EXPECT_TRUE(button->Locked());
  EXPECT_FALSE(button->Selection()->CanEdit());
  manager->Unlock(button->ID());
  EXPECT_TRUE(button->Selection()->CanEdit());
  manager->Hide(button->ID());
  EXPECT_FALSE(button->Selection()->isVisible());
  EXPECT_FALSE(button->NuvekControl()->GetVisible());
  manager->Show(button->ID());
  EXPECT_TRUE(button->NuvekControl()->GetVisible());
  manager->Lock(7);  // no such ID
}

TEST_F(Manager, WorkDirMakesTheFoldersAndMapsPictures) {
  const std::string root = work.path().toStdString() + "/";
  EXPECT_EQ(manager->WorkDir(), root);
  EXPECT_EQ(manager->AssetRoot(), root + "data/ui/");
  EXPECT_TRUE(std::filesystem::is_directory(manager->FontDir()));
  EXPECT_TRUE(std::filesystem::is_directory(manager->SaveDir()));
  EXPECT_EQ(manager->SaveDir(), root + "config/ui/");
  EXPECT_EQ(manager->ImageMap().Count(), 2);
  EXPECT_EQ(manager->ImageMap().Path("editor_form.png"),
            QString::fromStdString(root + "data/ui/sub/editor_form.png"));

  WritePicture("data/ui/late.png", 4, 4, Qt::green);
  manager->SetWorkDir(root);  // the same folder: no reload
  EXPECT_FALSE(manager->ImageMap().Contains("late.png"));

  WritePicture("data/ui/sub/editor.png", 4, 4, Qt::green);
  EXPECT_THROW(manager->ReloadImageMap(manager->AssetRoot()), std::runtime_error);
}

}  // namespace
}  // namespace nuvek
