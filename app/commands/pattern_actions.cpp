#include "app/commands/pattern_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "app/commands/actions.h"
#include "app/commands/workbench_actions.h"

namespace tevix {

TPatternActions CreatePatternActions(QWidget* aWindow) {
  const auto make = [aWindow](const QString& aText, Qt::Key aKey) {
    auto* action = new QAction(aText, aWindow);
    action->setShortcut(QKeySequence(aKey));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
    SetActionGroup(action, TActionGroup::Edit);
    aWindow->addAction(action);
    return action;
  };
  TPatternActions a;
  a.TurnClockwise = make(QObject::tr("Turn the pattern being pasted clockwise"), Qt::Key_Greater);
  a.TurnAnticlockwise = make(QObject::tr("Turn the pattern being pasted anticlockwise"), Qt::Key_Less);
  a.FlipLeftRight = make(QObject::tr("Flip the pattern being pasted left to right"), Qt::Key_X);
  a.FlipTopBottom = make(QObject::tr("Flip the pattern being pasted top to bottom"), Qt::Key_Y);
  ShareHelpLine(QObject::tr("Turn the pattern being pasted clockwise / anticlockwise, flip it left to "
                                      "right / top to bottom"),
                          {a.TurnClockwise, a.TurnAnticlockwise, a.FlipLeftRight, a.FlipTopBottom});
  a.Drop = make(QObject::tr("Drop the pattern being pasted, or remove the selection"), Qt::Key_Escape);
  return a;
}

void EnableTurns(const TPatternActions& anActions, bool aHolding) {
  for (QAction* action : {anActions.TurnClockwise, anActions.TurnAnticlockwise, anActions.FlipLeftRight,
                          anActions.FlipTopBottom})
    action->setEnabled(aHolding);
}

}  // namespace tevix
