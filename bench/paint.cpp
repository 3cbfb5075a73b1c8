// Text and control painting on the recording backend with recording turned off, so the
// figures are the CPU work of the font and the controls before any backend.

#include <benchmark/benchmark.h>

#include <string>

#include "render/font_manager.h"
#include "tests/support/recording_backend.h"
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
#include "ui/text.h"
#include "ui/track_bar.h"

namespace nuvek {
namespace {

const std::string kFontDir = std::string(NUVEK_SOURCE_DIR) + "/examples/workspace/font/";

std::u16string LongText() {
  std::u16string s;
  const std::u16string words = u"The quick brown fox jumps over the lazy dog 0123456789. ";
  while (s.size() < 1000) s += words;
  s.resize(1000);
  return s;
}

struct TextFixture {
  TextFixture() : Fonts(B.Device.get(), B.Canvas.get()) {
    Fonts.SetFontFileDir(kFontDir);
    Font = Fonts.GetFont("simsun", 14);
    Font->GetStringWidth(Text);  // render every glyph once
    B.Canvas->Recording = false;
  }
  TRecordingBackend B;
  TFontManager Fonts;
  TAFTFont* Font = nullptr;
  std::u16string Text = LongText();
};

void BM_MeasureCachedString(benchmark::State& State) {
  TextFixture f;
  for (auto _ : State) benchmark::DoNotOptimize(f.Font->GetStringWidth(f.Text));
  State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_MeasureCachedString)->Unit(benchmark::kMicrosecond);

void BM_PrintCachedString(benchmark::State& State) {
  TextFixture f;
  for (auto _ : State) f.Font->Print(0, 0, thaLeft, false, f.Text);
  State.SetItemsProcessed(State.iterations() * 1000);
}
BENCHMARK(BM_PrintCachedString)->Unit(benchmark::kMicrosecond);

// A form holding 200 controls, 20 of each of ten kinds, focused edit box included.
void BM_PaintForm200Controls(benchmark::State& State) {
  TRecordingBackend b;
  TFontManager fonts(b.Device.get(), b.Canvas.get());
  fonts.SetFontFileDir(kFontDir);
  TAControlManager manager(nullptr, b.Device.get(), b.Canvas.get());
  manager.SetFontManager(&fonts);
  auto* form = new TAForm(manager.GetRoot());
  form->SetBounds(10, 10, 1000, 740);
  TCustomAEditBox* focused = nullptr;
  for (int i = 0; i < 20; ++i) {
    const int y = 5 + (i % 10) * 36, x = (i / 10) * 500;
    auto place = [&](TAControl* c, int dx, int w, int h) { c->SetBounds(x + dx, y, w, h); };
    place(new TALabel(form), 0, 48, 30);
    place(new TAButton(form), 50, 48, 30);
    auto* edit = new TAEditBox(form);
    edit->SetText(u"edit text");
    place(edit, 100, 48, 30);
    if (!focused) focused = edit;
    place(new TACheckBox(form), 150, 48, 30);
    place(new TARadioButton(form), 200, 48, 30);
    auto* bar = new TAProgressBar(form);
    bar->SetPosition(40);
    place(bar, 250, 48, 30);
    place(new TATrackBar(form), 300, 48, 30);
    auto* list = new TAListBox(form);
    for (int k = 0; k < 5; ++k) list->AddItem(u"item " + Utf8ToUtf16(std::to_string(k)));
    place(list, 350, 48, 80);
    place(new TAImage(form), 400, 30, 30);
    place(new TAPaintBox(form), 450, 30, 30);
  }
  focused->SetFocus();
  manager.Render();  // render every glyph once
  b.Canvas->Recording = false;
  for (auto _ : State) manager.Render();
  State.SetItemsProcessed(State.iterations() * 200);
}
BENCHMARK(BM_PaintForm200Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuvek

BENCHMARK_MAIN();
