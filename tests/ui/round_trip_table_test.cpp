// Write -> read -> write gives the same bytes for every class and property, through the
// stream reader and through the manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/round_trip_cases.h"
#include "ui/manager.h"
#include "ui/stream_reader.h"
#include "ui/stream_text.h"

namespace nuvek {
namespace {

std::string AsText(const std::vector<std::uint8_t>& Bytes) {
  try {
    return FormatText(ParseStream(Bytes));
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Reports the first few differences with both documents as text.
void ExpectSame(const std::string& Label, const std::vector<std::uint8_t>& Written,
                const std::vector<std::uint8_t>& Again, int& Failures) {
  if (Again == Written) return;
  if (++Failures <= 10) ADD_FAILURE() << Label << "\nwritten:\n" << AsText(Written) << "\nagain:\n" << AsText(Again);
}

// One document per setting, and one per class with a form per setting (windows whose tab
// orders point at siblings read after them).
TEST(RoundTripTable, EveryClassAndPropertyThroughTheReader) {
  std::vector<round_trip::TCase> cases = round_trip::Cases(false);
  ASSERT_FALSE(cases.empty());
  for (round_trip::TCase& c : round_trip::ClassDocuments(false)) cases.push_back(std::move(c));
  int failures = 0;
  for (const round_trip::TCase& c : cases) {
    std::vector<std::uint8_t> again;
    try {
      WriteComponent(again, *ReadComponent(c.Bytes));
    } catch (const EUIError& e) {
      ADD_FAILURE() << c.Label << ": " << e.what();
      continue;
    }
    ExpectSame(c.Label, c.Bytes, again, failures);
  }
  EXPECT_EQ(failures, 0);
}

// LoadFromUIFile is AdoptForms of the file's tree and SaveToUIFile writes the root; the
// cases go through those two steps in memory, a file each would only slow the table.
TEST(RoundTripTable, EveryClassAndPropertyThroughTheManager) {
  std::vector<round_trip::TCase> cases = round_trip::Cases(true);
  for (round_trip::TCase& c : round_trip::ClassDocuments(true)) cases.push_back(std::move(c));
  int failures = 0;
  for (const round_trip::TCase& c : cases) {
    TAControlManager manager(nullptr, nullptr, nullptr);
    std::unique_ptr<TComponent> read = ReadComponent(c.Bytes);
    ASSERT_NE(dynamic_cast<TWRoot*>(read.get()), nullptr);
    manager.AdoptForms(std::unique_ptr<TWRoot>(static_cast<TWRoot*>(read.release())));
    std::vector<std::uint8_t> again;
    WriteComponent(again, *manager.GetRoot());
    ExpectSame(c.Label, c.Bytes, again, failures);
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace nuvek
