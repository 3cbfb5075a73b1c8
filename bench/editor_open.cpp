// Opening a .ui document of 2,000 or 20,000 controls into the editor manager (design-time
// controls, tree nodes and pictures cut from the sample workspace's atlas files) and
// drawing the design surface once, and saving it back. Resident memory with the document
// open and shown is reported as the "rss_MB" counter. The library's own read of the same
// file (BM_ReadDocument) is the reference for the open.

#include "editor/design_scene.h"
#include "editor/manager.h"
#include "ui/manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>
#include <malloc.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace nuvek;

const std::string kWorkspace = NUVEK_SOURCE_DIR "/examples/workspace";

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct TDesigner {
  TDesigner() {
    PrepareDesignScene(scene);
    surface = new QGraphicsRectItem(0, 0, 1334, 750);
    scene.addItem(surface);
    inspector.setColumnCount(2);
    manager = std::make_unique<TEditorManager>(nullptr, nullptr, nullptr, kWorkspace + "/atlas.json");
    manager->SetContainer(surface);
    manager->SetStructure(&tree);
    manager->SetInspector(&inspector);
    manager->SetWorkDir(kWorkspace);
  }
  ~TDesigner() { manager.reset(); }

  QGraphicsScene scene;
  QGraphicsRectItem* surface = nullptr;
  QTreeWidget tree;
  QTreeWidget inspector;
  std::unique_ptr<TEditorManager> manager;
};

// Forms of 99 controls each (every addable kind in turn, a list box holding a button),
// AControls / 100 of them.
const std::string& Document(int AControls) {
  static QTemporaryDir dir;
  static std::map<int, std::string> made;
  auto known = made.find(AControls);
  if (known != made.end()) return known->second;
  const std::string file = (dir.path() + "/big" + QString::number(AControls) + ".ui").toStdString();
  TDesigner designer;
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
  }
  m.Save(file);
  return made[AControls] = file;
}

// The first draw of the surface, which is what showing the document costs.
void Show(QGraphicsScene& AScene) {
  QImage picture(1334, 750, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  AScene.render(&painter);
}

void BM_ReadDocument(benchmark::State& state) {
  const std::string& file = Document(int(state.range(0)));
  for (auto _ : state) {
    TCustomManager manager(nullptr, nullptr, nullptr);
    manager.LoadFromUIFile(file);
    benchmark::DoNotOptimize(manager.GetRoot());
  }
}
BENCHMARK(BM_ReadDocument)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state) {
  const std::string& file = Document(int(state.range(0)));
  // What making the documents left behind goes back to the system first.
  malloc_trim(0);
  TDesigner designer;
  for (auto _ : state) {
    designer.manager->Load(file);
    Show(designer.scene);
    benchmark::DoNotOptimize(designer.manager->ControlCount());
  }
  state.counters["controls"] = designer.manager->ControlCount();
  state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_OpenDocument)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State& state) {
  const std::string& file = Document(2000);
  TDesigner designer;
  designer.manager->Load(file);
  QTemporaryDir out;
  const std::string target = (out.path() + "/saved.ui").toStdString();
  for (auto _ : state) designer.manager->Save(target);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
