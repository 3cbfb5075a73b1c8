// nuvek-ui: .ui files as text, and drawn by the game's renderer.
//   nuvek-ui dump FILE.ui                 print the tree as text
//   nuvek-ui compile FILE.txt -o FILE.ui  write the text back as a binary stream
//   nuvek-ui render FILE.ui ... -o OUT.png draw a form (see nuvek-ui render --help)
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "ui/stream_text.h"
#include "ui/component.h"
#include "ui/file_io.h"
#include "ui/stream_reader.h"
#ifdef NUVEK_UI_RENDER
#include "tools/nuvek-ui/render_command.h"
#endif

namespace {

const char* kUsage =
    "usage: nuvek-ui dump FILE.ui\n"
    "       nuvek-ui compile FILE.txt -o FILE.ui\n"
#ifdef NUVEK_UI_RENDER
    "       nuvek-ui render FILE.ui --workdir DIR [options] -o OUT.png\n"
#endif
    "commands:\n"
    "  dump      print a .ui file as text, one property a line\n"
    "  compile   turn that text back into the .ui file, byte for byte\n"
#ifdef NUVEK_UI_RENDER
    "  render    draw a form as the editor's preview does and write a PNG;\n"
    "            --compare GOLDEN.png checks it (nuvek-ui render --help)\n"
#endif
    ;

int Usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
      std::cout << kUsage;
      return 0;
    }
    if (args.size() == 2 && args[0] == "dump") {
      const auto data = nuvek::ReadWholeFile(args[1]);
      (void)nuvek::ReadComponent(data);  // the reader's verdict on the whole file first
      std::cout << nuvek::FormatText(nuvek::ParseStream(data));
      return 0;
    }
    if (args.size() == 4 && args[0] == "compile" && args[2] == "-o") {
      const auto text = nuvek::ReadWholeFile(args[1]);
      const auto data = nuvek::WriteStream(
          nuvek::ParseText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
      (void)nuvek::ReadComponent(data);  // refuse what the library could not load
      nuvek::WriteFileReplacing(args[3], data);
      return 0;
    }
#ifdef NUVEK_UI_RENDER
    if (!args.empty() && args[0] == "render") return nuvek::RunRender({args.begin() + 1, args.end()});
#endif
  } catch (const std::exception& e) {
    std::cerr << "nuvek-ui: " << e.what() << '\n';
    return 1;
  }
  return Usage();
}
