// nuvek-ui: .ui files as text.
//   nuvek-ui dump FILE.ui                 print the tree as text
//   nuvek-ui compile FILE.txt -o FILE.ui  write the text back as a binary stream
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "ui/stream_text.h"
#include "ui/component.h"
#include "ui/file_io.h"
#include "ui/stream_reader.h"

namespace {

int Usage() {
  std::cerr << "usage: nuvek-ui dump FILE.ui\n"
               "       nuvek-ui compile FILE.txt -o FILE.ui\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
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
  } catch (const std::exception& e) {
    std::cerr << "nuvek-ui: " << e.what() << '\n';
    return 1;
  }
  return Usage();
}
