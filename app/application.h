#pragma once
// The application object. Handlers of the main window catch their own
// errors; this is the last boundary, so that no exception ever unwinds into
// Qt's event loop and the program keeps running.

#include <QApplication>

namespace tevix {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* aReceiver, QEvent* anEvent) override;
};

}  // namespace tevix
