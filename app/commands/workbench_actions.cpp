#include "app/commands/workbench_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QVariant>
#include <QWidget>
#include <utility>
#include <vector>

#include "app/commands/actions.h"
#include "app/commands/view_actions.h"

namespace tevix {

namespace {

const char* const GroupProperty = "tevixActionGroup";

}  // namespace

TWorkbenchActions CreateWorkbenchActions(QWidget* aWindow) {
  const auto make = [aWindow](const QString& aText, const QKeySequence& aKey) {
    auto* action = new QAction(aText, aWindow);
    action->setShortcut(aKey);
    action->setShortcutContext(Qt::WindowShortcut);
    aWindow->addAction(action);
    return action;
  };
  TWorkbenchActions a;
  a.RunToCycle = make(QObject::tr("Run to the cycle"), QKeySequence(Qt::Key_C));
  a.HundredGenerations = make(QObject::tr("100 generations"), QKeySequence(Qt::SHIFT | Qt::Key_N));
  a.StopRun = make(QObject::tr("Stop the run where it is (Ctrl+Z goes back)"), QKeySequence(Qt::Key_Escape));
  a.StopRun->setEnabled(false);
  a.Graph = make(QObject::tr("Population graph"), QKeySequence(Qt::Key_L));
  a.Graph->setCheckable(true);
  a.RestoreSession = make(QObject::tr("Bring back the last session"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
  return a;
}

QString ActionGroupName(TActionGroup aGroup) {
  switch (aGroup) {
    case TActionGroup::File:
      return QObject::tr("File");
    case TActionGroup::Edit:
      return QObject::tr("Edit");
    case TActionGroup::Run:
      return QObject::tr("Run");
    case TActionGroup::View:
      return QObject::tr("View");
    case TActionGroup::Rules:
      return QObject::tr("Rules");
    case TActionGroup::Tools:
      break;
  }
  return QObject::tr("Tools");
}

void SetActionGroup(QAction* anAction, TActionGroup aGroup) {
  anAction->setProperty(GroupProperty, static_cast<int>(aGroup));
}

TActionGroup ActionGroupOf(const QAction* anAction) {
  bool ok = false;
  const int group = anAction->property(GroupProperty).toInt(&ok);
  return ok && group >= 0 && group < ActionGroupCount ? static_cast<TActionGroup>(group) : TActionGroup::Tools;
}

void GroupWindowActions(const TWindowActions& w, const TViewActions& v, const TWorkbenchActions& b) {
  const std::vector<std::pair<TActionGroup, std::vector<QAction*>>> table = {
      {TActionGroup::File, {w.Load, w.Save, b.RestoreSession, v.Picture, v.Animation, w.Exit}},
      {TActionGroup::Edit, {w.Undo, w.Redo, w.PastePattern, w.CopyCells, w.Clear}},
      {TActionGroup::Run,
       {w.NextGeneration, b.HundredGenerations, b.RunToCycle, b.StopRun, w.RunPattern, w.FasterGenerations,
        w.SlowerGenerations, w.LargerStep, w.SmallerStep, w.RunStop, w.Faster, w.Slower}},
      {TActionGroup::View, {v.NextView, w.StartUpView, b.Graph, v.Palette, w.Help}},
      {TActionGroup::Rules, {w.Life, w.OfferedRule, w.Count8, w.AtlasGreen, w.AtlasRed}},
  };
  for (const auto& [group, actions] : table)
    for (QAction* action : actions)
      if (action != nullptr) SetActionGroup(action, group);
}

}  // namespace tevix
