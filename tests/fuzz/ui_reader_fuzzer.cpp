// Feeds arbitrary bytes to the .ui reader and everything built on it: reading, writing
// back and reading again, copying into a manager's tree and painting each form once on a
// recording canvas with the bundled fonts, and the text form. Only the library's own
// errors are expected; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "render/font_manager.h"
#include "tests/support/recording_backend.h"
#include "ui/component.h"
#include "ui/control.h"
#include "ui/errors.h"
#include "ui/manager.h"
#include "ui/stream_reader.h"
#include "ui/stream_text.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

namespace {

// One painting setup for the whole run: fonts load once, each input gets a fresh tree.
struct TPainting {
  nuvek::TRecordingBackend Backend;
  nuvek::TFontManager Fonts{Backend.Device.get(), Backend.Canvas.get()};
  TPainting() {
    Backend.Canvas->Recording = false;
    Fonts.SetFontFileDir(std::string(NUVEK_SOURCE_DIR) + "/examples/workspace/font/");
  }
};

TPainting& Painting() {
  static TPainting painting;
  return painting;
}

void PaintAndClick(nuvek::TWRoot* Root) {
  TPainting& p = Painting();
  nuvek::TAControlManager manager(nullptr, p.Backend.Device.get(), p.Backend.Canvas.get());
  manager.SetFontManager(&p.Fonts);
  manager.GetRoot()->Assign(Root);
  manager.GetRoot()->SetBounds(0, 0, 1024, 768);
  nuvek::TWRoot* root = manager.GetRoot();
  for (int i = 0; i < root->ControlCount(); ++i) root->GetControl(i)->SetVisible(true);
  manager.Render();
  manager.HostMouseDown(nullptr, nuvek::mbLeft, {nuvek::ssLeft}, 10, 10);
  manager.HostMouseUp(nullptr, nuvek::mbLeft, {}, 10, 10);
  manager.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::span<const std::uint8_t> input(Data, Size);
  try {
    std::unique_ptr<nuvek::TComponent> tree = nuvek::ReadComponent(input);
    std::vector<std::uint8_t> again;
    nuvek::WriteComponent(again, *tree);
    (void)nuvek::ReadComponent(again);
    if (auto* root = dynamic_cast<nuvek::TWRoot*>(tree.get())) PaintAndClick(root);
  } catch (const nuvek::EUIError&) {
  }
  try {
    const nuvek::TStoredRecord stored = nuvek::ParseStream(input);
    const std::string text = nuvek::FormatText(stored);
    (void)nuvek::WriteStream(nuvek::ParseText(text));
  } catch (const nuvek::EUIError&) {
  } catch (const nuvek::ETextError&) {
  }
  try {
    (void)nuvek::ParseText(std::string_view(reinterpret_cast<const char*>(Data), Size));
  } catch (const nuvek::ETextError&) {
  }
  return 0;
}
