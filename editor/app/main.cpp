// The designer program: the configuration first, then the main window.
#include <QApplication>

#include "editor/configs.h"
#include "editor/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Nuvek-UI Editor"));
  nuvek::Configs();  // read before any window exists
  return nuvek::RunEditor();
}
