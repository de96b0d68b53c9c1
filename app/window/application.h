#pragma once
// The application object. Handlers of the main window catch their own
// errors; this is the last boundary, so that no exception ever unwinds into
// Qt's event loop and the program keeps running.
//
// No application display name is set: the X11 platform appends it to every
// window title ("... — name"), and the captions of the window, its dialogs
// and its message boxes are to read exactly as the program gives them.

#include <QApplication>

namespace tevix {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* aReceiver, QEvent* anEvent) override;

 private:
  // The active window's caption, for a message box of its own.
  [[nodiscard]] static QString Title();
};

}  // namespace tevix
