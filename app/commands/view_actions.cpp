#include "app/commands/view_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace tevix {

TViewActions CreateViewActions(QWidget* aWindow) {
  const auto make = [aWindow](const QString& aText, Qt::Key aKey) {
    auto* action = new QAction(aText, aWindow);
    action->setShortcut(QKeySequence(aKey));
    action->setShortcutContext(Qt::WindowShortcut);
    aWindow->addAction(action);
    return action;
  };
  TViewActions a;
  a.NextView = make(QObject::tr("Show the cube, the net or both"), Qt::Key_V);
  a.Picture = make(QObject::tr("Save a picture of the view"), Qt::Key_P);
  a.Animation = make(QObject::tr("Record the next generations as an animation"), Qt::Key_G);
  a.Palette = make(QObject::tr("Switch the colour-blind colours"), Qt::Key_K);
  return a;
}

}  // namespace tevix
