#include "app/window/application.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>

namespace tevix {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* aReceiver, QEvent* anEvent) {
  try {
    return QApplication::notify(aReceiver, anEvent);
  } catch (const std::exception& e) {
    QMessageBox::critical(activeWindow(), Title(), QString::fromStdString(e.what()));
  } catch (...) {
    QMessageBox::critical(activeWindow(), Title(), QStringLiteral("An unknown error occurred."));
  }
  return false;
}

QString TApplication::Title() {
  const QWidget* window = activeWindow();
  return window != nullptr ? window->windowTitle() : QStringLiteral("Tevix 3D");
}

}  // namespace tevix
