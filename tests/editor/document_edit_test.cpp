#include "editor_fixture.h"

#include "ui/control.h"
#include "ui/errors.h"

#include <QFile>

#include <functional>
#include <vector>

namespace nuvek {
namespace {

class Door : public EditorFixture {
 protected:
  Door() {
    manager->AddEditHook([this](const TDocumentEdit& AEdit) { seen.push_back(AEdit); });
  }

  // Runs AWork and says how many edits reached the hook and whether the revision moved.
  std::pair<int, bool> Edits(const std::function<void()>& AWork) {
    const size_t before = seen.size();
    const TRevision revision = manager->Revision();
    AWork();
    return {static_cast<int>(seen.size() - before), manager->Revision() != revision};
  }

  std::vector<TDocumentEdit> seen;
};

TEST_F(Door, EveryOperationIsOneEditThatMovesTheRevision) {
  using TCase = std::pair<const char*, std::function<void()>>;
  const TCase cases[] = {
      {"add form", [&] { manager->AddForm(&tree); }},
      {"add control", [&] { manager->AddControl(Node(1000001), ectButton); }},
      {"property", [&] { Change(1000002, "Caption", "Play"); }},
      {"rename", [&] { Change(1000002, "Name", "PlayButton"); }},
      {"picture", [&] { Change(1000002, "Image", "editor.png(0,0,10,10)"); }},
      {"lock", [&] { manager->Lock(1000002); }},
      {"unlock", [&] { manager->Unlock(1000002); }},
      {"hide", [&] { manager->Hide(1000002); }},
      {"show", [&] { manager->Show(1000002); }},
      {"delete", [&] { manager->Delete(1000002); }},
  };
  for (const auto& [name, work] : cases) {
    SCOPED_TRACE(name);
    manager->MarkSaved();
    EXPECT_EQ(Edits(work), std::make_pair(1, true));
    EXPECT_TRUE(manager->Unsaved());
  }
  EXPECT_EQ(seen[2].OldValue, "Button1");  // the caption it replaced
  EXPECT_EQ(seen[1].NewControlID, 1000002);
  EXPECT_TRUE(seen[5].Flag);
  EXPECT_FALSE(seen[5].OldFlag);
}

TEST_F(Door, EditsThatChangeNothingLeaveTheRevision) {
  AddToNewForm(ectButton);
  manager->MarkSaved();
  using TCase = std::pair<const char*, std::function<void()>>;
  const TCase cases[] = {
      {"unknown control", [&] { Change(42, "Caption", "x"); }},
      {"unknown property", [&] { Change(1000002, "NoSuchRow", "x"); }},
      {"unaddable kind", [&] { manager->AddControl(Node(1000001), ectPaintBox); }},
      {"no parent node", [&] { manager->AddControl(nullptr, ectButton); }},
      {"delete unknown", [&] { manager->Delete(42); }},
      {"text that does not convert",
       [&] { EXPECT_THROW(Change(1000002, "FontColor", "abc"), EConvertError); }},
      {"out of range", [&] { EXPECT_THROW(Change(1000002, "FontSize", "70000"), EConvertError); }},
      {"the value it has", [&] { Change(1000002, "Caption", "Button1"); }},
      {"the value it has, written otherwise",
       [&] { Change(1000002, "Left", "+" + QString::number(manager->Control(1000002)->Bounds().Left)); }},
  };
  for (const auto& [name, work] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Edits(work), std::make_pair(0, false));
    EXPECT_FALSE(manager->Unsaved());
  }
}

TEST_F(Door, RestoringARevisionComesBackToSavedAndANewEditNeverDoes) {
  TEditorControl* button = AddToNewForm(ectButton);
  manager->MarkSaved();
  TDocumentEdit edit = TDocumentEdit::Property(button->ID(), "Caption", "Play");
  manager->Apply(edit);
  EXPECT_TRUE(manager->Unsaved());

  // What an undo does: the inverse edit, back to the revision before.
  TDocumentEdit undo = TDocumentEdit::Property(button->ID(), "Caption", edit.OldValue);
  undo.RestoreRevision = edit.RevisionBefore;
  manager->Apply(undo);
  EXPECT_EQ(Row(button, "Caption"), "Button1");
  EXPECT_FALSE(manager->Unsaved());

  // Redo returns to the edit's own revision; another edit after an undo is a new state.
  TDocumentEdit redo = edit;
  redo.RestoreRevision = edit.RevisionAfter;
  manager->Apply(redo);
  EXPECT_TRUE(manager->Unsaved());
  manager->Apply(undo);
  TDocumentEdit other = TDocumentEdit::Property(button->ID(), "Caption", "Quit");
  manager->Apply(other);
  EXPECT_NE(other.RevisionAfter, edit.RevisionAfter);
  EXPECT_TRUE(manager->Unsaved());
}

TEST_F(Door, AFrameDragIsOneGeometryEditFromWhereItStarted) {
  TEditorControl* button = AddToNewForm(ectButton);
  button->SetLeft(10);
  button->SetTop(10);
  manager->MarkSaved();
  TOneSelection* frame = button->Selection();
  const TBounds start = button->Bounds();

  const auto moved = Edits([&] {
    // Positions are the frame's own: each step is relative to where the last one left it.
    frame->MouseDown(Qt::LeftButton, {}, 20, 20);
    for (int step = 0; step < 5; ++step) frame->MouseMove(Qt::LeftButton, {}, 24, 22);
    frame->MouseUp(Qt::LeftButton, {}, 24, 22);
  });
  EXPECT_EQ(moved, std::make_pair(1, true));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().Kind, TEditKind::Geometry);
  EXPECT_EQ(*seen.back().From, start);
  EXPECT_EQ(seen.back().To, (TBounds{30, 20, start.Width, start.Height}));
  EXPECT_EQ(button->NuvekControl()->GetLeft(), 30);

  // A grip drag too; a press and release that moves nothing is no edit.
  const auto resized = Edits([&] {
    frame->MouseDown(Qt::LeftButton, {}, button->Width(), button->Height());
    frame->MouseMove(Qt::LeftButton, {}, button->Width() + 10, button->Height() + 5);
    frame->MouseUp(Qt::LeftButton, {}, button->Width() + 10, button->Height() + 5);
  });
  EXPECT_EQ(resized, std::make_pair(1, true));
  EXPECT_EQ(seen.back().To.Width, start.Width + 10);
  const auto clicked = Edits([&] {
    frame->MouseDown(Qt::LeftButton, {}, 20, 20);
    frame->MouseUp(Qt::LeftButton, {}, 20, 20);
  });
  EXPECT_EQ(clicked, std::make_pair(0, false));
}

TEST_F(Door, OpeningAndNewCountAsSavedAndAFailedOpenKeepsTheUnsavedMark) {
  AddToNewForm(ectButton);
  manager->Save(FilePath("a.ui"));
  manager->Load(FilePath("a.ui"));
  EXPECT_FALSE(manager->Unsaved());
  Change(1000002, "Caption", "Play");

  QFile bad(work.filePath("bad.ui"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("TPF0 certainly not a component stream");
  bad.close();
  EXPECT_THROW(manager->Load(FilePath("bad.ui")), EUIError);
  EXPECT_TRUE(manager->Unsaved());
  EXPECT_EQ(Row(manager->Control(1000002), "Caption"), "Play");

  manager->Reset();
  EXPECT_FALSE(manager->Unsaved());
}

}  // namespace
}  // namespace nuvek
