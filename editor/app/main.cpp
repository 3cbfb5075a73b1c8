// The designer program: the configuration first, then the main window.
#include <QApplication>

#include "editor/configs.h"
#include "editor/languages.h"
#include "editor/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Nuvek-UI Editor"));
  // The configuration is read before any window exists; it names the language.
  nuvek::InstallLanguage(nuvek::ChosenLanguage(nuvek::Configs()));
  return nuvek::RunEditor();
}
