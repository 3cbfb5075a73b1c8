#pragma once

#include <QDialog>

class QPushButton;

namespace nuvek {

// The "About" window: the product's name and a "Close" button.
class TAboutFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutFrm(QWidget* AOwner);

  // Runs a fresh modal window owned by AOwner until it is closed.
  static void ShowMe(QWidget* AOwner);

  QPushButton* btnClose() const { return FbtnClose; }

 private:
  QPushButton* FbtnClose = nullptr;
};

}  // namespace nuvek
