#include "tests/editor/editor_fixture.h"

namespace nuvek {
namespace {

using NewKinds = EditorFixture;

TEST_F(NewKinds, TrackBarsAndMemosAreAddedSavedAndReopened) {
  manager->AddForm(&tree);
  manager->AddControl(Node(1000001), ectTrackBar);
  manager->AddControl(Node(1000001), ectMemo);
  ASSERT_EQ(manager->LastControlID(), 1000003);
  EXPECT_EQ(manager->Control(1000002)->ControlType(), ectTrackBar);
  EXPECT_EQ(manager->Control(1000003)->ControlType(), ectMemo);
  Change(1000003, "Caption", "Two\nlines");
  manager->Save(FilePath("kinds.ui"));

  manager->Load(FilePath("kinds.ui"));
  ASSERT_EQ(manager->ControlCount(), 3);
  std::vector<TEditorControlType> kinds;
  for (int id = 1000002; id <= 1000003; ++id) kinds.push_back(manager->Control(id)->ControlType());
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ectTrackBar), 1);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ectMemo), 1);
}

}  // namespace
}  // namespace nuvek
