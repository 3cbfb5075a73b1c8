#include "editor/color_picker_window.h"

#include <QPushButton>

namespace nuvek {

TSelectColorFrm::TSelectColorFrm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(tr("Select Color"));
  setFixedSize(592, 459);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  FbtnOK = new QPushButton(tr("OK"), this);
  FbtnOK->setGeometry(384, 416, 80, 28);
  FbtnCancel = new QPushButton(tr("Cancel"), this);
  FbtnCancel->setGeometry(488, 416, 80, 28);
  connect(FbtnOK, &QPushButton::clicked, this, &TSelectColorFrm::btnOKClick);
  connect(FbtnCancel, &QPushButton::clicked, this, &TSelectColorFrm::btnCancelClick);
}

TIntColor TSelectColorFrm::ShowMe(QWidget* AOwner) {
  TSelectColorFrm dialog(AOwner);
  return dialog.exec() == QDialog::Accepted ? dialog.FSelectedColor : 0;
}

void TSelectColorFrm::btnOKClick() {
  FSelectedColor = 0xFFFFFFFFu;
  accept();
}

void TSelectColorFrm::btnCancelClick() { reject(); }

}  // namespace nuvek
