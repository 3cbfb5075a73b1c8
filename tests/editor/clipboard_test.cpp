#include "editor/clipboard.h"
#include "editor/edit_history.h"

#include "tests/editor/editor_fixture.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

#include <QMimeData>
#include <QUndoStack>

#include <memory>

namespace nuvek {
namespace {

class Clipboard : public EditorFixture {
 protected:
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    WriteComponent(out, *manager->GetRoot());
    return out;
  }
  std::unique_ptr<QMimeData> Copy(int AID) {
    return std::unique_ptr<QMimeData>(ControlsToMime({manager->Control(AID)->NuvekControl()}));
  }
};

TEST_F(Clipboard, PasteWhereItCameFromOffsetsRenamesAndUndoes) {
  TEditorControl* button = AddToNewForm(ectButton);
  Change(button->ID(), "Caption", "");  // an empty caption stays empty in the copy
  const std::unique_ptr<QMimeData> data = Copy(button->ID());
  EXPECT_TRUE(data->hasFormat(kControlsMimeType));
  EXPECT_TRUE(data->text().contains("object Button1: TAButton"));
  const std::vector<std::uint8_t> before = Bytes();

  manager->PasteControls(ControlsFromMime(data.get()), button->ID());
  TEditorControl* copy = manager->Selected();
  ASSERT_NE(copy, button);
  EXPECT_EQ(copy->Name(), "Button2");
  EXPECT_EQ(copy->Left(), button->Left() + 8);
  EXPECT_EQ(copy->Top(), button->Top() + 8);
  EXPECT_EQ(Row(copy, "Caption"), "");
  EXPECT_EQ(manager->UndoStack().undoText(), "Paste Button2");

  manager->PasteControls(ControlsFromMime(data.get()), button->ID());
  EXPECT_EQ(manager->Selected()->Left(), button->Left() + 16);
  manager->History().Undo();
  manager->History().Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(Clipboard, TextEditedOnTheClipboardPastesIntoAnotherForm) {
  TEditorControl* label = AddToNewForm(ectLabel);
  QString text = Copy(label->ID())->text();
  text.replace("Caption = 'Label1'", "Caption = 'Edited'");
  manager->AddForm(&tree);
  const int second = Last()->ID();
  manager->PasteControls(ControlsFromText(text), second);
  TEditorControl* pasted = manager->Selected();
  EXPECT_EQ(pasted->Parent()->ID(), second);
  EXPECT_EQ(pasted->Name(), "Label1");  // free in the other form
  EXPECT_EQ(Row(pasted, "Caption"), "Edited");
}

TEST_F(Clipboard, BrokenTextSaysWhyAndChangesNothing) {
  AddToNewForm(ectButton);
  const std::vector<std::uint8_t> before = Bytes();
  const int steps = manager->UndoStack().count();
  for (const char* text : {"object", "object B: TNoSuchClass\nend\n", "object B: TAButton\n  Nope = 1\nend\n",
                           "object F: TWRoot\nend\n", "hello"}) {
    try {
      ControlsFromText(text);
      ADD_FAILURE() << text;
    } catch (const EEditorError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("The clipboard holds no controls: ")) << e.what();
    }
  }
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(manager->UndoStack().count(), steps);
}

}  // namespace
}  // namespace nuvek
