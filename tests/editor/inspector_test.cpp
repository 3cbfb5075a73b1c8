#include "tests/editor/main_window_fixture.h"

#include "editor/control_types.h"
#include "editor/propeditor.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/string_list.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

namespace nuvek {
namespace {

using Inspector = MainWindowTest;

// Types AText into the edit of the selected row and commits it with Enter.
void Commit(QWidget* APanel, const QString& AText) {
  auto* edit = APanel->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, AText);
  QTest::keyClick(edit, Qt::Key_Return);
}

TEST_F(Inspector, ARenameReachesTheTreeAtOnce) {
  Start();
  window->show();
  AddFormWithButton();
  window->lvInspector()->setCurrentItem(Row("Name"));
  Commit(window->rectPropEditor(), "btnStart");
  EXPECT_EQ(Tree()->currentItem()->text(0), "btnStart");
  EXPECT_EQ(Row("Name")->text(1), "btnStart");
}

TEST_F(Inspector, ARefusedValuePutsTheRowBackToTheControlsValue) {
  Start();
  window->show();
  AddFormWithButton();
  Trigger("actAddButton");  // Button2, selected
  dialogs->SaveAnswers = {File("refused.ui")};
  Trigger("actSave");
  ASSERT_FALSE(window->Modified());
  struct Case { const char* row; const char* refused; const char* kept; };
  const Case cases[] = {{"FontSize", "70000", "14"}, {"Name", "Button1", "Button2"},
                        {"FontColor", "#12345", "#FFFFFFFF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    window->lvInspector()->setCurrentItem(Row(c.row));
    dialogs->Log.clear();
    if (std::string(c.row) == "FontSize") {
      auto* spin = window->rectPropEditor()->findChild<QSpinBox*>();
      ASSERT_NE(spin, nullptr);
      spin->setValue(70000);
    } else {
      Commit(window->rectPropEditor(), c.refused);
    }
    EXPECT_TRUE(dialogs->Log.join("\n").contains("error")) << dialogs->Log.join("\n").toStdString();
    EXPECT_EQ(Row(c.row)->text(1), c.kept);
    EXPECT_FALSE(window->Modified());  // nothing changed
    QCoreApplication::processEvents();  // the editor is built again from the row
    if (auto* edit = window->rectPropEditor()->findChild<QLineEdit*>(); edit && std::string(c.row) != "FontSize") {
      EXPECT_EQ(edit->text(), c.kept);
    }
  }
  // The error names what the row takes, as a user knows it.
  window->lvInspector()->setCurrentItem(Row("FontSize"));
  dialogs->Log.clear();
  window->rectPropEditor()->findChild<QSpinBox*>()->setValue(70000);
  EXPECT_TRUE(dialogs->Log.join("\n").contains("FontSize takes a whole number from 0 to 65535"))
      << dialogs->Log.join("\n").toStdString();
}

TEST_F(Inspector, ColourRowsShowHexWithASwatchAndTakeEveryForm) {
  Start();
  window->show();
  AddFormWithButton();
  auto* button = dynamic_cast<TAButton*>(ControlOf("Button1")->NuvekControl());
  ASSERT_NE(Row("FontColor"), nullptr);
  EXPECT_EQ(Row("FontColor")->text(1), "#FFFFFFFF");
  EXPECT_FALSE(Row("FontColor")->icon(1).isNull());

  struct Case { const char* typed; TIntColor stored; const char* shown; };
  const Case cases[] = {{"#102030", 0xFF102030u, "#FF102030"},
                        {"#80102030", 0x80102030u, "#80102030"},
                        {"4278190335", 0xFF0000FFu, "#FF0000FF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    window->lvInspector()->setCurrentItem(Row("FontColor"));
    Commit(window->rectPropEditor(), c.typed);
    EXPECT_EQ(button->GetFont()->GetColor()->GetTop(), c.stored);
    EXPECT_EQ(Row("FontColor")->text(1), c.shown);
  }

  // The Color button opens the colour dialog, alpha included.
  window->lvInspector()->setCurrentItem(Row("FontColor"));
  auto* pick = window->rectPropEditor()->findChild<QPushButton*>();
  ASSERT_NE(pick, nullptr);
  ASSERT_TRUE(pick->isEnabled());
  dialogs->ColorAnswers = {QColor(0x11, 0x22, 0x33, 0x44)};
  pick->click();
  EXPECT_EQ(button->GetFont()->GetColor()->GetTop(), 0x44112233u);
  EXPECT_EQ(Row("FontColor")->text(1), "#44112233");
  pick->click();  // cancelled: nothing changes
  EXPECT_EQ(button->GetFont()->GetColor()->GetTop(), 0x44112233u);
}

TEST_F(Inspector, ListBoxItemsAreEditedOneALine) {
  Start();
  window->show();
  Trigger("actAddForm");
  Trigger("actAddListBox");
  auto* list = dynamic_cast<TAListBox*>(ControlOf("ListBox1")->NuvekControl());
  ASSERT_NE(Row("Items"), nullptr);
  window->lvInspector()->setCurrentItem(Row("Items"));
  EXPECT_EQ(window->rectPropEditor()->height(), TPropEditor::LinesRowHeight);
  auto* lines = window->rectPropEditor()->findChild<QPlainTextEdit*>();
  ASSERT_NE(lines, nullptr);
  lines->setPlainText("Easy\nNormal\nHard");
  window->rectPropEditor()->findChild<QPushButton*>()->click();
  ASSERT_EQ(list->GetLines()->Count(), 3);
  EXPECT_EQ(list->GetLines()->Items()[1], u"Normal");
  EXPECT_EQ(Row("Items")->text(1), "Easy / Normal / Hard");

  // Shown again from the row, one item a line.
  window->lvInspector()->setCurrentItem(Row("Name"));
  window->lvInspector()->setCurrentItem(Row("Items"));
  EXPECT_EQ(window->rectPropEditor()->findChild<QPlainTextEdit*>()->toPlainText(), "Easy\nNormal\nHard");
}

TEST_F(Inspector, TheRowListKeepsItsPlaceOnlyBetweenControlsOfOneKind) {
  Start();
  window->resize(1225, 360);
  window->show();
  QCoreApplication::processEvents();
  Trigger("actAddForm");
  Trigger("actAddButton");
  Tree()->setCurrentItem(Node("Form1"));
  Trigger("actAddButton");
  Trigger("actAddLabel");
  QScrollBar* bar = window->lvInspector()->verticalScrollBar();
  Tree()->setCurrentItem(Node("Button1"));
  QCoreApplication::processEvents();
  ASSERT_GT(bar->maximum(), 0) << "the rows must not all fit";
  bar->setValue(bar->maximum());
  const int place = bar->value();
  Tree()->setCurrentItem(Node("Button2"));
  EXPECT_EQ(bar->value(), place);
  Tree()->setCurrentItem(Node("Label1"));
  EXPECT_EQ(bar->value(), 0);
}

}  // namespace
}  // namespace nuvek
