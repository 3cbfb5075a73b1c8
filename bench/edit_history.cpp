// Undo and redo on a document of 2,000 controls (20 forms of 100): a property edit, a
// drag, the delete of a 100-control form, and copy and paste of such a form, against the
// open of the same document as the reference. Resident memory after 1,000 edits is the
// "rss_after_edits_MB" counter beside "rss_open_MB".

#include "editor/clipboard.h"
#include "editor/edit_history.h"
#include "bench/designer_fixture.h"
#include "editor/manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace nuvek;

using TDesigner = TBenchDesigner;
const std::string& kWorkspace = kBenchWorkspace;

const std::string& Document() {
  static QTemporaryDir dir;
  static const std::string file = (dir.path() + "/big.ui").toStdString();
  static bool made = false;
  if (made) return file;
  TDesigner d;
  const TEditorControlType kinds[] = {ectButton, ectLabel, ectEditBox, ectImage, ectCheckBox, ectProgressBar};
  for (int f = 0; f < 20; ++f) {
    d.manager->AddForm(&d.tree);
    QTreeWidgetItem* form = d.tree.topLevelItem(f);
    for (int c = 0; c < 99; ++c) d.manager->AddControl(form, kinds[c % 6]);
  }
  d.manager->Save(file);
  made = true;
  return file;
}

void BM_OpenReference(benchmark::State& state) {
  TDesigner d;
  for (auto _ : state) {
    d.manager->Load(Document());
    QApplication::processEvents();
  }
  state.counters["rss_open_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_OpenReference)->Unit(benchmark::kMillisecond);

void BM_UndoRedoPropertyEdit(benchmark::State& state) {
  TDesigner d;
  d.manager->Load(Document());
  d.manager->DoPropDataChange(TParam{1000002, "Caption", "Changed"});
  for (auto _ : state) {
    d.manager->History().Undo();
    d.manager->History().Redo();
  }
}
BENCHMARK(BM_UndoRedoPropertyEdit)->Unit(benchmark::kMillisecond);

void BM_UndoRedoDrag(benchmark::State& state) {
  TDesigner d;
  d.manager->Load(Document());
  TEditorControl* c = d.manager->Control(1000003);
  TDocumentEdit e = TDocumentEdit::Geometry(c->ID(), {c->Left() + 30, c->Top() + 20, c->Width(), c->Height()});
  d.manager->Apply(e);
  for (auto _ : state) {
    d.manager->History().Undo();
    d.manager->History().Redo();
  }
}
BENCHMARK(BM_UndoRedoDrag)->Unit(benchmark::kMillisecond);

void BM_UndoRedoDeleteForm(benchmark::State& state) {
  TDesigner d;
  d.manager->Load(Document());
  d.manager->Delete(1000001);  // a form with its 99 controls
  for (auto _ : state) {
    d.manager->History().Undo();
    d.manager->History().Redo();
  }
}
BENCHMARK(BM_UndoRedoDeleteForm)->Unit(benchmark::kMillisecond);

void BM_CopyPasteForm(benchmark::State& state) {
  TDesigner d;
  d.manager->Load(Document());
  for (auto _ : state) {
    std::unique_ptr<QMimeData> data(ControlsToMime({d.manager->Control(1000001)->NuvekControl()}));
    d.manager->PasteControls(ControlsFromMime(data.get()), 0);
    state.PauseTiming();
    d.manager->History().Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyPasteForm)->Unit(benchmark::kMillisecond);

void BM_ThousandEdits(benchmark::State& state) {
  for (auto _ : state) {
    TDesigner d;
    d.manager->Load(Document());
    QApplication::processEvents();
    const double open = ResidentMegabytes();
    for (int i = 0; i < 1000; ++i)
      d.manager->DoPropDataChange(TParam{1000002 + i % 1900, "Left", QString::number(i % 50)});
    state.counters["rss_open_MB"] = open;
    state.counters["rss_after_edits_MB"] = ResidentMegabytes();
  }
}
BENCHMARK(BM_ThousandEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return nuvek::RunDesignerBenchmarks(argc, argv); }
