// Opening a document in the designer and saving it without an edit gives the same bytes,
// for every class with every published property at its default, at other values and at
// the edges of its range, as a file may hold them.
#include "editor_fixture.h"

#include "tests/ui/round_trip_cases.h"
#include "ui/file_io.h"
#include "ui/list_box.h"
#include "ui/track_bar.h"
#include "ui/stream_reader.h"
#include "ui/stream_text.h"

#include <string>
#include <vector>

namespace nuvek {
namespace {

using DesignerRoundTrip = EditorFixture;

std::string Text(const std::vector<std::uint8_t>& ABytes) { return FormatText(ParseStream(ABytes)); }

// The first line that differs, with the object it is in.
std::string FirstDifference(const std::string& AWritten, const std::string& AAgain) {
  std::size_t at = 0, object = 0;
  while (at < AWritten.size() && at < AAgain.size() && AWritten[at] == AAgain[at]) {
    if (AWritten.compare(at, 8, "  object") == 0) object = at;
    ++at;
  }
  const std::size_t line = AWritten.rfind('\n', at) + 1;
  auto lineAt = [](const std::string& S, std::size_t From) { return S.substr(From, S.find('\n', From) - From); };
  return lineAt(AWritten, object) + "\n  written: " + lineAt(AWritten, line) + "\n  again:   " + lineAt(AAgain, line);
}

TEST_F(DesignerRoundTrip, EveryClassAndPropertyOpensAndSavesUnchanged) {
  for (const round_trip::TCase& c : round_trip::ClassDocuments(false)) {
    SCOPED_TRACE(c.Label);
    const std::string file = FilePath("document.ui"), again = FilePath("again.ui");
    WriteFileReplacing(file, c.Bytes);
    manager->Load(file);
    manager->Save(again);
    const std::vector<std::uint8_t> saved = ReadWholeFile(again);
    if (saved != c.Bytes) ADD_FAILURE() << FirstDifference(Text(c.Bytes), Text(saved));
  }
}

// The three the designer changed by name: a track bar 16 high came back 18, a list box 25
// high came back 61 (the minimums of what a user drags), and visible forms came back
// hidden (the manager's display state on loading).
TEST_F(DesignerRoundTrip, TrackBarAndListBoxHeightsAndFormVisibility) {
  TWRoot root(nullptr);
  round_trip::AddForm(root, TATrackBar::StaticClassInfo(), [](TAControl& C) {
    C.SetHeight(16);
    static_cast<TATrackBar&>(C).GetButton()->SetHeight(18);  // the thumb is taller than the bar
  }, false);
  round_trip::AddForm(root, TAListBox::StaticClassInfo(), [](TAControl& C) { C.SetHeight(25); }, false);
  const std::vector<std::uint8_t> written = round_trip::Bytes(root);
  const std::string file = FilePath("document.ui"), again = FilePath("again.ui");
  WriteFileReplacing(file, written);
  manager->Load(file);
  manager->Save(again);
  std::unique_ptr<TComponent> saved = ReadComponent(ReadWholeFile(again));
  auto* savedRoot = dynamic_cast<TWRoot*>(saved.get());
  ASSERT_NE(savedRoot, nullptr);
  ASSERT_EQ(savedRoot->ControlCount(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* form = dynamic_cast<TWControl*>(savedRoot->GetControl(i));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GetVisible());
    EXPECT_EQ(form->GetControl(0)->GetHeight(), i == 0 ? 16 : 25);
  }
  EXPECT_TRUE(ReadWholeFile(again) == written);
}

}  // namespace
}  // namespace nuvek
