#pragma once
// The commands that get a user to results without watching every
// generation, and the session kept over a quit: C runs the cube to its
// cycle, Shift+N steps 100 generations, Esc stops a run where it is, L shows the
// population graph, Ctrl+Shift+T brings back the session left at the last
// quit. Added to the window like its other actions.
//
// Every action of the window belongs to a group of the context menu (File,
// Edit, Run, View, Rules, Tools); GroupWindowActions is the one table of
// them, and an action it does not name shows under Tools.

#include <QString>

class QAction;
class QWidget;

namespace tevix {

struct TWindowActions;
struct TViewActions;

struct TWorkbenchActions {
  QAction* RunToCycle = nullptr;
  QAction* HundredGenerations = nullptr;
  QAction* StopRun = nullptr;    // enabled while a run goes
  QAction* Graph = nullptr;      // checked while the graph shows
  QAction* RestoreSession = nullptr;
};

[[nodiscard]] TWorkbenchActions CreateWorkbenchActions(QWidget* aWindow);

enum class TActionGroup { File, Edit, Run, View, Rules, Tools };
inline constexpr int ActionGroupCount = 6;

[[nodiscard]] QString ActionGroupName(TActionGroup aGroup);
void SetActionGroup(QAction* anAction, TActionGroup aGroup);
// Tools for an action no group was given.
[[nodiscard]] TActionGroup ActionGroupOf(const QAction* anAction);

void GroupWindowActions(const TWindowActions& aWindow, const TViewActions& aView, const TWorkbenchActions& aBench);

}  // namespace tevix
