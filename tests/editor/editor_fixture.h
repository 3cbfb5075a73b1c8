#pragma once

// A design surface, structure tree and inspector around an editor manager, with a working
// folder holding two small atlas pictures.

#include "editor/control_types.h"
#include "editor/manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace nuvek {

// An 800 x 600 surface in AScene, an inspector of two columns and a manager over them and
// ATree, on the test inputs' atlas.json.
inline std::unique_ptr<TEditorManager> MakeTestDesigner(QGraphicsScene& AScene, QGraphicsRectItem*& ASurface,
                                                         QTreeWidget& ATree, QTreeWidget& AInspector) {
  ASurface = new QGraphicsRectItem(0, 0, 800, 600);
  ASurface->setPen(Qt::NoPen);
  AScene.addItem(ASurface);
  AInspector.setColumnCount(2);
  auto manager = std::make_unique<TEditorManager>(nullptr, nullptr, nullptr, NUVEK_TEST_INPUTS "/atlas.json");
  manager->SetContainer(ASurface);
  manager->SetStructure(&ATree);
  manager->SetInspector(&AInspector);
  return manager;
}

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture() {
    manager = MakeTestDesigner(scene, surface, tree, inspector);
    QDir(work.path()).mkpath("data/ui/sub");
    WritePicture("data/ui/editor.png", 96, 96, Qt::red);
    WritePicture("data/ui/sub/editor_form.png", 80, 60, Qt::blue);
    manager->SetWorkDir(work.path().toStdString());
  }
  ~EditorFixture() override {
    manager.reset();  // proxies before the surface
  }

  void WritePicture(const QString& ARelative, int W, int H, QColor AColor) {
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(AColor);
    ASSERT_TRUE(image.save(work.filePath(ARelative)));
  }
  std::string FilePath(const char* AName) const { return work.filePath(AName).toStdString(); }
  QString Row(const TEditorControl* AControl, const QString& AName) const {
    for (const TProperty& row : AControl->PropertyList().Properties)
      if (row.Name == AName) return row.Value;
    return "<no row>";
  }
  TEditorControl* Last() const { return manager->Control(manager->LastControlID()); }
  QTreeWidgetItem* Node(int AID) const { return manager->Control(AID)->BindNode(); }
  // A form (1000001 onwards) and a control of the given kind inside it.
  TEditorControl* AddToNewForm(TEditorControlType AKind) {
    manager->AddForm(&tree);
    manager->AddControl(Last()->BindNode(), AKind);
    return Last();
  }
  void Change(int AID, const char* AName, const QString& AValue) {
    manager->DoPropDataChange(TParam{AID, AName, AValue});
  }

  QTemporaryDir work;
  QGraphicsScene scene;
  QGraphicsRectItem* surface = nullptr;
  QTreeWidget tree;
  QTreeWidget inspector;
  std::unique_ptr<TEditorManager> manager;
};

}  // namespace nuvek
