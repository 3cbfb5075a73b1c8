#include "editor/edit_history.h"

#include "tests/editor/editor_fixture.h"
#include "editor/selection.h"
#include "ui/stream_text.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

#include <QUndoStack>

#include <functional>
#include <random>

namespace nuvek {
namespace {

class EditHistory : public EditorFixture {
 public:
  // The table of edit kinds reaches these through a reference to the fixture.
  using EditorFixture::Change;
  using EditorFixture::manager;
  using EditorFixture::Node;
  using EditorFixture::tree;

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    WriteComponent(out, *manager->GetRoot());
    return out;
  }
  // The document as text: a failure then shows the lines that differ.
  static std::string Text(const std::vector<std::uint8_t>& ABytes) { return FormatText(ParseStream(ABytes)); }
  QUndoStack& Stack() { return manager->UndoStack(); }
  TEditHistory& History() { return manager->History(); }
  // A form holding a button, a radio pair, a list box with a button inside and a label.
  void Build() {
    manager->AddForm(&tree);
    form = Last()->ID();
    for (TEditorControlType kind : {ectButton, ectRadioButton, ectRadioButton, ectListBox, ectLabel})
      manager->AddControl(Node(form), kind);
    list = manager->LastControlID() - 1;
    manager->AddControl(Node(list), ectButton);
    History().Clear();
  }
  int form = 0;
  int list = 0;
};

TEST_F(EditHistory, EveryEditKindUndoesAndRedoesToTheSameBytes) {
  struct Case {
    const char* Name;
    std::function<void(EditHistory&)> Edit;
  };
  const Case cases[] = {
      {"caption", [](EditHistory& t) { t.Change(1000002, "Caption", "OK"); }},
      {"font style", [](EditHistory& t) { t.Change(1000002, "FontStyle", "fsBold"); }},
      {"font colour", [](EditHistory& t) { t.Change(1000002, "FontColor", "4278190335"); }},
      {"picture", [](EditHistory& t) { t.Change(1000002, "Image", "editor.png(0,0,10,10)"); }},
      {"rename", [](EditHistory& t) { t.Change(1000002, "Name", "Okay"); }},
      {"radio check", [](EditHistory& t) {
         t.Change(1000003, "Checked", "True");
         t.History().Clear();
         t.Change(1000004, "Checked", "True");
       }},
      {"geometry", [](EditHistory& t) {
         TDocumentEdit e = TDocumentEdit::Geometry(1000002, {5, 6, 70, 30});
         t.manager->Apply(e);
       }},
      {"hide", [](EditHistory& t) { t.manager->Hide(1000002); }},
      {"lock", [](EditHistory& t) { t.manager->Lock(1000002); }},
      {"add", [](EditHistory& t) { t.manager->AddControl(t.Node(t.form), ectCheckBox); }},
      {"add form", [](EditHistory& t) { t.manager->AddForm(&t.tree); }},
      {"delete", [](EditHistory& t) { t.manager->Delete(1000005); }},  // the list box and its button
      {"delete form", [](EditHistory& t) { t.manager->Delete(t.form); }},
      {"order", [](EditHistory& t) {
         TDocumentEdit e = TDocumentEdit::Order(1000002, 3);
         t.manager->Apply(e);
       }},
      {"order of forms", [](EditHistory& t) {
         t.manager->AddForm(&t.tree);
         t.History().Clear();
         TDocumentEdit e = TDocumentEdit::Order(t.form, 1);
         t.manager->Apply(e);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    manager->Reset();
    Build();
    c.Edit(*this);
    const std::vector<std::uint8_t> before = [&] {
      History().Undo();
      return Bytes();
    }();
    History().Redo();
    const std::vector<std::uint8_t> after = Bytes();
    ASSERT_TRUE(Stack().canUndo());
    for (int round = 0; round < 2; ++round) {
      History().Undo();
      EXPECT_EQ(Bytes(), before);
      History().Redo();
      EXPECT_EQ(Bytes(), after);
    }
  }
}

TEST_F(EditHistory, TextsNameTheStepAndUndoToTheSavedStateIsClean) {
  Build();
  manager->MarkSaved();
  const TBounds at = manager->Control(1000002)->Bounds();
  TDocumentEdit move = TDocumentEdit::Geometry(1000002, {at.Left + 40, at.Top, at.Width, at.Height});
  manager->Apply(move);
  EXPECT_EQ(Stack().undoText(), "Move Button1");
  EXPECT_TRUE(manager->Unsaved());
  History().Undo();
  EXPECT_FALSE(manager->Unsaved());
  EXPECT_EQ(Stack().redoText(), "Move Button1");
  History().Redo();
  EXPECT_TRUE(manager->Unsaved());
  manager->Delete(1000002);
  EXPECT_EQ(Stack().undoText(), "Delete Button1");
  History().Undo();
  // The control is back under its own ID, so the step before it still finds it.
  ASSERT_NE(manager->Control(1000002), nullptr);
  EXPECT_EQ(manager->Control(1000002)->Left(), at.Left + 40);
  History().Undo();
  EXPECT_FALSE(manager->Unsaved());
  EXPECT_EQ(manager->Control(1000002)->Left(), at.Left);
}

TEST_F(EditHistory, NudgesMergeButNotAcrossASave) {
  Build();
  const int start = manager->Control(1000002)->Left();
  auto nudge = [&] {
    TEditGroup group(History(), "Move Button1", TEditHistory::kNudge);
    TEditorControl* b = manager->Control(1000002);
    TDocumentEdit e = TDocumentEdit::Geometry(1000002, {b->Left() + 1, b->Top(), b->Width(), b->Height()});
    manager->Apply(e);
  };
  nudge();
  nudge();
  nudge();
  EXPECT_EQ(Stack().count(), 1);
  manager->MarkSaved();
  nudge();
  EXPECT_EQ(Stack().count(), 2);
  History().Undo();
  EXPECT_FALSE(manager->Unsaved());
  EXPECT_EQ(manager->Control(1000002)->Left(), start + 3);
  History().Undo();
  EXPECT_EQ(manager->Control(1000002)->Left(), start);
}

TEST_F(EditHistory, ARandomSequenceOfEditsUndoesAndRedoesExactly) {
  Build();
  std::mt19937 random(20261225);
  auto pick = [&](int AMax) { return static_cast<int>(random() % static_cast<unsigned>(AMax)); };
  auto anyControl = [&]() -> TEditorControl* {
    std::vector<int> ids;
    for (int id = 1000001; id <= manager->LastControlID(); ++id)
      if (manager->Control(id)) ids.push_back(id);
    return ids.empty() ? nullptr : manager->Control(ids[static_cast<std::size_t>(pick(static_cast<int>(ids.size())))]);
  };
  const TEditorControlType kinds[] = {ectButton,   ectLabel,       ectEditBox,     ectImage,      ectListBox,
                                      ectCheckBox, ectRadioButton, ectProgressBar};
  std::vector<std::vector<std::uint8_t>> states{Bytes()};
  int applied = 0;
  while (applied < 200) {
    TEditorControl* c = anyControl();
    const int depth = Stack().index();
    try {
      switch (c ? pick(9) : -1) {
        case -1: manager->AddForm(&tree); break;
        case 8: {
          TDocumentEdit e = TDocumentEdit::Order(c->ID(), pick(4));
          manager->Apply(e);
          break;
        }
        case 0: manager->AddControl(c->BindNode(), kinds[pick(8)]); break;
        case 1:
          if (pick(4) == 0) manager->Delete(c->ID());
          break;
        case 2: {
          TDocumentEdit e = TDocumentEdit::Geometry(c->ID(), {pick(200), pick(200), 20 + pick(100), 20 + pick(60)});
          manager->Apply(e);
          break;
        }
        case 3: pick(2) ? manager->Lock(c->ID()) : manager->Unlock(c->ID()); break;
        case 4: pick(2) ? manager->Hide(c->ID()) : manager->Show(c->ID()); break;
        case 5: {
          const std::vector<TTreeSnapshot> copy{CaptureTree(*c->NuvekControl())};
          TDocumentEdit e = TDocumentEdit::Insert(c->Parent() ? c->Parent()->ID() : 0, copy);
          manager->Apply(e);
          break;
        }
        default: {
          const TProperty row = c->GetProperty(pick(c->PropertyCount()));
          QString value;
          switch (row.Type) {
            case ptInteger: value = QString::number(pick(300)); break;
            case ptBoolean: value = pick(2) ? "True" : "False"; break;
            case ptColor: value = QString::number(random()); break;
            case ptImage: value = pick(2) ? "editor.png(0,0,16,16)" : ""; break;
            case ptList:
            case ptEnumSet: value = row.Items.isEmpty() ? QString() : row.Items[pick(static_cast<int>(row.Items.size()))]; break;
            default: value = row.Name == "Name" ? QString("N%1").arg(applied) : pick(2) ? QString("t%1").arg(pick(9)) : QString();
          }
          Change(c->ID(), row.Name.toUtf8().constData(), value);
        }
      }
    } catch (const std::exception&) {
      // A value the library refuses is part of the sequence too: nothing may change.
    }
    if (Stack().index() != depth) {
      ++applied;
      states.push_back(Bytes());
    }
  }
  ASSERT_EQ(Stack().index(), 200);
  for (int i = 200; i > 0; --i) {
    History().Undo();
    ASSERT_EQ(Text(Bytes()), Text(states[static_cast<std::size_t>(i - 1)])) << "undo of " << Stack().text(i - 1).toStdString();
  }
  for (int i = 1; i <= 200; ++i) {
    History().Redo();
    ASSERT_EQ(Text(Bytes()), Text(states[static_cast<std::size_t>(i)])) << "redo of " << Stack().text(i - 1).toStdString();
  }
}

}  // namespace
}  // namespace nuvek

namespace nuvek {
namespace {

TEST_F(EditHistory, DraggingOneOfSeveralSelectedMovesAllAsOneStep) {
  Build();
  TEditorControl* a = manager->Control(1000002);
  TEditorControl* b = manager->Control(1000006);  // the list box, with its button
  manager->SetSelection({a->ID(), b->ID()}, a->ID());
  const std::vector<std::uint8_t> before = Bytes();
  const TBounds startA = a->Bounds(), startB = b->Bounds();

  TOneSelection* frame = a->Selection();
  frame->MouseDown(Qt::LeftButton, {}, 10, 10);
  frame->MouseMove(Qt::LeftButton, {}, 15, 13);
  frame->MouseMove(Qt::LeftButton, {}, 30, 22);
  frame->MouseUp(Qt::LeftButton, {}, 30, 22);
  ASSERT_NE(a->Left(), startA.Left);
  EXPECT_EQ(b->Left() - startB.Left, a->Left() - startA.Left);
  EXPECT_EQ(b->Top() - startB.Top, a->Top() - startA.Top);
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_EQ(Stack().undoText(), "Move 2 controls");
  History().Undo();
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(b->Bounds(), startB);
}

}  // namespace
}  // namespace nuvek
