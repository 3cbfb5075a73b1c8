#include "editor_fixture.h"
#include "random_documents.h"

#include "editor/memo_paint_box.h"
#include "ui/button.h"
#include "ui/errors.h"
#include "ui/file_io.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/paint_box.h"
#include "ui/stream_reader.h"
#include "ui/stream_text.h"
#include "ui/stream_writer.h"

#include <filesystem>
#include <functional>

namespace nuvek {
namespace {

namespace fs = std::filesystem;

using OpenSave = EditorFixture;

std::vector<std::uint8_t> Bytes(const std::string& AFile) { return ReadWholeFile(AFile); }
// The text form, so a difference shows as the property that changed; equal text forms of
// equal-length streams are equal bytes.
std::string Text(const std::vector<std::uint8_t>& ABytes) { return FormatText(ParseStream(ABytes)); }
#define EXPECT_SAME_DOCUMENT(A, B)                 \
  do {                                             \
    const auto a_ = (A), b_ = (B);                 \
    EXPECT_EQ(Text(a_), Text(b_));                 \
    EXPECT_TRUE(a_ == b_) << "bytes differ";       \
  } while (0)

int RuntimeCount(const TAControl* AControl) {
  int count = 1;
  if (auto* windowed = dynamic_cast<const TWControl*>(AControl))
    for (int i = 0; i < windowed->ControlCount(); ++i) count += RuntimeCount(windowed->GetControl(i));
  return count;
}

std::string SamplePath() { return NUVEK_SOURCE_DIR "/examples/workspace/config/ui/sample.ui"; }

// Every .ui file kept in the repository (build folders left out).
std::vector<fs::path> RepositoryFiles() {
  std::vector<fs::path> files;
  const fs::path root(NUVEK_SOURCE_DIR);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.starts_with("build") || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".ui") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(OpenSave, TheSampleOpensWithEveryControl) {
  manager->Load(SamplePath());
  TWRoot* root = manager->GetRoot();
  int runtime = 0;
  for (int i = 0; i < root->ControlCount(); ++i) runtime += RuntimeCount(root->GetControl(i));
  EXPECT_EQ(manager->ControlCount(), runtime);
  QTreeWidgetItem* form = tree.topLevelItem(0);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->text(0), "MainMenu");
  const auto boxes = tree.findItems("PaintBox1", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(boxes.size(), 1);
  auto* box = qobject_cast<TEditorPaintBox*>(manager->Control(ItemTag(boxes[0])));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Box()->Text(), "PaintBox1");
  EXPECT_EQ(box->Width(), 360);
}

// A memo, a paint box, a form inside a form and the plain base classes: the designer
// shows each, and saving gives back the file it read.
TEST_F(OpenSave, ControlsWithoutTheirOwnKindAreKeptBehindPlaceholders) {
  manager->AddForm(&tree);
  auto* form = dynamic_cast<TWControl*>(manager->Control(1000001)->NuvekControl());
  auto* memo = new TAMemo(form);
  memo->SetCaption(u"one\r\ntwo");
  memo->SetTextHorzAlign(taTrailing);  // not stored: the reopened memo has its default
  new TAPaintBox(form);
  auto* inner = new TAForm(form);
  inner->SetName(u"Inner");
  new TAButton(inner);
  auto* plain = new TWControl(form);
  plain->SetName(u"Plain");
  const std::string file = FilePath("mixed.ui");
  manager->Save(file);

  manager->Load(file);
  ASSERT_EQ(manager->ControlCount(), 6);
  EXPECT_EQ(manager->Control(1000002)->ControlType(), ectMemo);
  EXPECT_EQ(manager->Control(1000003)->ControlType(), ectPaintBox);
  EXPECT_EQ(manager->Control(1000004)->ControlType(), ectUnknown);
  EXPECT_EQ(manager->Control(1000005)->ControlType(), ectButton);
  EXPECT_EQ(manager->Control(1000005)->Parent(), manager->Control(1000004));
  EXPECT_EQ(manager->Control(1000006)->ControlType(), ectUnknown);
  auto* unknown = qobject_cast<TEditorUnknown*>(manager->Control(1000004));
  EXPECT_TRUE(unknown->Box()->Text().contains("Inner"));
  EXPECT_TRUE(unknown->Box()->Text().contains("TAForm"));

  auto* memoProxy = qobject_cast<TEditorMemo*>(manager->Control(1000002));
  EXPECT_EQ(Row(memoProxy, "Lines"), "one\ntwo");
  EXPECT_EQ(Row(memoProxy, "TextHorzAlign"), "taLeading");
  EXPECT_THROW(Change(1000002, "TextHorzAlign", "taCenter"), EConvertError);
  EXPECT_FALSE(manager->Unsaved());
  EXPECT_NO_THROW(Change(1000002, "TextHorzAlign", "taLeading"));

  const std::string again = FilePath("mixed_again.ui");
  manager->Save(again);
  EXPECT_SAME_DOCUMENT(Bytes(again), Bytes(file));

  Change(1000002, "Lines", "Easy\nNormal\nHard\n");
  EXPECT_EQ(memoProxy->AMemo()->GetCaption(), u"Easy\r\nNormal\r\nHard\r\n");
}

// The bytes the library itself writes after reading AFile: what a designer that adds
// nothing must write too.
std::vector<std::uint8_t> LibraryRoundTrip(const std::string& AFile) {
  std::unique_ptr<TComponent> tree = ReadComponent(Bytes(AFile));
  std::vector<std::uint8_t> stream;
  WriteComponent(stream, *tree);
  return stream;
}

TEST_F(OpenSave, EveryRepositoryFileSavesBackUnchanged) {
  const std::vector<fs::path> files = RepositoryFiles();
  ASSERT_GE(files.size(), 2u);
  int complete = 0;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    try {
      manager->Load(path.string());
    } catch (const EUIError&) {
      continue;  // a fuzzing seed the library refuses: nothing to save
    }
    manager->Save(FilePath("designer.ui"));
    // A hand-made seed may leave properties out, which every writer puts back: the
    // designer must write what the library writes after reading it. A file the library
    // wrote itself (the sample) comes back byte for byte.
    const std::vector<std::uint8_t> library = LibraryRoundTrip(path.string());
    EXPECT_SAME_DOCUMENT(Bytes(FilePath("designer.ui")), library);
    if (library == Bytes(path.string())) ++complete;
  }
  EXPECT_GE(complete, 2);  // the sample workspace's file and its fuzzing copy at least
  manager->Load(SamplePath());
  manager->Save(FilePath("sample.ui"));
  EXPECT_SAME_DOCUMENT(Bytes(FilePath("sample.ui")), Bytes(SamplePath()));
}

TEST_F(OpenSave, RandomisedDocumentsOfEveryKindSaveBackUnchanged) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<std::uint8_t> document = test::TRandomDocument(seed).Make();
    const std::string file = FilePath("random.ui");
    WriteFileReplacing(file, document);
    manager->Load(file);
    manager->Save(FilePath("designer.ui"));
    EXPECT_SAME_DOCUMENT(Bytes(FilePath("designer.ui")), document);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace nuvek
