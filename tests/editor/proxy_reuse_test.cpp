// Opening a file into a designer that holds a document uses that document's design-time
// controls again. What the designer then shows must be exactly what a fresh designer
// shows for the same file: nothing of the replaced document may stay behind.

#include "tests/editor/editor_fixture.h"
#include "tests/editor/random_documents.h"

#include "editor/control_kinds.h"
#include "editor/proxy_parts.h"
#include "editor/selection.h"

#include <QMetaProperty>
#include <QTextStream>

#include <fstream>

namespace nuvek {
namespace {

QString Describe(const QGraphicsItem& AItem, int ADepth);

QString Geometry(const QGraphicsItem& AItem) {
  const QRectF r = AItem.boundingRect();
  return QStringLiteral("at (%1,%2) rect (%3,%4 %5x%6) z %7 %8 %9")
      .arg(AItem.pos().x())
      .arg(AItem.pos().y())
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .arg(AItem.zValue())
      .arg(AItem.isVisible() ? "shown" : "hidden", AItem.isEnabled() ? "enabled" : "disabled");
}

// Everything a frame, picture or label shows or answers with, its items beneath it
// included.
QString Describe(const QGraphicsItem& AItem, int ADepth) {
  QString text;
  QTextStream out(&text);
  out << QString(ADepth * 2, ' ') << typeid(AItem).name() << ' ' << Geometry(AItem);
  if (const auto* frame = dynamic_cast<const TOneSelection*>(&AItem))
    out << " tag " << frame->Tag() << " outline " << !frame->HideSelection() << " grips " << frame->ShowHandles()
        << " editable " << frame->CanEdit() << " pressed " << frame->Pressed();
  if (const auto* picture = dynamic_cast<const TStretchImage*>(&AItem))
    out << " bitmap " << picture->Bitmap().size().width() << 'x' << picture->Bitmap().size().height() << " #"
        << qHashBits(picture->Bitmap().constBits(), std::size_t(picture->Bitmap().sizeInBytes())) << " of "
        << picture->PictureSize().width() << 'x' << picture->PictureSize().height() << " stretch "
        << picture->Stretch();
  if (const auto* label = dynamic_cast<const TTextLabel*>(&AItem))
    out << " text '" << label->Text() << "' font " << label->Font().toString() << " size " << label->FontSize()
        << " style " << label->Style() << " colour " << label->Color() << " align " << int(label->HorzAlign())
        << int(label->VertAlign());
  if (const auto* box = dynamic_cast<const THatchedBox*>(&AItem)) out << " text '" << box->Text() << "'";
  out << '\n';
  for (const QGraphicsItem* child : AItem.childItems()) out << Describe(*child, ADepth + 1);
  return text;
}

QString Describe(const TEditorControl& AControl) {
  QString text;
  QTextStream out(&text);
  out << AControl.metaObject()->className() << ' ' << AControl.ID() << " in "
      << (AControl.Parent() ? AControl.Parent()->ID() : 0) << " children";
  for (const TEditorControl* child : AControl.Childs()) out << ' ' << child->ID();
  out << " locked " << AControl.Locked() << " selected " << AControl.Selected() << " on surface "
      << AControl.OnSurface() << '\n';
  const QMetaObject* meta = AControl.metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i)
    out << meta->property(i).name() << " = " << meta->property(i).read(&AControl).toString() << '\n';
  for (const TProperty& row : AControl.PropertyList().Properties)
    out << "row " << row.Name << " = " << row.Value << " type " << row.Type << " items " << row.Items.join(',')
        << '\n';
  if (const QTreeWidgetItem* node = AControl.BindNode())
    out << "node '" << node->text(0) << "' tag " << ItemTag(node) << " under " << ItemTag(node->parent())
        << " with " << node->childCount() << '\n';
  if (const TOneSelection* frame = AControl.Selection())
    out << "frame under " << (frame->parentItem() == nullptr ? "nothing" : "an item") << '\n'
        << Describe(*frame, 0);
  return text;
}

// A second designer of its own over the same working folder.
struct TFreshDesigner {
  explicit TFreshDesigner(const std::string& AWorkDir) {
    manager = MakeTestDesigner(scene, surface, tree, inspector);
    manager->SetWorkDir(AWorkDir);
  }
  ~TFreshDesigner() { manager.reset(); }
  QGraphicsScene scene;
  QGraphicsRectItem* surface = nullptr;
  QTreeWidget tree;
  QTreeWidget inspector;
  std::unique_ptr<TEditorManager> manager;
};

class ProxyReuse : public EditorFixture {
 protected:
  // Every control of the open document against a fresh designer's open of AFile, and
  // the inspector, tree and surface as a whole.
  void ExpectAsFresh(const std::string& AFile) {
    TFreshDesigner fresh(work.path().toStdString());
    fresh.manager->Load(AFile);
    ASSERT_EQ(manager->ControlCount(), fresh.manager->ControlCount());
    for (int id = 1000001; id <= fresh.manager->LastControlID(); ++id) {
      SCOPED_TRACE(id);
      TEditorControl* mine = manager->Control(id);
      TEditorControl* theirs = fresh.manager->Control(id);
      ASSERT_EQ(mine == nullptr, theirs == nullptr);
      if (mine) {
        EXPECT_EQ(Describe(*mine).toStdString(), Describe(*theirs).toStdString());
      }
    }
    EXPECT_EQ(Describe(*surface, 0).toStdString(), Describe(*fresh.surface, 0).toStdString());
    EXPECT_EQ(tree.topLevelItemCount(), fresh.tree.topLevelItemCount());
    EXPECT_EQ(inspector.topLevelItemCount(), fresh.inspector.topLevelItemCount());
    EXPECT_EQ(manager->SelectedIDs(), fresh.manager->SelectedIDs());
  }

  // A document of every kind the designer adds, with their pictures, renamed, locked,
  // hidden and selected here and there, with an item of someone else in each form's frame
  // (as the game look puts its picture there).
  std::string DesignedDocument() {
    for (int f = 0; f < 2; ++f) {
      manager->AddForm(&tree);
      QTreeWidgetItem* form = Last()->BindNode();
      for (const TControlKind& kind : ControlKinds())
        if (kind.Addable) manager->AddControl(form, kind.Kind);
    }
    const std::string file = FilePath("designed.ui");
    manager->Save(file);
    for (int id = 1000001; id <= manager->LastControlID(); ++id) {
      TEditorControl* control = manager->Control(id);
      if (id % 3 == 0) manager->Lock(id);
      if (id % 4 == 0) manager->Hide(id);
      if (!control->Parent()) new QGraphicsRectItem(0, 0, 10, 10, control->Selection());
    }
    Change(1000003, "Name", "Renamed");
    manager->SetSelection({1000002, 1000004}, 1000004);
    return file;
  }
};

TEST_F(ProxyReuse, AnOpenedDocumentCarriesNothingOfTheOneItReplaced) {
  const std::string designed = DesignedDocument();
  // Random documents hold every class with every property at random values, pictures
  // that are not there and controls of classes the designer only shows as placeholders.
  std::vector<std::string> files;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const std::vector<std::uint8_t> bytes = test::TRandomDocument(seed).Make();
    files.push_back(FilePath(("random" + std::to_string(seed) + ".ui").c_str()));
    std::ofstream(files.back(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         std::streamsize(bytes.size()));
  }
  // Each open follows a document of another shape, or the same one edited.
  const std::string order[] = {designed, files[0], designed, designed, files[1], files[2], files[3], files[0]};
  manager->Load(designed);
  for (const std::string& file : order) {
    SCOPED_TRACE(file);
    if (manager->ControlCount() > 1) {
      manager->Lock(1000002);
      manager->Select(manager->LastControlID());
    }
    manager->Load(file);
    ExpectAsFresh(file);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace nuvek
