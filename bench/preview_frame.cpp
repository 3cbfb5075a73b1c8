// The preview window's frame: Qt paints the window background into the back buffer, then
// the renderer draws the copied form over it (what TPreviewFrm does on every paint), for
// the sample workspace's form and for a 1334 x 750 form of 200 controls of every kind,
// with the sample workspace's fonts and pictures.
//
// The frame ends opaque, as the window shows it (TRenderHost::Present).
// Each iteration also shows the finished back buffer with QPainter on a window-sized
// image, as the preview does: "show_ratio" is the frame's time over that (Qt's own part
// of every frame), "show_ms" its time.
//   OneCore   the calling thread alone, pinned to one core (no device workers)
//   Threads   the software device's default worker threads
// Both backends, Direct3D 11 and Direct3D 9, on their software devices.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <optional>
#include <string>

#include "bench/frame_timing.h"
#include "editor/render_host.h"
#include "platform/d3d11/shared_device.h"
#include "platform/d3d9/shared_device.h"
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
#include "ui/style_values.h"
#include "ui/track_bar.h"

namespace nuvek {
namespace {

constexpr int kWidth = 1334, kHeight = 750;
const std::string kWorkspace = NUVEK_SOURCE_DIR "/examples/workspace/";

// 200 controls in a 20 x 10 grid, the eleven kinds in turn, with atlas pictures where a
// kind takes one.
void FillWithEveryKind(TAForm* Form) {
  Form->SetBounds(0, 0, kWidth, kHeight);
  TFormatedImage picture;
  picture.ParseFrom(u"editor.png(0,0,128,40)");
  for (int i = 0; i < 200; ++i) {
    const int x = 6 + (i % 20) * 66, y = 6 + (i / 20) * 74;
    TAControl* c = nullptr;
    switch (i % 11) {
      case 0: {
        auto* b = new TAButton(Form);
        b->SetCaption(u"Button");
        b->SetImage(&picture);
        c = b;
        break;
      }
      case 1: c = new TALabel(Form); static_cast<TALabel*>(c)->SetCaption(u"Label 标签"); break;
      case 2: c = new TAMemo(Form); static_cast<TAMemo*>(c)->SetCaption(u"Memo text\nsecond line"); break;
      case 3: c = new TAEditBox(Form); static_cast<TAEditBox*>(c)->SetText(u"Edit"); break;
      case 4: c = new TAImage(Form); static_cast<TAImage*>(c)->SetImage(&picture); break;
      case 5: {
        auto* l = new TAListBox(Form);
        for (const char16_t* item : {u"One", u"Two", u"Three"}) l->AddItem(item);
        c = l;
        break;
      }
      case 6: c = new TACheckBox(Form); static_cast<TACheckBox*>(c)->SetCaption(u"Check"); break;
      case 7: c = new TARadioButton(Form); static_cast<TARadioButton*>(c)->SetCaption(u"Radio"); break;
      case 8: c = new TAProgressBar(Form); static_cast<TAProgressBar*>(c)->SetPosition(60); break;
      case 9: c = new TATrackBar(Form); static_cast<TATrackBar*>(c)->SetPosition(30); break;
      default: c = new TAPaintBox(Form); break;
    }
    c->SetBounds(x, y, 60, 68);
  }
}

enum class TMode { OneCore, Threads };
enum class TScene { Sample, EveryKind };


void Frame(benchmark::State& State, TRendererBackend Backend, TScene Scene, TMode Mode) {
  TAControlManager document(nullptr, nullptr, nullptr);
  TAForm* form = nullptr;
  if (Scene == TScene::Sample) {
    document.LoadFromUIFile(kWorkspace + "config/ui/sample.ui");
    form = document.AForm(u"MainMenu");
  } else {
    form = new TAForm(document.GetRoot());
    FillWithEveryKind(form);
  }
  TRenderHostOptions options;
  options.Backend = Backend;
  options.FontFileDir = kWorkspace + "font/";
  options.ImageFileDir = kWorkspace + "data/ui/";
  TRenderHost host(options);
  if (!host.Ready() || !host.ShowCopy(form)) {
    State.SkipWithError(host.ErrorText());
    return;
  }
  // The worker threads of the backend's shared device.
  auto workers = [&]() -> UINT {
    return Backend == TRendererBackend::D3D11 ? D3D11SharedContext()->WorkerThreads()
                                              : D3D9SharedDevice()->WorkerThreads();
  };
  auto setWorkers = [&](UINT Count) {
    if (Backend == TRendererBackend::D3D11) D3D11SharedContext()->SetWorkerThreads(Count);
    else D3D9SharedDevice()->SetWorkerThreads(Count);
  };
  const UINT defaultWorkers = workers();
  if (Mode == TMode::OneCore) setWorkers(0);
  std::optional<TPinnedToOneCore> pinned;
  if (Mode == TMode::OneCore) pinned.emplace();

  QImage back(kWidth, kHeight, QImage::Format_ARGB32);
  QImage window(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const QColor background = QColor::fromRgb(TRenderHost::DefaultBackground);
  auto frame = [&] {
    {
      QPainter painter(&back);
      painter.fillRect(back.rect(), background);
    }
    host.DrawFrame(back);
    TRenderHost::Present(back);
  };
  auto show = [&] {
    QPainter painter(&window);
    painter.drawImage(0, 0, back);
  };
  frame();  // warm up: pictures, glyphs, blend states
  show();
  double frameMs = 0, showMs = 0;
  for (auto _ : State) {
    const double ms = TimeMs(frame);
    frameMs += ms;
    showMs += TimeMs(show);
    State.SetIterationTime(ms / 1000.0);
  }
  State.counters["workers"] = workers();
  setWorkers(defaultWorkers);
  const double n = double(State.iterations());
  State.counters["show_ms"] = showMs / n;
  State.counters["show_ratio"] = frameMs / showMs;
}

void Register() {
  for (TRendererBackend backend : {TRendererBackend::D3D11, TRendererBackend::D3D9})
    for (TScene scene : {TScene::Sample, TScene::EveryKind})
      for (TMode mode : {TMode::OneCore, TMode::Threads}) {
        const std::string name = std::string("BM_PreviewFrame/") + RendererBackendName(backend) +
                                 (scene == TScene::Sample ? "/Sample" : "/Controls200") +
                                 (mode == TMode::OneCore ? "/OneCore" : "/Threads");
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& S) { Frame(S, backend, scene, mode); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
      }
}

}  // namespace
}  // namespace nuvek

int main(int argc, char** argv) {
  nuvek::Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
