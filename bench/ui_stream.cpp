// Writing and reading a .ui document of 10,000 and of 100,000 controls: forms of 99
// controls of every kind, 100 or 1,000 of them, and for writing also one form holding
// them all. Reports bytes/s and controls/s for each direction; reading and writing must
// scale linearly, so the 100,000-control time stays within about ten times the
// 10,000-control one of the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/class_registry.h"
#include "ui/edit_box.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/paint_box.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/stream_reader.h"
#include "ui/stream_writer.h"
#include "ui/track_bar.h"
#include "ui/wcontrol.h"

namespace {

constexpr int kPerForm = 99;

double Controls(int Forms) { return static_cast<double>(Forms) * (kPerForm + 1); }

// Forms of PerForm controls, cycling through every kind.
std::unique_ptr<nuvek::TWRoot> BuildDocument(int Forms, int PerForm = kPerForm) {
  using namespace nuvek;
  const std::vector<const TClassInfo*> kinds = {
      &TAButton::StaticClassInfo(),     &TALabel::StaticClassInfo(),     &TAEditBox::StaticClassInfo(),
      &TACheckBox::StaticClassInfo(),   &TARadioButton::StaticClassInfo(), &TAListBox::StaticClassInfo(),
      &TAPaintBox::StaticClassInfo(),   &TAImage::StaticClassInfo(),     &TAProgressBar::StaticClassInfo(),
      &TATrackBar::StaticClassInfo(),   &TAMemo::StaticClassInfo(),
  };
  auto root = std::make_unique<TWRoot>(nullptr);
  for (int f = 0; f < Forms; ++f) {
    auto* form = new TAForm(root.get());
    for (int i = 0; i < PerForm; ++i) {
      auto* c = static_cast<TAControl*>(kinds[static_cast<std::size_t>(i) % kinds.size()]->Create(form));
      c->SetBounds(i * 3, i * 2, 100 + i, 20 + i);
    }
  }
  return root;
}

std::vector<std::uint8_t> Save(nuvek::TWRoot& Root) {
  std::vector<std::uint8_t> data;
  nuvek::WriteComponent(data, Root);
  return data;
}

// Into a memory stream that is reused, as a program saving repeatedly would.
void WriteRepeatedly(benchmark::State& state, nuvek::TWRoot& Root, double Controls) {
  std::vector<std::uint8_t> data;
  for (auto _ : state) {
    data.clear();
    nuvek::WriteComponent(data, Root);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  state.counters["controls/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * Controls, benchmark::Counter::kIsRate);
  state.counters["file_bytes"] = static_cast<double>(data.size());
}

void BM_WriteDocument(benchmark::State& state) {
  const int forms = static_cast<int>(state.range(0));
  WriteRepeatedly(state, *BuildDocument(forms), Controls(forms));
}
BENCHMARK(BM_WriteDocument)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Into a new buffer each time: includes growing it and the page faults of fresh memory.
void BM_WriteDocumentFreshBuffer(benchmark::State& state) {
  const int forms = static_cast<int>(state.range(0));
  auto root = BuildDocument(forms);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> data = Save(*root);
    bytes = data.size();
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["controls/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * Controls(forms),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteDocumentFreshBuffer)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One form holding all the controls (10,000 or 100,000): what each control costs must
// not grow with the number of its siblings.
void BM_WriteFlatDocument(benchmark::State& state) {
  const int controls = static_cast<int>(state.range(0));
  WriteRepeatedly(state, *BuildDocument(1, controls), controls + 1);
}
BENCHMARK(BM_WriteFlatDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state) {
  const int forms = static_cast<int>(state.range(0));
  auto root = BuildDocument(forms);
  const std::vector<std::uint8_t> data = Save(*root);
  root.reset();
  for (auto _ : state) {
    std::unique_ptr<nuvek::TComponent> tree = nuvek::ReadComponent(data);
    benchmark::DoNotOptimize(tree.get());
    state.PauseTiming();
    tree.reset();  // destruction is not part of reading
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  state.counters["controls/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * Controls(forms),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadDocument)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
