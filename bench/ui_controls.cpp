// Document-sized workloads over every control kind: writing and reading a tree of 100
// forms of 100 controls each (captions, fonts and images set), and routing pointer
// moves over one form of 1,000 controls.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/manager.h"
#include "ui/paint_box.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/stream_reader.h"
#include "ui/stream_writer.h"
#include "ui/track_bar.h"

namespace nuvek {
namespace {

std::u16string Text(const std::string& S) { return std::u16string(S.begin(), S.end()); }

// Fills Form with Count controls cycling through every kind, laid out on a grid.
void FillForm(TAForm& Form, int Count) {
  for (int i = 0; i < Count; ++i) {
    const std::u16string caption = Text("Caption " + std::to_string(i));
    const std::u16string image = Text("atlas(" + std::to_string(i) + ",0,64,32)");
    TAControl* c = nullptr;
    switch (i % 12) {
      case 0: { auto* x = new TALabel(&Form); x->SetCaption(caption); x->GetImage()->ParseFrom(image); x->GetFont()->SetName(u"DejaVu Sans"); c = x; break; }
      case 1: { auto* x = new TAMemo(&Form); x->SetCaption(caption); x->GetFont()->SetSize(18); c = x; break; }
      case 2: { auto* x = new TAButton(&Form); x->SetCaption(caption); x->GetImage()->ParseFrom(image); x->GetImagePressed()->ParseFrom(image); c = x; break; }
      case 3: { auto* x = new TAEditBox(&Form); x->SetText(caption); x->GetImage()->ParseFrom(image); c = x; break; }
      case 4: { auto* x = new TACheckBox(&Form); x->SetCaption(caption); x->GetBox()->GetCheckedImage()->ParseFrom(image); c = x; break; }
      case 5: { auto* x = new TARadioButton(&Form); x->SetCaption(caption); x->GetFont()->SetName(u"DejaVu Sans"); c = x; break; }
      case 6: { auto* x = new TAProgressBar(&Form); x->SetCaption(caption); x->SetPosition(40); x->GetImagePosition()->ParseFrom(image); c = x; break; }
      case 7: { auto* x = new TATrackBar(&Form); x->SetPosition(30); x->GetButton()->GetImage()->ParseFrom(image); c = x; break; }
      case 8: { auto* x = new TAListBox(&Form); x->AddItem(caption); x->AddItem(u"second"); x->GetUpButton()->GetImage()->ParseFrom(image); c = x; break; }
      case 9: { auto* x = new TAImage(&Form); x->GetImage()->ParseFrom(image); c = x; break; }
      case 10: c = new TAPaintBox(&Form); break;
      default: { auto* x = new TAButton(&Form); x->SetCaption(caption); c = x; break; }
    }
    c->SetLeft((i % 10) * 80);
    c->SetTop((i / 10) * 60);
  }
}

std::unique_ptr<TAControlManager> BuildDocument(int Forms, int ControlsPerForm) {
  auto manager = std::make_unique<TAControlManager>(nullptr, nullptr, nullptr);
  for (int f = 0; f < Forms; ++f) {
    auto* form = new TAForm(manager->GetRoot());
    form->GetImage()->ParseFrom(u"back(0,0,800,600)");
    FillForm(*form, ControlsPerForm);
  }
  return manager;
}

void BM_WriteDocument(benchmark::State& State) {
  auto manager = BuildDocument(100, 100);
  std::vector<std::uint8_t> data;
  for (auto _ : State) {
    data.clear();
    WriteComponent(data, *manager->GetRoot());
    benchmark::DoNotOptimize(data.data());
  }
  State.counters["bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& State) {
  auto manager = BuildDocument(100, 100);
  std::vector<std::uint8_t> data;
  WriteComponent(data, *manager->GetRoot());
  for (auto _ : State) {
    std::unique_ptr<TComponent> tree = ReadComponent(data);
    benchmark::DoNotOptimize(tree.get());
  }
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

// 100,000 pointer moves without a button over a 1,000-control form: each one is a hit
// test plus the target's move handling.
void BM_RouteMouseMoves(benchmark::State& State) {
  TAControlManager manager(nullptr, nullptr, nullptr);
  manager.GetRoot()->SetBounds(0, 0, 1024, 768);
  auto* form = new TAForm(manager.GetRoot());
  form->SetBounds(0, 0, 1024, 768);
  FillForm(*form, 1000);
  for (auto _ : State) {
    for (int i = 0; i < 100000; ++i) {
      const float x = static_cast<float>((i * 37) % 1024);
      const float y = static_cast<float>((i * 53) % 768);
      manager.HostMouseMove(nullptr, TShiftState{}, x, y);
    }
  }
}
BENCHMARK(BM_RouteMouseMoves)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvek

BENCHMARK_MAIN();
