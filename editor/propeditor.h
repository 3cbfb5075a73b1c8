#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <string>

#include "editor/types.h"

class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;
class QWidget;

namespace nuvek {

class TImageManagerFrm;
class TSelectColorFrm;

// The strip under the inspector in which one property of the selected control is
// edited. Each builder adds rows (40 high, dashed dark-cyan frame) to the container; every
// committed change becomes a TParam for OnDataChange, after which the inspector row's
// detail is brought up to date in place. Every widget is owned by the container, never by
// the editor; Clear empties it.
class TPropEditor {
 public:
  using TDataChangeEvent = std::function<void(const TParam&)>;
  enum class TNumValueType { Integer, Float };
  struct TEditButtonGroup {
    QLineEdit* Edit = nullptr;
    QPushButton* Button = nullptr;
  };

  TPropEditor(QWidget* AContainer, const std::string& AWorkDir);
  ~TPropEditor();
  TPropEditor(const TPropEditor&) = delete;
  TPropEditor& operator=(const TPropEditor&) = delete;

  // Frees every row with its widgets; ControlID becomes -1 and InspectorItem null.
  void Clear();

  // Builders. None sends a message; the first message comes from the first committed
  // change: Enter or focus loss for text and number boxes, at once for the others.
  QLineEdit* AddEdit(const QString& APropName, const QString& AText);
  QAbstractSpinBox* AddNumberEdit(const QString& APropName, const QString& AText,
                                  TNumValueType AValueType);
  QCheckBox* AddCheckBox(const QString& APropName, bool AValue);
  // Empty; the caller fills the items (with the box's signals blocked).
  QComboBox* AddComboBox(const QString& APropName);
  QCheckBox* AddSwitch(const QString& APropName, bool AValue);
  // Colours are typed (#RRGGBB, #AARRGGBB or decimal) or picked with "Color", which opens
  // Qt's colour dialog with alpha and sends "#AARRGGBB".
  TEditButtonGroup AddEditButton_GetColor(const QString& APropName, const QString& AText);
  // A read-only edit whose "..." button asks the image picker for a reference.
  TEditButtonGroup AddEditButton_GetImage(const QString& APropName, const QString& AText);
  // A multi-line box for list items and memo lines, one item a line; the change is sent
  // when the box loses the focus or "Apply" is pressed, and only when the text changed.
  // The row is LinesRowHeight high.
  QPlainTextEdit* AddLinesEdit(const QString& APropName, const QString& AText);
  static constexpr int LinesRowHeight = 120;
  // One check box per title; AValues is the comma-joined set (pieces are not trimmed and
  // compare case-sensitively). A change sends only the toggled title.
  void AddCheckBoxs(const QString& APropName, const QStringList& ATitles, const QString& AValues);
  void AddCheckBoxs(const QString& APropName, const QStringList& ATitles,
                    const QVector<bool>& AValues);

  const std::string& WorkDir() const { return FWorkDir; }
  void SetWorkDir(const std::string& Value);
  TImageManagerFrm* SelectImageForm() const { return FSelectImageForm; }
  void SetSelectImageForm(TImageManagerFrm* Value) { FSelectImageForm = Value; }
  TSelectColorFrm* SelectColorForm() const { return FSelectColorForm; }
  void SetSelectColorForm(TSelectColorFrm* Value) { FSelectColorForm = Value; }
  int ControlID() const { return FControlID; }
  void SetControlID(int Value) { FControlID = Value; }
  QTreeWidgetItem* InspectorItem() const { return FInspectorItem; }
  // The row's detail text (column 1) mirrors the edited value. The editor forgets the
  // item by itself when the inspector removes it.
  void SetInspectorItem(QTreeWidgetItem* Value);
  const TDataChangeEvent& OnDataChange() const { return FOnDataChange; }
  void SetOnDataChange(TDataChangeEvent Value) { FOnDataChange = std::move(Value); }

  QWidget* Container() const { return FContainer; }

  // The detail text after toggling ATitle in a comma-joined set.
  static QString ToggleSetText(const QString& ADetail, const QString& ATitle, bool ATicked);

 private:
  QWidget* AddRow(const QString& ACaption);
  // Sends the change and mirrors it in the row; ADetail is the row's new detail text.
  void Notify(const QString& APropName, const QString& AValue, const QString& ADetail);
  void NotifySet(const QString& APropName, const QString& ATitle, bool ATicked);
  // Text boxes commit on Enter and focus loss, only when their text changed.
  void CommitOnEditingFinished(QLineEdit* AEdit, const QString& APropName);
  void WatchInspector();

  QWidget* FContainer = nullptr;  // not owned
  std::string FWorkDir;
  TDataChangeEvent FOnDataChange;
  int FControlID = -1;
  QTreeWidgetItem* FInspectorItem = nullptr;  // not owned
  TImageManagerFrm* FSelectImageForm = nullptr;  // not owned
  TSelectColorFrm* FSelectColorForm = nullptr;   // not owned
  QVector<QMetaObject::Connection> FInspectorWatch;
  // Set while rows are destroyed, so a focus-loss commit of a dying edit sends nothing.
  bool FClearing = false;
};

}  // namespace nuvek
