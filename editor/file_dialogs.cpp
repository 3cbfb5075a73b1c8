#include "editor/file_dialogs.h"

#include <QCoreApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>


namespace nuvek {
namespace {

std::unique_ptr<TFileDialogs>& Installed() {
  static std::unique_ptr<TFileDialogs> dialogs = std::make_unique<TFileDialogs>();
  return dialogs;
}

QString Caption() { return QCoreApplication::translate("nuvek::TFileDialogs", "Nuvek-UI Editor"); }

std::string RunFileDialog(QWidget* AParent, QFileDialog::AcceptMode AMode, const std::string& ADir,
                          const std::string& AFilter, const std::string& ASuffix) {
  QFileDialog dialog(AParent, Caption(), QString::fromStdString(ADir), QtFilterFromPairs(AFilter));
  dialog.setAcceptMode(AMode);
  dialog.setFileMode(AMode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  if (!ASuffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(ASuffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

QString QtFilterFromPairs(const std::string& AFilter) {
  const QStringList parts = QString::fromStdString(AFilter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
  return filters.join(QStringLiteral(";;"));
}

std::string TFileDialogs::OpenFileName(QWidget* AParent, const std::string& AInitialDir,
                                       const std::string& AFilter) {
  return RunFileDialog(AParent, QFileDialog::AcceptOpen, AInitialDir, AFilter, "ui");
}

std::string TFileDialogs::SaveFileName(QWidget* AParent, const std::string& AInitialDir,
                                       const std::string& AFilter,
                                       const std::string& ADefaultSuffix) {
  return RunFileDialog(AParent, QFileDialog::AcceptSave, AInitialDir, AFilter, ADefaultSuffix);
}

std::string TFileDialogs::FolderName(QWidget* AParent, const std::string& AInitialDir) {
  return QFileDialog::getExistingDirectory(AParent, Caption(), QString::fromStdString(AInitialDir))
      .toStdString();
}

void TFileDialogs::Information(QWidget* AParent, const QString& AText) {
  // A plain note: no icon, one OK button.
  QMessageBox box(QMessageBox::NoIcon, Caption(), AText, QMessageBox::Ok, AParent);
  box.exec();
}

void TFileDialogs::Warning(QWidget* AParent, const QString& AText) {
  QMessageBox::warning(AParent, Caption(), AText, QMessageBox::Ok);
}

void TFileDialogs::Error(QWidget* AParent, const QString& AText) {
  QMessageBox::critical(AParent, Caption(), AText, QMessageBox::Ok);
}

TSaveChangesAnswer TFileDialogs::AskSaveChanges(QWidget* AParent, const QString& ADocumentName) {
  const auto answer = QMessageBox::question(
      AParent, Caption(), QCoreApplication::translate("nuvek::TFileDialogs", "Save changes to \"%1\"?").arg(ADocumentName),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return TSaveChangesAnswer::Save;
  if (answer == QMessageBox::Discard) return TSaveChangesAnswer::Discard;
  return TSaveChangesAnswer::Cancel;
}

TFileDialogs& FileDialogs() { return *Installed(); }

std::unique_ptr<TFileDialogs> SetFileDialogs(std::unique_ptr<TFileDialogs> ADialogs) {
  auto previous = std::move(Installed());
  Installed() = ADialogs ? std::move(ADialogs) : std::make_unique<TFileDialogs>();
  return previous;
}

bool TFileDialogs::Confirm(QWidget* AParent, const QString& AText) {
  return QMessageBox::question(AParent, Caption(), AText, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

bool TFileDialogs::ChooseColor(QWidget* AParent, QColor& AColor) {
  const QColor chosen = QColorDialog::getColor(AColor, AParent, QString(), QColorDialog::ShowAlphaChannel);
  if (!chosen.isValid()) return false;
  AColor = chosen;
  return true;
}

}  // namespace nuvek
