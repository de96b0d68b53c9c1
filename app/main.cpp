/*
 * Runs the main window, given the executable's path, inside Qt's event loop.
 */
#include <QCoreApplication>

#include "application.h"
#include "main_window.h"

int main(int argc, char* argv[]) {
  tevix::TApplication application(argc, argv);
  tevix::TForm3DMain window(QCoreApplication::applicationFilePath());
  window.show();
  return tevix::TApplication::exec();
}
