#include "application.h"

#include <QMessageBox>
#include <exception>

namespace tevix {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* aReceiver, QEvent* anEvent) {
  try {
    return QApplication::notify(aReceiver, anEvent);
  } catch (const std::exception& e) {
    QMessageBox::critical(activeWindow(), applicationDisplayName(), QString::fromStdString(e.what()));
  } catch (...) {
    QMessageBox::critical(activeWindow(), applicationDisplayName(), QStringLiteral("An unknown error occurred."));
  }
  return false;
}

}  // namespace tevix
