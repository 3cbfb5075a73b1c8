#pragma once

// What the designer benchmarks share: an editor manager over a scene, structure tree and
// inspector of its own, set up as the main window sets up its own, on the sample
// workspace; and the process's resident memory.

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QTreeWidget>

#include <fstream>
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

}  // namespace nuvek
