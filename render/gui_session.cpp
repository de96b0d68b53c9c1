#include "render/gui_session.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <iostream>

namespace tevix {

void RunWithGui(const std::function<void()>& aPaint) {
  if (QGuiApplication::instance() != nullptr) {
    aPaint();
    return;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's notes about its environment (no XDG_RUNTIME_DIR, fonts) are no
  // concern of the runner's users; its errors still show.
  qInstallMessageHandler([](QtMsgType aType, const QMessageLogContext&, const QString& aMessage) {
    if (aType == QtCriticalMsg || aType == QtFatalMsg) std::cerr << aMessage.toLocal8Bit().constData() << '\n';
  });
  static int argc = 1;
  static char name[] = "tevix3d";
  static char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  aPaint();
}

}  // namespace tevix
