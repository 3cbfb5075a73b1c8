#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace nuvek {

class TConfigs;

// The options dialog: the working folder, from which the asset, font and .ui folders
// follow (the dialog states the rules on its face).
class TOptionsFrm : public QDialog {
  Q_OBJECT

 public:
  // AConfigs is the configuration edited (the run's one when null); not owned.
  explicit TOptionsFrm(QWidget* AOwner, TConfigs* AConfigs = nullptr);

  // Runs a fresh modal dialog over the configuration; true when the designer confirmed
  // and the new working folder was written.
  static bool ShowMe(QWidget* AOwner, TConfigs* AConfigs = nullptr);

  QLineEdit* edtWorkDir() const { return FedtWorkDir; }
  QPushButton* btnBrowse() const { return FbtnBrowse; }
  QPushButton* btnOK() const { return FbtnOK; }
  QComboBox* cbLanguage() const { return FcbLanguage; }
  QPushButton* btnCancel() const { return FbtnCancel; }
  // The design surface's grid spacing in pixels, 0 for none.
  QSpinBox* nbGridSize() const { return FnbGridSize; }

 private:
  void btnBrowseClick();
  void btnOKClick();
  // A folder that exists and can be written, or one the designer agreed to create.
  bool AcceptFolder(const QString& AFolder);
  void btnCancelClick();

  TConfigs* FConfigs = nullptr;  // not owned
  QLineEdit* FedtWorkDir = nullptr;
  QPushButton* FbtnBrowse = nullptr;
  QComboBox* FcbLanguage = nullptr;
  QPushButton* FbtnOK = nullptr;
  QPushButton* FbtnCancel = nullptr;
  QSpinBox* FnbGridSize = nullptr;
};

}  // namespace nuvek
