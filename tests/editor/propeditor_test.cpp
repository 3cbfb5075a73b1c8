#include "editor/propeditor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVector>
#include <memory>

#include "editor/chunkmap.h"
#include "editor/image_manager_window.h"
#include "tests/editor/dialog_doubles.h"

namespace nuvek {
namespace {

// A strip with an inspector row whose detail the editor keeps up to date.
class PropEditorTest : public ::testing::Test {
 protected:
  PropEditorTest() : editor(&container, "/work") {
    inspector.setColumnCount(2);
    item = new QTreeWidgetItem(&inspector, {"Prop", ""});
    editor.SetControlID(1000001);
    editor.SetInspectorItem(item);
    editor.SetOnDataChange([this](const TParam& p) { sent.push_back(p); });
    container.resize(313, 160);
    container.show();
  }

  QList<QCheckBox*> Boxes() const { return container.findChildren<QCheckBox*>(); }
  QString Detail() const { return item->text(1); }
  void Type(QLineEdit* AEdit, const QString& AText) {
    AEdit->selectAll();
    QTest::keyClicks(AEdit, AText);
    QTest::keyClick(AEdit, Qt::Key_Return);
  }

  QWidget container;
  QTreeWidget inspector;
  QTreeWidgetItem* item = nullptr;
  TPropEditor editor;
  std::vector<TParam> sent;
};

TEST_F(PropEditorTest, BuildingSendsNothingAndEachBuilderSendsItsValueText) {
  struct Case {
    const char* name;
    std::function<void()> change;  // builds, then commits one change
    QString value;
  };
  const Case cases[] = {
      {"AddEdit", [&] { Type(editor.AddEdit("Caption", "old"), "new"); }, "new"},
      {"AddNumberEdit integer",
       [&] {
         auto* spin = static_cast<QSpinBox*>(
             editor.AddNumberEdit("Left", "-5", TPropEditor::TNumValueType::Integer));
         EXPECT_EQ(spin->value(), -5);
         spin->setValue(42);
       },
       "42"},
      {"AddCheckBox", [&] { editor.AddCheckBox("Enabled", false)->click(); }, "True"},
      {"AddComboBox",
       [&] {
         QComboBox* combo = editor.AddComboBox("TextHorzAlign");
         {
           const QSignalBlocker quiet(combo);
           combo->addItems({"taCenter", "taLeading", "taTrailing"});
           combo->setCurrentIndex(0);
         }
         EXPECT_TRUE(sent.empty());
         combo->setCurrentIndex(2);
       },
       "taTrailing"},
      {"AddSwitch", [&] { editor.AddSwitch("Visible", true)->click(); }, "False"},
      {"AddEditButton_GetColor",
       [&] {
         auto group = editor.AddEditButton_GetColor("FontColor", "0");
         EXPECT_TRUE(group.Button->isEnabled());  // it opens the colour dialog
         EXPECT_EQ(group.Button->text(), "Color");
         Type(group.Edit, "4294967295");
       },
       "4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.Clear();
    editor.SetControlID(1000007);
    editor.SetInspectorItem(item);
    sent.clear();
    c.change();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ControlID, 1000007);
    EXPECT_EQ(sent[0].PropValue, c.value);
    EXPECT_EQ(Detail(), c.value);
  }
}

TEST_F(PropEditorTest, RowsCarryCaptionAndTextBoxesCommitOnlyChangedText) {
  QLineEdit* edit = editor.AddEdit("Caption", "Button1");
  const QList<QLabel*> labels = container.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), "Caption: ");
  EXPECT_EQ(edit->parentWidget()->height(), 40);

  QTest::keyClick(edit, Qt::Key_Return);  // Enter without an edit commits nothing
  EXPECT_TRUE(sent.empty());
  Type(edit, "Play");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].PropName, "Caption");
  EXPECT_EQ(sent[0].PropValue, "Play");
}

TEST_F(PropEditorTest, WithoutOnDataChangeNothingIsSentNorMirrored) {
  editor.SetOnDataChange(nullptr);
  item->setText(1, "False");
  editor.AddCheckBox("Enabled", false)->click();
  EXPECT_EQ(Detail(), "False");
}

TEST_F(PropEditorTest, SetValueTextTicksExactPieces) {
  const QStringList titles = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
  struct Case {
    QString value;
    QVector<bool> ticked;
  };
  const Case cases[] = {
      {"fsBold,fsUnderline", {true, false, true, false}},
      {"fsBold, fsItalic", {true, false, false, false}},  // the blank stays in the piece
      {"", {false, false, false, false}},
      {"fsbold", {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    editor.Clear();
    editor.AddCheckBoxs("FontStyle", titles, c.value);
    const QList<QCheckBox*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(boxes[i]->isChecked(), c.ticked[i]) << i;
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(PropEditorTest, SetChangeSendsTheToggledTitleAndEditsTheDetail) {
  const QStringList titles = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
  editor.AddCheckBoxs("FontStyle", titles, QString());
  Boxes()[1]->click();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].PropName, "FontStyle");
  EXPECT_EQ(sent[0].PropValue, "fsItalic");
  EXPECT_EQ(Detail(), "fsItalic");

  editor.Clear();
  editor.SetInspectorItem(item);
  item->setText(1, "fsBold,fsItalic,fsUnderline");
  editor.AddCheckBoxs("FontStyle", titles, Detail());
  Boxes()[1]->click();
  EXPECT_EQ(sent.back().PropValue, "fsItalic");
  EXPECT_EQ(Detail(), "fsBold,fsUnderline");
  Boxes()[0]->click();
  EXPECT_EQ(Detail(), "fsUnderline");
}

TEST(PropEditorSetText, ToggleRules) {
  struct Case {
    QString detail, title;
    bool ticked;
    QString expected;
  };
  const Case cases[] = {
      {"", "fsItalic", true, "fsItalic"},
      {"fsBold", "fsUnderline", true, "fsBold,fsUnderline"},
      {"fsBold,fsItalic,fsUnderline", "fsItalic", false, "fsBold,fsUnderline"},
      {"fsBold,fsItalic", "fsBold", false, "fsItalic"},
      {"fsBold", "fsBold", false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPropEditor::ToggleSetText(c.detail, c.title, c.ticked), c.expected)
        << c.detail.toStdString() << " / " << c.title.toStdString();
}

TEST_F(PropEditorTest, ClearEmptiesTheStripAndForgetsTheRow) {
  editor.AddEdit("Caption", "x");
  editor.AddCheckBoxs("FontStyle", {"fsBold", "fsItalic"}, "fsBold");
  editor.Clear();
  EXPECT_EQ(editor.ControlID(), -1);
  EXPECT_EQ(editor.InspectorItem(), nullptr);
  EXPECT_TRUE(container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
  editor.Clear();  // an empty strip clears harmlessly
  EXPECT_TRUE(sent.empty());
}

TEST_F(PropEditorTest, ForgetsAnInspectorRowTheInspectorRemoved) {
  QCheckBox* box = editor.AddCheckBox("Enabled", false);
  inspector.clear();  // the manager rebuilt the inspector
  EXPECT_EQ(editor.InspectorItem(), nullptr);
  box->click();
  ASSERT_EQ(sent.size(), 1u);  // still sent, with no row to mirror it in
}

TEST_F(PropEditorTest, ImageButtonSendsThePickedReference) {
  QTemporaryDir assets;
  ASSERT_TRUE(QDir(assets.path()).mkpath("ui"));
  QImage picture(64, 32, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(assets.path() + "/ui/button.png"));
  TAtlasChunkMap chunks;
  TImageManagerFrm picker(nullptr);
  picker.SetAtlasChunkMap(&chunks);
  picker.Initialize(assets.path().toStdString() + "/");
  editor.SetSelectImageForm(&picker);

  auto group = editor.AddEditButton_GetImage("Image", "");
  EXPECT_TRUE(group.Edit->isReadOnly());
  EXPECT_TRUE(sent.empty());
  test::WhenModal([&](QDialog*) {
    QTreeWidgetItem* folder = picker.tvImages()->topLevelItem(0)->child(0);
    picker.tvImages()->setCurrentItem(folder->child(0));
    picker.btnOK()->click();
  });
  group.Button->click();
  EXPECT_EQ(group.Edit->text(), "button.png(0,0,64,32)");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].PropName, "Image");
  EXPECT_EQ(sent[0].PropValue, "button.png(0,0,64,32)");

  test::WhenModal([&](QDialog*) { picker.btnCancel()->click(); });
  group.Button->click();
  EXPECT_EQ(sent.size(), 1u);  // a cancelled pick changes nothing
}

}  // namespace
}  // namespace nuvek
