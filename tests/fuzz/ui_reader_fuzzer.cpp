// Feeds arbitrary bytes to the .ui reader and everything built on it: reading, writing
// back and reading again, copying into a manager's tree, and the text form. Only the
// library's own errors are expected; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/component.h"
#include "ui/errors.h"
#include "ui/manager.h"
#include "ui/stream_reader.h"
#include "ui/stream_text.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::span<const std::uint8_t> input(Data, Size);
  try {
    std::unique_ptr<nuvek::TComponent> tree = nuvek::ReadComponent(input);
    std::vector<std::uint8_t> again;
    nuvek::WriteComponent(again, *tree);
    (void)nuvek::ReadComponent(again);
    if (auto* root = dynamic_cast<nuvek::TWRoot*>(tree.get())) {
      nuvek::TAControlManager manager(nullptr, nullptr, nullptr);
      manager.GetRoot()->Assign(root);
      manager.Render();
      manager.HostMouseDown(nullptr, nuvek::mbLeft, {nuvek::ssLeft}, 10, 10);
      manager.Clear();
    }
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
