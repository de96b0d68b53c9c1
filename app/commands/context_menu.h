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
class QWidget;

namespace tevix {

// The menu for anActions; choosing a recent file calls anOpen with its name.
// The caller owns the menu.
[[nodiscard]] QMenu* BuildContextMenu(const QList<QAction*>& anActions, const QStringList& aRecentFiles,
                                      const std::function<void(const QString&)>& anOpen, QWidget* aParent);

}  // namespace tevix
