#include "app/commands/context_menu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <array>

#include "app/commands/workbench_actions.h"

namespace tevix {

QMenu* BuildContextMenu(const QList<QAction*>& anActions, const QStringList& aRecentFiles,
                        const std::function<void(const QString&)>& anOpen, QWidget* aParent) {
  auto* menu = new QMenu(aParent);
  menu->setObjectName(QStringLiteral("ContextMenu"));
  std::array<QMenu*, ActionGroupCount> groups{};
  for (int i = 0; i < ActionGroupCount; ++i) {
    groups[static_cast<std::size_t>(i)] = menu->addMenu(ActionGroupName(static_cast<TActionGroup>(i)));
    groups[static_cast<std::size_t>(i)]->setObjectName(ActionGroupName(static_cast<TActionGroup>(i)));
  }
  QMenu* recent = groups[0]->addMenu(QObject::tr("Open Recent"));
  recent->setObjectName(QStringLiteral("OpenRecent"));
  recent->setEnabled(!aRecentFiles.isEmpty());
  for (const QString& name : aRecentFiles) {
    QAction* item = recent->addAction(QDir::toNativeSeparators(name));
    item->setToolTip(name);
    QObject::connect(item, &QAction::triggered, menu, [anOpen, name] { anOpen(name); });
  }
  groups[0]->addSeparator();
  for (QAction* action : anActions) {
    // Keys shown beside every entry, whatever the platform's habit.
    action->setShortcutVisibleInContextMenu(true);
    groups[static_cast<std::size_t>(ActionGroupOf(action))]->addAction(action);
  }
  for (QMenu* group : groups)
    if (group->isEmpty()) group->menuAction()->setVisible(false);
  return menu;
}

void PopUpBeside(QMenu* aMenu, const QPoint& aGlobal) {
  // Qt puts a menu that does not fit below or right of the point above or
  // left of it, again clear of the pointer.
  aMenu->popup(aGlobal + QPoint(1, 1));
}

}  // namespace tevix
