#pragma once

#include <QDialog>

#include "render/color.h"

class QPushButton;

namespace nuvek {

// The colour dialog for colour properties. It offers only its two buttons for now:
// confirming yields opaque white, anything else 0.
class TSelectColorFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectColorFrm(QWidget* AOwner);

  // Runs a fresh modal dialog owned by AOwner; the chosen colour, or 0 when cancelled
  // (which cannot be told apart from a chosen transparent black).
  static TIntColor ShowMe(QWidget* AOwner);

  TIntColor SelectedColor() const { return FSelectedColor; }
  QPushButton* btnOK() const { return FbtnOK; }
  QPushButton* btnCancel() const { return FbtnCancel; }

 private:
  void btnOKClick();
  void btnCancelClick();

  QPushButton* FbtnOK = nullptr;
  QPushButton* FbtnCancel = nullptr;
  TIntColor FSelectedColor = 0;
};

}  // namespace nuvek
