// Opening a big .ui document in the designer's real main window, shown offscreen, as a
// user opens one: File > Open into the started window, then its events and the first
// paint of the window (the design surface with its form drawn, the structure tree, the
// inspector). Reported: the median open-and-show time ("open_show_ms") and the resident
// memory of the process with the document open and shown ("rss_MB"; run the benchmark
// alone for the figure of one document).

#include "bench/designer_fixture.h"
#include "editor/configs.h"
#include "editor/main_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

using namespace nuvek;

void ProcessEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues.empty() ? 0 : AValues[AValues.size() / 2];
}

void BM_OpenAndShowInMainWindow(benchmark::State& state) {
  const std::string& file = BenchDocument(int(state.range(0)));
  // The window finds atlas.json in the current folder and keeps its configuration beside
  // a program path of its own.
  QTemporaryDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::copy_file(kBenchWorkspace + "/atlas.json", dir.filePath("atlas.json").toStdString());
  std::filesystem::current_path(dir.path().toStdString());
  TConfigs configs(dir.filePath("editor").toStdString());
  configs.SetWorkDir(kBenchWorkspace);
  malloc_trim(0);
  std::vector<double> times;
  double rss = 0;
  for (auto _ : state) {
    auto window = std::make_unique<TMainFrm>(nullptr, &configs);
    if (!window->Startup()) {
      state.SkipWithError("the window did not start");
      break;
    }
    window->resize(1600, 1000);
    window->show();
    ProcessEvents();
    QElapsedTimer timer;
    timer.start();
    window->OpenFile(file);
    ProcessEvents();
    window->repaint();  // the first paint, whether or not the platform asked for one
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    times.push_back(ms);
    state.SetIterationTime(ms / 1e3);
    malloc_trim(0);
    rss = ResidentMegabytes();
    benchmark::DoNotOptimize(window->EditorManager()->ControlCount());
    window.reset();
    ProcessEvents();
  }
  std::filesystem::current_path(previous);
  state.counters["open_show_ms"] = Median(times);
  state.counters["rss_MB"] = rss;
}
BENCHMARK(BM_OpenAndShowInMainWindow)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return nuvek::RunDesignerBenchmarks(argc, argv); }
