// Opening a .ui document of 2,000 controls into the editor manager (design-time controls,
// tree nodes and pictures cut from the sample workspace's atlas files), and saving it
// back. Resident memory with the document open is reported as the "rss_MB" counter.

#include "editor/manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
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

// 20 forms of 99 controls each (every addable kind in turn, a list box holding a button).
const std::string& Document() {
  static QTemporaryDir dir;
  static const std::string file = (dir.path() + "/big.ui").toStdString();
  static bool made = false;
  if (made) return file;
  TDesigner designer;
  TEditorManager& m = *designer.manager;
  const TEditorControlType kinds[] = {ectButton,   ectLabel,       ectEditBox,     ectImage,
                                      ectCheckBox, ectRadioButton, ectProgressBar, ectListBox};
  for (int f = 0; f < 20; ++f) {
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
  made = true;
  return file;
}

void BM_OpenDocument(benchmark::State& state) {
  const std::string& file = Document();
  TDesigner designer;
  for (auto _ : state) {
    designer.manager->Load(file);
    benchmark::DoNotOptimize(designer.manager->ControlCount());
  }
  state.counters["controls"] = designer.manager->ControlCount();
  state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State& state) {
  const std::string& file = Document();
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
