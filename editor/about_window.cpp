#include "editor/about_window.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nuvek {

TAboutFrm::TAboutFrm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(tr("About"));
  setFixedSize(640, 480);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 16);
  layout->addStretch();
  auto* product = new QLabel(tr("Nuvek-UI Editor"), this);
  QFont big = product->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  product->setFont(big);
  product->setAlignment(Qt::AlignCenter);
  layout->addWidget(product);
  auto* purpose = new QLabel(
      tr("The visual designer of Nuvek UI game controls."), this);
  purpose->setAlignment(Qt::AlignCenter);
  layout->addWidget(purpose);
  layout->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  FbtnClose = new QPushButton(tr("Close"), this);
  FbtnClose->setFixedSize(80, 35);
  FbtnClose->setDefault(true);
  buttons->addWidget(FbtnClose);
  layout->addLayout(buttons);

  connect(FbtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutFrm::ShowMe(QWidget* AOwner) {
  TAboutFrm window(AOwner);
  window.exec();
}

}  // namespace nuvek
