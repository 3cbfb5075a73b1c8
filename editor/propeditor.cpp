#include "editor/propeditor.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

#include "editor/file_dialogs.h"
#include "editor/image_manager_window.h"
#include "editor/manager.h"
#include "editor/value_text.h"

namespace nuvek {
namespace {

constexpr int kRowHeight = 40;
constexpr int kDetailColumn = 1;
const char* const kCommittedText = "nuvekCommittedText";

// A row of the strip: 40 high, transparent, with a dashed opaque dark-cyan outline.
class TPropRow : public QWidget {
 public:
  explicit TPropRow(QWidget* AParent) : QWidget(AParent) {
    setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }

  // Adds AWidget with its own margins (left, top, right, bottom).
  void Place(QWidget* AWidget, QMargins AMargins, int AStretch = 0) {
    auto* cell = new QHBoxLayout;
    cell->setContentsMargins(AMargins);
    cell->addWidget(AWidget);
    static_cast<QHBoxLayout*>(layout())->addLayout(cell, AStretch);
    // A layout shows widgets added to a visible row only later; show them now.
    AWidget->show();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgba(0xFF008B8Bu), 1.0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

TPropRow* RowOf(QWidget* AWidget) { return static_cast<TPropRow*>(AWidget); }

const QMargins kMargins10(10, 10, 10, 10);
const QMargins kButtonMargins(0, 10, 10, 10);

QString TrimCommas(QString AText) {
  while (AText.startsWith(',')) AText.remove(0, 1);
  while (AText.endsWith(',')) AText.chop(1);
  return AText;
}

}  // namespace

TPropEditor::TPropEditor(QWidget* AContainer, const std::string& AWorkDir)
    : FContainer(AContainer) {
  SetWorkDir(AWorkDir);
  if (!FContainer->layout()) {
    auto* layout = new QVBoxLayout(FContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
  }
}

TPropEditor::~TPropEditor() {
  for (const auto& c : FInspectorWatch) QObject::disconnect(c);
}

void TPropEditor::SetWorkDir(const std::string& Value) {
  FWorkDir = Value;
  if (!FWorkDir.empty() && FWorkDir.back() != '/') FWorkDir += '/';
}

void TPropEditor::SetInspectorItem(QTreeWidgetItem* Value) {
  FInspectorItem = Value;
  WatchInspector();
}

void TPropEditor::WatchInspector() {
  for (const auto& c : FInspectorWatch) QObject::disconnect(c);
  FInspectorWatch.clear();
  if (!FInspectorItem || !FInspectorItem->treeWidget()) return;
  QTreeWidget* tree = FInspectorItem->treeWidget();
  QAbstractItemModel* model = tree->model();
  auto forget = [this] {
    FInspectorItem = nullptr;
    WatchInspector();
  };
  FInspectorWatch << QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, forget);
  FInspectorWatch << QObject::connect(
      model, &QAbstractItemModel::rowsAboutToBeRemoved,
      [this, tree, forget](const QModelIndex& parent, int first, int last) {
        if (!FInspectorItem) return;
        // The item goes when it, or a row above it in the tree, is removed.
        for (QTreeWidgetItem* item = FInspectorItem; item; item = item->parent()) {
          QTreeWidgetItem* owner = item->parent();
          const int row = owner ? owner->indexOfChild(item) : tree->indexOfTopLevelItem(item);
          const bool sameParent = owner ? parent.isValid() && parent.internalPointer() == owner
                                        : !parent.isValid();
          if (sameParent && row >= first && row <= last) {
            forget();
            return;
          }
        }
      });
  FInspectorWatch << QObject::connect(tree, &QObject::destroyed, forget);
}

void TPropEditor::Clear() {
  FControlID = -1;
  SetInspectorItem(nullptr);
  FClearing = true;
  while (QWidget* row = FContainer->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    delete row;
  FClearing = false;
  FContainer->update();
}

QWidget* TPropEditor::AddRow(const QString& ACaption) {
  auto* row = new TPropRow(FContainer);
  FContainer->layout()->addWidget(row);
  if (!ACaption.isEmpty()) {
    auto* label = new QLabel(ACaption + QStringLiteral(": "), row);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->Place(label, QMargins(10, 10, 0, 10));
  }
  row->show();
  return row;
}

void TPropEditor::Notify(const QString& APropName, const QString& AValue,
                         const QString& ADetail) {
  if (FClearing) return;
  const TParam param{FControlID, APropName, AValue};
  if (!FOnDataChange) return;
  // The detail first: the receiver may put the row back to the control's real value.
  if (FInspectorItem) {
    FInspectorItem->setText(kDetailColumn, ADetail);
    FInspectorItem->setData(kDetailColumn, ValueRole, ADetail);
  }
  FOnDataChange(param);
}

void TPropEditor::NotifySet(const QString& APropName, const QString& ATitle, bool ATicked) {
  const QString detail =
      FInspectorItem ? ToggleSetText(FInspectorItem->text(kDetailColumn), ATitle, ATicked)
                     : QString();
  Notify(APropName, ATitle, detail);
}

QString TPropEditor::ToggleSetText(const QString& ADetail, const QString& ATitle, bool ATicked) {
  if (ATicked) return TrimCommas(ADetail + ',' + ATitle);
  QString text = ADetail;
  text.remove(ATitle);
  while (text.contains(QStringLiteral(",,"))) text.replace(QStringLiteral(",,"), QStringLiteral(","));
  return TrimCommas(text);
}

void TPropEditor::CommitOnEditingFinished(QLineEdit* AEdit, const QString& APropName) {
  AEdit->setProperty(kCommittedText, AEdit->text());
  QObject::connect(AEdit, &QLineEdit::editingFinished, AEdit, [this, AEdit, APropName] {
    if (AEdit->text() == AEdit->property(kCommittedText).toString()) return;
    AEdit->setProperty(kCommittedText, AEdit->text());
    Notify(APropName, AEdit->text(), AEdit->text());
  });
}

QLineEdit* TPropEditor::AddEdit(const QString& APropName, const QString& AText) {
  QWidget* row = AddRow(APropName);
  auto* edit = new QLineEdit(AText, row);
  RowOf(row)->Place(edit, kMargins10, 1);
  CommitOnEditingFinished(edit, APropName);
  return edit;
}

QAbstractSpinBox* TPropEditor::AddNumberEdit(const QString& APropName, const QString& AText,
                                             TNumValueType AValueType) {
  QWidget* row = AddRow(APropName);
  QAbstractSpinBox* box = nullptr;
  const double high = 2147483648.0;
  if (AValueType == TNumValueType::Integer) {
    auto* spin = new QSpinBox(row);
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    spin->setValue(AText.toInt());
    spin->setKeyboardTracking(false);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, spin, APropName] {
      Notify(APropName, spin->cleanText(), spin->cleanText());
    });
    box = spin;
  } else {
    auto* spin = new QDoubleSpinBox(row);
    spin->setDecimals(4);
    spin->setRange(-high, high);
    spin->setValue(QLocale().toDouble(AText));
    spin->setKeyboardTracking(false);
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [this, spin, APropName] {
      Notify(APropName, spin->cleanText(), spin->cleanText());
    });
    box = spin;
  }
  RowOf(row)->Place(box, kMargins10, 1);
  return box;
}

QCheckBox* TPropEditor::AddCheckBox(const QString& APropName, bool AValue) {
  QWidget* row = AddRow(QString());
  auto* box = new QCheckBox(APropName, row);
  box->setChecked(AValue);
  RowOf(row)->Place(box, kMargins10, 1);
  QObject::connect(box, &QCheckBox::toggled, box, [this, APropName](bool checked) {
    Notify(APropName, BoolToText(checked), BoolToText(checked));
  });
  return box;
}

QComboBox* TPropEditor::AddComboBox(const QString& APropName) {
  QWidget* row = AddRow(APropName);
  auto* combo = new QComboBox(row);
  RowOf(row)->Place(combo, kMargins10, 1);
  QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this, combo, APropName] {
    const QString text = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    Notify(APropName, text, text);
  });
  return combo;
}

QCheckBox* TPropEditor::AddSwitch(const QString& APropName, bool AValue) {
  QWidget* row = AddRow(APropName);
  auto* box = new QCheckBox(row);
  box->setChecked(AValue);
  RowOf(row)->Place(box, QMargins(10, 10, 180, 10), 1);
  QObject::connect(box, &QCheckBox::clicked, box, [this, box, APropName] {
    Notify(APropName, BoolToText(box->isChecked()), BoolToText(box->isChecked()));
  });
  return box;
}

TPropEditor::TEditButtonGroup TPropEditor::AddEditButton_GetColor(const QString& APropName,
                                                                  const QString& AText) {
  QWidget* row = AddRow(APropName);
  TEditButtonGroup group;
  group.Edit = new QLineEdit(AText, row);
  RowOf(row)->Place(group.Edit, kMargins10, 1);
  group.Button = new QPushButton(QCoreApplication::translate("nuvek::TPropEditor", "Color"), row);
  group.Button->setFixedWidth(50);
  RowOf(row)->Place(group.Button, kButtonMargins);
  CommitOnEditingFinished(group.Edit, APropName);
  QLineEdit* edit = group.Edit;
  QObject::connect(group.Button, &QPushButton::clicked, edit, [this, edit, APropName] {
    QColor color = Qt::white;
    try {
      color = ToQColor(ReadColor(APropName, edit->text()));
    } catch (const std::exception&) {
      // A value that is no colour yet: the dialog starts at white.
    }
    if (!FileDialogs().ChooseColor(edit, color)) return;
    const QString text = ColorText(FromQColor(color));
    edit->setText(text);
    edit->setProperty(kCommittedText, text);
    Notify(APropName, text, text);
  });
  return group;
}

TPropEditor::TEditButtonGroup TPropEditor::AddEditButton_GetImage(const QString& APropName,
                                                                  const QString& AText) {
  QWidget* row = AddRow(APropName);
  TEditButtonGroup group;
  QLineEdit* edit = group.Edit = new QLineEdit(AText, row);
  edit->setReadOnly(true);
  RowOf(row)->Place(edit, kMargins10, 1);
  group.Button = new QPushButton(QStringLiteral("..."), row);
  group.Button->setFixedWidth(30);
  RowOf(row)->Place(group.Button, kButtonMargins);
  CommitOnEditingFinished(edit, APropName);
  QObject::connect(group.Button, &QPushButton::clicked, edit, [this, edit, APropName] {
    if (!FSelectImageForm) return;
    QString name;
    TAtlasChunkRect rect;
    if (!FSelectImageForm->SelectImage(name, rect)) return;
    const QString reference = ImageReference(name, rect);
    // A picked reference is committed at once, even when it equals the old one.
    edit->setText(reference);
    edit->setProperty(kCommittedText, reference);
    Notify(APropName, reference, reference);
  });
  return group;
}

QPlainTextEdit* TPropEditor::AddLinesEdit(const QString& APropName, const QString& AText) {
  QWidget* row = AddRow(APropName);
  row->setFixedHeight(LinesRowHeight);
  auto* edit = new QPlainTextEdit(AText, row);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  RowOf(row)->Place(edit, QMargins(10, 6, 6, 6), 1);
  auto* apply = new QPushButton(QCoreApplication::translate("nuvek::TPropEditor", "Apply"), row);
  RowOf(row)->Place(apply, QMargins(0, 6, 10, 6));
  edit->setProperty(kCommittedText, AText);
  auto commit = [this, edit, APropName] {
    const QString text = edit->toPlainText();
    if (text == edit->property(kCommittedText).toString()) return;
    edit->setProperty(kCommittedText, text);
    Notify(APropName, text, text);
  };
  QObject::connect(apply, &QPushButton::clicked, edit, commit);
  // Leaving the box commits as an edit box does on focus loss.
  struct TFocusOut : QObject {
    std::function<void()> Commit;
    bool eventFilter(QObject*, QEvent* AEvent) override {
      if (AEvent->type() == QEvent::FocusOut) Commit();
      return false;
    }
  };
  auto* watch = new TFocusOut;
  watch->setParent(edit);
  watch->Commit = commit;
  edit->installEventFilter(watch);
  return edit;
}

void TPropEditor::AddCheckBoxs(const QString& APropName, const QStringList& ATitles,
                               const QString& AValues) {
  const QStringList pieces = AValues.split(',');
  QVector<bool> values;
  for (const QString& title : ATitles) values << pieces.contains(title);
  AddCheckBoxs(APropName, ATitles, values);
}

void TPropEditor::AddCheckBoxs(const QString& APropName, const QStringList& ATitles,
                               const QVector<bool>& AValues) {
  for (qsizetype i = 0; i < ATitles.size(); ++i) {
    QWidget* row = AddRow(QString());
    auto* box = new QCheckBox(ATitles[i], row);
    box->setChecked(i < AValues.size() && AValues[i]);
    RowOf(row)->Place(box, kMargins10, 1);
    const QString title = ATitles[i];
    QObject::connect(box, &QCheckBox::toggled, box, [this, APropName, title](bool checked) {
      NotifySet(APropName, title, checked);
    });
  }
}

}  // namespace nuvek
