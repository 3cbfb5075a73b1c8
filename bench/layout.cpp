// The layout tools' costs on large documents: one mouse move of a control dragged over a
// form of 1,000 siblings with snapping on (snap search, guides, frame and control update),
// against the same move with snapping off; and a zoom change of the design view with a
// 2,000-control document open, against a repaint of the view at the same zoom.

#include "bench/designer_fixture.h"
#include "editor/design_scene.h"
#include "editor/design_view.h"
#include "editor/drag_guides.h"
#include "editor/manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace nuvek;

const std::string kWorkspace = NUVEK_SOURCE_DIR "/examples/workspace";

// A manager over a 4,000 x 3,000 surface; AForms forms of AControls buttons each, the
// buttons spread over the first form in a grid so that edges are everywhere.
struct TDocument {
  TDocument(int AForms, int AControls) {
    PrepareDesignScene(scene);
    surface = new QGraphicsRectItem(0, 0, 4000, 3000);
    scene.addItem(surface);
    scene.setSceneRect(0, 0, 4000, 3000);
    inspector.setColumnCount(2);
    manager = std::make_unique<TEditorManager>(nullptr, nullptr, nullptr, kWorkspace + "/atlas.json");
    manager->SetContainer(surface);
    manager->SetStructure(&tree);
    manager->SetInspector(&inspector);
    manager->SetWorkDir(kWorkspace);
    for (int f = 0; f < AForms; ++f) {
      manager->AddForm(&tree);
      TEditorControl* form = manager->Control(manager->LastControlID());
      TDocumentEdit size = TDocumentEdit::Geometry(form->ID(), {0, 0, 4000, 3000});
      manager->Apply(size);
      for (int c = 0; c < AControls; ++c) {
        manager->AddControl(form->BindNode(), ectButton);
        TEditorControl* button = manager->Control(manager->LastControlID());
        TDocumentEdit place = TDocumentEdit::Geometry(
            button->ID(), {40 + (c % 40) * 97, 30 + (c / 40) * 113, 60 + c % 7, 30 + c % 5});
        manager->Apply(place);
      }
    }
  }
  ~TDocument() { manager.reset(); }

  QGraphicsScene scene;
  QGraphicsRectItem* surface = nullptr;
  QTreeWidget tree;
  QTreeWidget inspector;
  std::unique_ptr<TEditorManager> manager;
};

// Moves the last control of a 1,000-sibling form back and forth, one mouse move per
// iteration, inside one press.
void DragSteps(benchmark::State& state, bool ASnap) {
  TDocument doc(1, 1001);
  auto* guides = new TDragGuides(&doc.scene);
  guides->SetEnabled(ASnap);
  guides->SetGrid(8);
  TOneSelection* frame = doc.manager->Control(doc.manager->LastControlID())->Selection();
  frame->MouseDown(Qt::LeftButton, {}, 10, 10);
  int step = 0;
  for (auto _ : state) {
    // Wanders over the whole form, so every move searches afresh.
    const qreal x = 10 + ((step * 37) % 401) - 200, y = 10 + ((step * 53) % 301) - 150;
    frame->MouseMove(Qt::LeftButton, {}, x, y);
    ++step;
    benchmark::DoNotOptimize(frame->pos());
  }
  frame->MouseUp(Qt::LeftButton, {}, 0, 0);
  state.counters["siblings"] = 1000;
  // The control did follow the pointer (and, snapping, came to rest on whole pixels).
  state.counters["left"] = doc.manager->Control(doc.manager->LastControlID())->Left();
}
void BM_DragStepSnapping(benchmark::State& state) { DragSteps(state, true); }
void BM_DragStepFree(benchmark::State& state) { DragSteps(state, false); }
BENCHMARK(BM_DragStepFree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepSnapping)->Unit(benchmark::kMicrosecond);

// 20 forms of 100 buttons: 2,020 controls.
TDocument& BigDocument() {
  static TDocument doc(20, 100);
  return doc;
}

void BM_ZoomChange(benchmark::State& state) {
  TDocument& doc = BigDocument();
  TDesignView view(&doc.scene);
  view.resize(1200, 800);
  const qreal zooms[] = {0.25, 1, 8, 2};
  int i = 0;
  for (auto _ : state) {
    view.SetZoom(zooms[i++ % 4]);
    view.viewport()->grab();  // the repaint the change causes
  }
  state.counters["controls"] = doc.manager->ControlCount();
}
void BM_RepaintSameZoom(benchmark::State& state) {
  TDocument& doc = BigDocument();
  TDesignView view(&doc.scene);
  view.resize(1200, 800);
  const qreal zooms[] = {0.25, 1, 8, 2};
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    view.SetZoom(zooms[i++ % 4]);
    state.ResumeTiming();
    view.viewport()->grab();
  }
}
BENCHMARK(BM_RepaintSameZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return nuvek::RunDesignerBenchmarks(argc, argv); }
