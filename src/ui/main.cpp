#include <QApplication>

#include "ui/app_icon.h"
#include "ui/app_windows.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Ondrill");
  QApplication::setApplicationVersion(ONDRILL_VERSION);
  QApplication::setDesktopFileName("io.github.ondrill.Ondrill");
  // Also the dialogs' and the progress window's, where the desktop shows one.
  QApplication::setWindowIcon(ondrill::AppIcon());

  ondrill::TAppWindows windows;
  windows.Form1().show();
  return QApplication::exec();
}
