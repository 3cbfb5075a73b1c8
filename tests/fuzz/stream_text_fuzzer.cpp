// Feeds arbitrary text to the text form's compiler (nuvek-ui compile) and checks the two
// promises around it: compiling the dump of what it made gives the same bytes, and a
// document the library reads comes back the same from its second write as from its
// first. Only the library's own errors are expected; a broken promise is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "ui/component.h"
#include "ui/errors.h"
#include "ui/stream_reader.h"
#include "ui/stream_text.h"
#include "ui/stream_writer.h"

namespace {

void Require(bool Holds, const char* What) {
  if (Holds) return;
  std::fprintf(stderr, "broken promise: %s\n", What);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  std::vector<std::uint8_t> compiled;
  try {
    compiled = nuvek::WriteStream(nuvek::ParseText(std::string_view(reinterpret_cast<const char*>(Data), Size)));
  } catch (const nuvek::ETextError&) {
    return 0;
  } catch (const nuvek::EUIError&) {
    return 0;
  }
  // What compile made, dumped and compiled again, is the same file.
  const std::string dumped = nuvek::FormatText(nuvek::ParseStream(compiled));
  Require(nuvek::WriteStream(nuvek::ParseText(dumped)) == compiled, "compile(dump(f)) == f");

  std::unique_ptr<nuvek::TComponent> tree;
  try {
    tree = nuvek::ReadComponent(compiled);
  } catch (const nuvek::EUIError&) {
    return 0;  // compile refuses what the library cannot load
  }
  std::vector<std::uint8_t> first, second;
  nuvek::WriteComponent(first, *tree);
  nuvek::WriteComponent(second, *nuvek::ReadComponent(first));
  Require(first == second, "write -> read -> write gives the same bytes");
  return 0;
}
