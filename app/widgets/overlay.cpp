#include "app/widgets/overlay.h"

#include <QEvent>

namespace tevix {

TOverlay::TOverlay(QWidget* aParent) : QWidget(aParent) {
  aParent->installEventFilter(this);
  raise();
}

void TOverlay::MoveOver(QWidget* aParent) {
  const bool shown = isVisibleTo(parentWidget());
  parentWidget()->removeEventFilter(this);
  setParent(aParent);
  aParent->installEventFilter(this);
  Place();
  setVisible(shown);
  raise();
}

void TOverlay::Place() { setGeometry(Placement(parentWidget()->size())); }

bool TOverlay::eventFilter(QObject* aWatched, QEvent* anEvent) {
  if (aWatched == parent()) {
    if (anEvent->type() == QEvent::Resize) Place();
    // A child the parent gains later (its GL view) must stay below.
    if (anEvent->type() == QEvent::ChildAdded) raise();
  }
  return QWidget::eventFilter(aWatched, anEvent);
}

}  // namespace tevix
