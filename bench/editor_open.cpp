// Opening a .ui document of 2,000 or 20,000 controls into the editor manager (design-time
// controls, tree nodes and pictures cut from the sample workspace's atlas files), with
// Qt's events processed, and saving it back.
//
// - BM_OpenAgainstQUiLoader: each iteration a cold open of the same document into a
//   fresh designer, events included, against Qt's own QUiLoader building as many widgets
//   from a Qt Designer .ui file in the same iteration; medians of both and their ratio
//   (QUiLoader / open: above 1 the designer is faster; "ratio_cpu" compares the GUI
//   thread's processor time, steadier on a busy machine); then, outside the ratio, the
//   first draw of the surface and the resident memory with the document open and shown
//   ("rss_MB"; run it alone for the figure of one open document).
// - BM_ReopenSameDesigner: ten opens of the document into one designer; the tenth
//   against the first ("tenth_over_first", median; "tenth_over_first_cpu" by the GUI
//   thread's processor time) and against the second, the first that also destroys a
//   document ("tenth_over_second").
// - BM_EditThroughDoor: one property change through the manager's door, revision
//   bookkeeping included, with the document open.
// - BM_ReadDocument: the library's own read of the same file.

#include "editor/design_scene.h"
#include "bench/designer_fixture.h"
#include "editor/manager.h"
#include "ui/manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUiLoader>
#include <QWidget>
#include <QXmlStreamWriter>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace nuvek;

using TDesigner = TBenchDesigner;
const std::string& Document(int AControls) { return BenchDocument(AControls); }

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

// Qt's events, deferred deletions included, as a running designer would handle them.
void ProcessEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

double Median(std::vector<double> AValues) {
  if (AValues.empty()) return 0;
  std::sort(AValues.begin(), AValues.end());
  const std::size_t n = AValues.size();
  return n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
}

double Milliseconds(const QElapsedTimer& ATimer) { return double(ATimer.nsecsElapsed()) / 1e6; }

// The GUI thread's own processor time: on a machine shared with other work the two sides
// of a ratio then compare what each costs, not how the scheduler treated them.
double ThreadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A Qt Designer form of AWidgets widgets laid out like the document: forms of 100
// widgets (the form and 99 controls of eight classes), each with geometry and a text.
const QByteArray& DesignerForm(int AWidgets) {
  static std::map<int, QByteArray> made;
  auto known = made.find(AWidgets);
  if (known != made.end()) return known->second;
  QByteArray xml;
  QXmlStreamWriter w(&xml);
  w.writeStartDocument();
  w.writeStartElement("ui");
  w.writeAttribute("version", "4.0");
  w.writeTextElement("class", "Document");
  auto geometry = [&](int x, int y, int width, int height) {
    w.writeStartElement("property");
    w.writeAttribute("name", "geometry");
    w.writeStartElement("rect");
    w.writeTextElement("x", QString::number(x));
    w.writeTextElement("y", QString::number(y));
    w.writeTextElement("width", QString::number(width));
    w.writeTextElement("height", QString::number(height));
    w.writeEndElement();
    w.writeEndElement();
  };
  auto text = [&](const char* AProperty, const QString& AText) {
    w.writeStartElement("property");
    w.writeAttribute("name", AProperty);
    w.writeTextElement("string", AText);
    w.writeEndElement();
  };
  const char* classes[] = {"QPushButton", "QLabel",       "QLineEdit",    "QLabel",
                           "QCheckBox",   "QRadioButton", "QProgressBar", "QListWidget"};
  w.writeStartElement("widget");
  w.writeAttribute("class", "QWidget");
  w.writeAttribute("name", "Document");
  geometry(0, 0, 1334, 750);
  int n = 0;
  for (int f = 0; f < AWidgets / 100; ++f) {
    w.writeStartElement("widget");
    w.writeAttribute("class", "QWidget");
    w.writeAttribute("name", QStringLiteral("Form%1").arg(f + 1));
    geometry(0, 0, 800, 600);
    for (int c = 0; c < 99; ++c, ++n) {
      const char* cls = classes[c % 8];
      w.writeStartElement("widget");
      w.writeAttribute("class", cls);
      w.writeAttribute("name", QStringLiteral("W%1").arg(n));
      geometry(c % 10 * 80, c / 10 * 60, 75, 25);
      if (c % 8 != 6 && c % 8 != 7) text("text", QStringLiteral("W%1").arg(n));
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return made[AWidgets] = xml;
}

void BM_OpenAgainstQUiLoader(benchmark::State& state) {
  const int controls = int(state.range(0));
  const std::string& file = Document(controls);
  const QByteArray& form = DesignerForm(controls);
  malloc_trim(0);  // what making the documents left behind goes back to the system first
  std::vector<double> opens, loads, draws, opensCpu, loadsCpu;
  double rss = 0;
  for (auto _ : state) {
    QUiLoader loader;
    QBuffer buffer;
    buffer.setData(form);
    buffer.open(QIODevice::ReadOnly);
    QElapsedTimer timer;
    timer.start();
    double cpu = ThreadMilliseconds();
    std::unique_ptr<QWidget> widgets(loader.load(&buffer));
    ProcessEvents();
    loads.push_back(Milliseconds(timer));
    loadsCpu.push_back(ThreadMilliseconds() - cpu);
    widgets.reset();
    ProcessEvents();

    auto designer = std::make_unique<TDesigner>();
    ProcessEvents();
    timer.restart();
    cpu = ThreadMilliseconds();
    designer->manager->Load(file);
    ProcessEvents();
    const double open = Milliseconds(timer);
    opens.push_back(open);
    opensCpu.push_back(ThreadMilliseconds() - cpu);
    state.SetIterationTime(open / 1e3);
    timer.restart();
    Show(designer->scene);
    draws.push_back(Milliseconds(timer));
    malloc_trim(0);
    rss = ResidentMegabytes();
    benchmark::DoNotOptimize(designer->manager->ControlCount());
    designer.reset();
    ProcessEvents();
  }
  state.counters["open_ms"] = Median(opens);
  state.counters["quiloader_ms"] = Median(loads);
  state.counters["ratio"] = Median(loads) / Median(opens);
  state.counters["ratio_cpu"] = Median(loadsCpu) / Median(opensCpu);
  state.counters["first_draw_ms"] = Median(draws);
  state.counters["rss_MB"] = rss;
}
BENCHMARK(BM_OpenAgainstQUiLoader)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReopenSameDesigner(benchmark::State& state) {
  const std::string& file = Document(int(state.range(0)));
  std::vector<double> firsts, seconds, tenths, ratios, ratiosCpu;
  for (auto _ : state) {
    TDesigner designer;
    ProcessEvents();
    double first = 0, second = 0, tenth = 0, firstCpu = 0, tenthCpu = 0;
    for (int open = 1; open <= 10; ++open) {
      QElapsedTimer timer;
      timer.start();
      const double cpu = ThreadMilliseconds();
      designer.manager->Load(file);
      ProcessEvents();
      const double ms = Milliseconds(timer), msCpu = ThreadMilliseconds() - cpu;
      if (open == 1) {
        first = ms;
        firstCpu = msCpu;
      }
      if (open == 2) second = ms;
      if (open == 10) {
        tenth = ms;
        tenthCpu = msCpu;
      }
    }
    firsts.push_back(first);
    seconds.push_back(second);
    tenths.push_back(tenth);
    ratios.push_back(tenth / first);
    ratiosCpu.push_back(tenthCpu / firstCpu);
  }
  state.counters["first_ms"] = Median(firsts);
  state.counters["tenth_ms"] = Median(tenths);
  state.counters["tenth_over_first"] = Median(ratios);
  state.counters["tenth_over_first_cpu"] = Median(ratiosCpu);
  // From the second open on each one also destroys the document before: no growth
  // shows as a tenth open as fast as the second.
  state.counters["tenth_over_second"] = Median(tenths) / Median(seconds);
}
// Nine designers: on a busy machine the median of fewer is still at the mercy of a stall.
BENCHMARK(BM_ReopenSameDesigner)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_EditThroughDoor(benchmark::State& state) {
  const std::string& file = Document(int(state.range(0)));
  TDesigner designer;
  TEditorManager& m = *designer.manager;
  m.Load(file);
  ProcessEvents();
  // A button of the first form, selected as the inspector would have it.
  const int button = 1000002;
  m.Select(button);
  const TRevision before = m.Revision();
  int n = 0;
  for (auto _ : state) m.DoPropDataChange(TParam{button, "Caption", ++n % 2 ? "Play" : "Quit"});
  state.counters["revisions"] = double(m.Revision() - before);
}
BENCHMARK(BM_EditThroughDoor)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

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

int main(int argc, char** argv) { return nuvek::RunDesignerBenchmarks(argc, argv); }
