#include "app/window/keys_after_dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace tevix {

TKeysAfterDialogs::TKeysAfterDialogs(QWidget* aWindow, std::function<void()> aGiveKeys)
    : QObject(aWindow), FWindow(aWindow), FGiveKeys(std::move(aGiveKeys)) {
  qApp->installEventFilter(this);
}

TKeysAfterDialogs::~TKeysAfterDialogs() { qApp->removeEventFilter(this); }

bool TKeysAfterDialogs::eventFilter(QObject* aWatched, QEvent* anEvent) {
  if (anEvent->type() == QEvent::Hide && aWatched->isWidgetType()) {
    const auto* widget = static_cast<QWidget*>(aWatched);
    const QWidget* parent = widget->parentWidget();
    if (widget->isWindow() && widget->isModal() && parent != nullptr && parent->window() == FWindow)
      // Qt still counts the dialog as open while it hides.
      QTimer::singleShot(0, this, [this] { GiveKeysBack(); });
  }
  return QObject::eventFilter(aWatched, anEvent);
}

void TKeysAfterDialogs::GiveKeysBack() {
  if (!FWindow->isVisible() || QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr)
    return;
  FWindow->activateWindow();
  FGiveKeys();
}

}  // namespace tevix
