#include "editor/options_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QTemporaryFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "editor/configs.h"
#include "editor/file_dialogs.h"
#include "editor/languages.h"

namespace nuvek {

TOptionsFrm::TOptionsFrm(QWidget* AOwner, TConfigs* AConfigs)
    : QDialog(AOwner), FConfigs(AConfigs ? AConfigs : &Configs()) {
  setWindowTitle(tr("Options"));
  setFixedSize(649, 197);

  auto* label1 = new QLabel(tr("WorkDir :"), this);
  label1->setGeometry(16, 16, 70, 24);
  FedtWorkDir = new QLineEdit(this);
  FedtWorkDir->setGeometry(90, 16, 500, 24);
  FbtnBrowse = new QPushButton(QStringLiteral("..."), this);
  FbtnBrowse->setGeometry(598, 16, 35, 24);

  const char* info[] = {QT_TR_NOOP("AssetRoot = WorkDir + data/ui/"),
                        QT_TR_NOOP("Font file(ttf) load from: WorkDir + font/"),
                        QT_TR_NOOP("UI file save to: WorkDir + config/ui/")};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(tr(info[i]), this);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 2));
    label->setStyleSheet(QStringLiteral("color: mediumvioletred;"));
    label->setGeometry(90, 46 + i * 20, 540, 20);
  }

  auto* line1 = new QFrame(this);
  line1->setFrameShape(QFrame::HLine);
  line1->setFrameShadow(QFrame::Sunken);
  line1->setGeometry(8, 112, 633, 4);

  auto* gridLabel = new QLabel(tr("Grid size :"), this);
  gridLabel->setGeometry(16, 124, 70, 28);
  FnbGridSize = new QSpinBox(this);
  FnbGridSize->setObjectName(QStringLiteral("nbGridSize"));
  FnbGridSize->setRange(0, 200);
  FnbGridSize->setSuffix(tr(" px"));
  FnbGridSize->setSpecialValueText(tr("none"));
  FnbGridSize->setGeometry(90, 124, 90, 28);
  FnbGridSize->setValue(FConfigs->GridSize());

  // The language of the editor's texts, read at start-up.
  auto* languageLabel = new QLabel(tr("Language :"), this);
  languageLabel->setGeometry(16, 160, 70, 28);
  FcbLanguage = new QComboBox(this);
  FcbLanguage->setObjectName(QStringLiteral("cbLanguage"));
  FcbLanguage->addItem(tr("As the system"), QString());
  for (const QString& code : LanguageCodes()) FcbLanguage->addItem(LanguageName(code), code);
  FcbLanguage->setCurrentIndex(std::max(0, FcbLanguage->findData(ChosenLanguage(*FConfigs))));
  FcbLanguage->setGeometry(90, 160, 150, 28);
  auto* languageNote = new QLabel(tr("(used from the next start)"), this);
  languageNote->setGeometry(248, 160, 200, 28);

  FbtnOK = new QPushButton(tr("OK"), this);
  FbtnOK->setGeometry(456, 160, 80, 28);
  FbtnOK->setDefault(true);
  FbtnCancel = new QPushButton(tr("Cancel"), this);
  FbtnCancel->setGeometry(552, 160, 80, 28);

  connect(FbtnBrowse, &QPushButton::clicked, this, &TOptionsFrm::btnBrowseClick);
  connect(FbtnOK, &QPushButton::clicked, this, &TOptionsFrm::btnOKClick);
  connect(FbtnCancel, &QPushButton::clicked, this, &TOptionsFrm::btnCancelClick);
}

bool TOptionsFrm::ShowMe(QWidget* AOwner, TConfigs* AConfigs) {
  TOptionsFrm dialog(AOwner, AConfigs);
  dialog.FedtWorkDir->setText(QString::fromStdString(dialog.FConfigs->WorkDir()));
  return dialog.exec() == QDialog::Accepted;
}

void TOptionsFrm::btnBrowseClick() {
  const std::string folder = FileDialogs().FolderName(this, FedtWorkDir->text().toStdString());
  if (!folder.empty()) FedtWorkDir->setText(QString::fromStdString(folder));
}

bool TOptionsFrm::AcceptFolder(const QString& AFolder) {
  // The folder is the root of the game's assets: it is made only when the designer says
  // so, and one the editor could not write into is refused with the reason.
  const QFileInfo info(AFolder);
  if (AFolder.trimmed().isEmpty()) {
    FileDialogs().Error(this, tr("Type the working folder first."));
    return false;
  }
  if (info.exists() && !info.isDir()) {
    FileDialogs().Error(this, tr("The working folder \"%1\" cannot be used: it is a file, not a folder.").arg(AFolder));
    return false;
  }
  if (!info.exists()) {
    if (!FileDialogs().Confirm(this, tr("The working folder \"%1\" does not exist. Create it?").arg(AFolder)))
      return false;
    std::error_code error;
    std::filesystem::create_directories(AFolder.toStdString(), error);
    if (error) {
      FileDialogs().Error(this, tr("The working folder \"%1\" cannot be created: %2.")
                                    .arg(AFolder, QString::fromLocal8Bit(error.message())));
      return false;
    }
  }
  QTemporaryFile probe(QDir(AFolder).filePath(QStringLiteral("write-test-XXXXXX")));
  if (!probe.open()) {
    FileDialogs().Error(this, tr("The working folder \"%1\" cannot be written: %2.").arg(AFolder, probe.errorString()));
    return false;
  }
  return true;
}

void TOptionsFrm::btnOKClick() {
  if (!AcceptFolder(FedtWorkDir->text())) return;
  // The value is held in memory before the write, so a failed write keeps the dialog
  // open with the new value, and the designer can retry or cancel.
  FConfigs->SetWorkDir(FedtWorkDir->text().toStdString());
  if (FnbGridSize->value() != FConfigs->GridSize()) FConfigs->SetGridSize(FnbGridSize->value());
  if (const QString code = FcbLanguage->currentData().toString(); code != ChosenLanguage(*FConfigs))
    SetChosenLanguage(*FConfigs, code);
  try {
    FConfigs->Apply();
  } catch (const std::exception& e) {
    FileDialogs().Error(this, QString::fromUtf8(e.what()));
    return;
  }
  accept();
}

void TOptionsFrm::btnCancelClick() { reject(); }

}  // namespace nuvek
