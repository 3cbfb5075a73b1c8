#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/errors.h"
#include "ui/paint_box.h"
#include "ui/stream_format.h"
#include "ui/stream_reader.h"
#include "ui/stream_writer.h"
#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

std::vector<std::uint8_t> Hex(const std::string& text) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ' || text[i] == '\n') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

const char* const kWorkedExample =
    "54 50 46 30 06 54 57 52 6F 6F 74 00 07 45 6E 61\n"
    "62 6C 65 64 09 04 4C 65 66 74 02 00 03 54 6F 70\n"
    "02 00 05 57 69 64 74 68 02 00 06 48 65 69 67 68\n"
    "74 02 00 07 56 69 73 69 62 6C 65 09 08 54 61 62\n"
    "4F 72 64 65 72 02 FF 07 54 61 62 53 74 6F 70 08\n"
    "00 0A 54 41 50 61 69 6E 74 42 6F 78 09 50 61 69\n"
    "6E 74 42 6F 78 31 07 45 6E 61 62 6C 65 64 09 04\n"
    "4C 65 66 74 02 0A 03 54 6F 70 02 14 05 57 69 64\n"
    "74 68 02 78 06 48 65 69 67 68 74 02 50 07 56 69\n"
    "73 69 62 6C 65 09 0B 41 6E 74 69 61 6C 69 61 73\n"
    "65 64 09 0D 43 61 6E 4D 6F 76 65 48 61 6E 64 6C\n"
    "65 08 00 00 00";

TEST(Stream, WorkedExampleIsByteExact) {
  TWRoot root(nullptr);
  auto* box = new TAPaintBox(&root);
  box->SetBounds(10, 20, 120, 80);
  std::vector<std::uint8_t> data;
  WriteComponent(data, root);
  EXPECT_EQ(data.size(), 181u);
  EXPECT_EQ(data, Hex(kWorkedExample));
}

TEST(Stream, WorkedExampleReadsBack) {
  std::unique_ptr<TComponent> tree = ReadComponent(Hex(kWorkedExample));
  auto* root = dynamic_cast<TWRoot*>(tree.get());
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->ControlCount(), 1);
  auto* box = dynamic_cast<TAPaintBox*>(root->GetControl(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetName(), u"PaintBox1");
  EXPECT_EQ(box->GetLeft(), 10);
  EXPECT_EQ(box->GetTop(), 20);
  EXPECT_EQ(box->GetWidth(), 120);
  EXPECT_EQ(box->GetHeight(), 80);
  EXPECT_FALSE(box->GetComponentState().Contains(csLoading));
}

}  // namespace
}  // namespace nuvek
