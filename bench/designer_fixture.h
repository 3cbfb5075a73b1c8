#pragma once

// What the designer benchmarks share: an editor manager over a scene, structure tree and
// inspector of its own, set up as the main window sets up its own, on the sample
// workspace; the documents they open; the process's resident memory; and their main.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "editor/design_scene.h"
#include "editor/manager.h"

namespace nuvek {

inline const std::string kBenchWorkspace = NUVEK_SOURCE_DIR "/examples/workspace";

inline double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct TBenchDesigner {
  TBenchDesigner() {
    PrepareDesignScene(scene);
    surface = new QGraphicsRectItem(0, 0, 1334, 750);
    scene.addItem(surface);
    inspector.setColumnCount(2);
    manager = std::make_unique<TEditorManager>(nullptr, nullptr, nullptr, kBenchWorkspace + "/atlas.json");
    manager->SetContainer(surface);
    manager->SetStructure(&tree);
    manager->SetInspector(&inspector);
    manager->SetWorkDir(kBenchWorkspace);
  }
  ~TBenchDesigner() { manager.reset(); }  // before the scene and trees it points into

  QGraphicsScene scene;
  QGraphicsRectItem* surface = nullptr;
  QTreeWidget tree;
  QTreeWidget inspector;
  std::unique_ptr<TEditorManager> manager;
};

// A .ui document of forms of 99 controls each (every addable kind in turn, a list box
// holding a button), AControls / 100 of them; made once per size in a folder of the run.
inline const std::string& BenchDocument(int AControls) {
  static QTemporaryDir dir;
  static std::map<int, std::string> made;
  auto known = made.find(AControls);
  if (known != made.end()) return known->second;
  const std::string file = (dir.path() + "/big" + QString::number(AControls) + ".ui").toStdString();
  TBenchDesigner designer;
  TEditorManager& m = *designer.manager;
  const TEditorControlType kinds[] = {ectButton,   ectLabel,       ectEditBox,     ectImage,
                                      ectCheckBox, ectRadioButton, ectProgressBar, ectListBox};
  for (int f = 0; f < AControls / 100; ++f) {
    m.AddForm(&designer.tree);
    QTreeWidgetItem* form = designer.tree.topLevelItem(f);
    for (int c = 0; c < 99; ++c) {
      const TEditorControlType kind = kinds[c % 8];
      if (kind == ectListBox && c % 16 == 15) {
        m.AddControl(form, ectListBox);
        m.AddControl(m.Control(m.LastControlID())->BindNode(), ectButton);
        ++c;
      } else {
        m.AddControl(form, kind);
      }
    }
    // As a running designer would between forms: the scene's lists of items waiting for
    // its events otherwise grow with the whole document, and every later form is slower.
    QCoreApplication::processEvents();
  }
  m.Save(file);
  return made[AControls] = file;
}

// The benchmarks of the program on an offscreen display unless another one is asked for.
inline int RunDesignerBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace nuvek
