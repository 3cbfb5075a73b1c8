#pragma once

#include <memory>
#include <string>

class QColor;
class QString;
class QWidget;

namespace nuvek {

// What the designer answers when asked about unsaved changes.
enum class TSaveChangesAnswer { Save, Discard, Cancel };

// Every modal question the editor's windows ask the designer goes through this seam, so
// tests can answer it without a dialog. File names are UTF-8; an empty result means the
// designer cancelled.
class TFileDialogs {
 public:
  virtual ~TFileDialogs() = default;

  // AFilter is in the "Caption|*.ext|Caption|*.ext" form the editor's dialogs are
  // described in; the first filter is preselected.
  virtual std::string OpenFileName(QWidget* AParent, const std::string& AInitialDir,
                                   const std::string& AFilter);
  // A typed name without extension gets ADefaultSuffix.
  virtual std::string SaveFileName(QWidget* AParent, const std::string& AInitialDir,
                                   const std::string& AFilter, const std::string& ADefaultSuffix);
  virtual std::string FolderName(QWidget* AParent, const std::string& AInitialDir);

  virtual void Information(QWidget* AParent, const QString& AText);
  virtual void Warning(QWidget* AParent, const QString& AText);
  virtual void Error(QWidget* AParent, const QString& AText);
  virtual TSaveChangesAnswer AskSaveChanges(QWidget* AParent, const QString& ADocumentName);
  // A yes-or-no question; true for yes.
  virtual bool Confirm(QWidget* AParent, const QString& AText);
  // Qt's colour dialog with an alpha channel, starting at AColor; false when cancelled
  // (AColor then stays as it was).
  virtual bool ChooseColor(QWidget* AParent, QColor& AColor);
};

// The seam in use; the plain Qt dialogs unless a test installed others.
TFileDialogs& FileDialogs();
// Installs ADialogs (null restores the Qt dialogs) and returns the previous one.
std::unique_ptr<TFileDialogs> SetFileDialogs(std::unique_ptr<TFileDialogs> ADialogs);

// "UI|*.ui|JSON|*.json" -> "UI (*.ui);;JSON (*.json)", the form Qt's dialogs take.
QString QtFilterFromPairs(const std::string& AFilter);

}  // namespace nuvek
