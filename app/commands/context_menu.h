#pragma once
// The context menu of the views: every action of the window, read from it
// when the menu opens (so commands added later show up by themselves), in
// a submenu per group (workbench_actions.h) with its keys, and "Open
// Recent" under File with the files opened last.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace tevix {

// The menu for anActions; choosing a recent file calls anOpen with its name.
// The caller owns the menu.
[[nodiscard]] QMenu* BuildContextMenu(const QList<QAction*>& anActions, const QStringList& aRecentFiles,
                                      const std::function<void(const QString&)>& anOpen, QWidget* aParent);

// Opens aMenu for a click at aGlobal, beside the pointer rather than under
// it. A menu that appears under the pointer takes the pointer out of the
// window: a window manager whose focus follows the pointer (twm) then takes
// the focus from the program, and Qt closes a menu whose program loses the
// focus, so the menu would vanish at once, more or less often by timing.
void PopUpBeside(QMenu* aMenu, const QPoint& aGlobal);

}  // namespace tevix
