// The window's workbench: runs ahead in the worker (to the cycle, 100
// generations), the population graph, the context menu with the recent
// settings files, and the session kept over a quit. The pieces hold the
// logic (cube_run.h, population_graph.h, context_menu.h, recent_files.h,
// session_file.h); this file connects them to the window's commands.

#include <QAction>
#include <QMenu>
#include <QPainter>

#include "app/commands/context_menu.h"
#include "app/workbench/cube_run.h"
#include "app/widgets/cube_status.h"
#include "engine/cycles/cycle_watch.h"
#include "app/window/main_window.h"
#include "formats/settings/mem_ini_file.h"
#include "app/views/net_view.h"
#include "app/workbench/population_graph.h"
#include "formats/settings/session_file.h"
#include "app/window/settings_location.h"
#include "app/workbench/undo_history.h"
#include "app/workbench/view_capture.h"
#include "app/views/viewport3d.h"

namespace tevix {

void TForm3DMain::BindWorkbench() {
  FBenchActions = CreateWorkbenchActions(this);
  GroupWindowActions(FActions, FViewActions, FBenchActions);
  const auto on = [this](QAction* anAction, auto aHandler) {
    connect(anAction, &QAction::triggered, this, GuardedSlot(aHandler));
  };
  FRun = new TCubeRun(this);
  on(FBenchActions.RunToCycle, [this] { StartRun(true); });
  on(FBenchActions.HundredGenerations, [this] { StartRun(false); });
  on(FBenchActions.StopRun, [this] { FRun->Stop(); });
  connect(FRun, &TCubeRun::Progress, this, GuardedSlot([this](std::uint64_t aSteps) {
            FCubeStatus->TellAbout(
                TCubeStatus::TTopic::Run,
                FRun->ToCycle() ? tr("Running to the cycle: %L1 generations stepped (Esc stops here)").arg(aSteps)
                                : tr("Running on: %L1 generations (Esc stops here)").arg(aSteps));
          }));
  // The progress is old news once the run has ended, however it ended.
  connect(FRun, &TCubeRun::Finished, this, GuardedSlot([this](const TCubeRunResult& aResult) {
            FCubeStatus->Withdraw(TCubeStatus::TTopic::Run);
            RunFinished(aResult);
          }));
  connect(FRun, &TCubeRun::Cancelled, this, GuardedSlot([this] {
            FBenchActions.StopRun->setEnabled(false);
            FCubeStatus->Tell(tr("Run cancelled; the cube is as it was"));
          }));
  connect(FRun, &TCubeRun::Failed, this, [this](const QString& aMessage) {
    FBenchActions.StopRun->setEnabled(false);
    FCubeStatus->Withdraw(TCubeStatus::TTopic::Run);
    ReportError(aMessage);
  });

  FGraph = new TPopulationGraph(FViews);
  FGraph->SetPalette(FPalette);
  on(FBenchActions.Graph, [this](bool aOn) {
    FGraph->setVisible(aOn);
    if (aOn) FGraph->raise();
  });
  // Every change is a point as soon as the model tells it: a large cube can
  // take several generations before the event loop comes round, and each
  // generation tells its cells and its count together.
  connect(&FModel, &TCubeModel::CubeChanged, this, [this] { RecordPopulation(); });
  connect(&FModel, &TCubeModel::GenerationsChanged, this, [this] { RecordPopulation(); });
  FCapture->SetPictureDecoration([this](QImage& aPicture) {
    if (!FGraph->isVisible()) return;
    QPainter painter(&aPicture);
    FGraph->Paint(painter, TPopulationGraph::GraphRect(aPicture.size()));
  });

  connect(&FModel, &TCubeModel::LatestFileChanged, this, [this](const QString& aName) { FRecent.Add(aName); });
  connect(Viewport3D, &TViewport3D::MenuAsked, this, GuardedSlot([this](const QPoint& p) { ShowContextMenu(p); }));
  connect(FNetView, &TNetView::MenuAsked, this, GuardedSlot([this](const QPoint& p) { ShowContextMenu(p); }));
  on(FBenchActions.RestoreSession, [this] { RestoreSession(); });
}

// ---- runs ahead -------------------------------------------------------------------

void TForm3DMain::StartRun(bool aToCycle) {
  if (FRun->Running()) return;
  SetRunning(false);
  SetEvolving(false);
  FRunFrom = FModel.Snapshot();
  const TGridSetup setup{FModel.Rules(), FModel.Grid()};
  if (aToCycle)
    FRun->StartToCycle(setup, {FModel.Generations(), FCubeStatus->Trail()});
  else
    FRun->StartGenerations(setup, HundredGenerations);
  FBenchActions.StopRun->setEnabled(true);
}

void TForm3DMain::RunFinished(const TCubeRunResult& aResult) {
  FBenchActions.StopRun->setEnabled(false);
  if (!FRunFrom || FModel.Snapshot() != *FRunFrom) {
    FCubeStatus->Tell(tr("The cube changed while the run went on; nothing was taken from it"));
    return;
  }
  const bool toCycle = FRun->ToCycle();
  if (aResult.Stopped && aResult.Generations == 0) {
    FCubeStatus->Tell(tr("Stopped before the first generation; the cube is as it was"));
    return;
  }
  if (toCycle && !aResult.Cycle && !aResult.Stopped) {
    FCubeStatus->Tell(tr("No cycle within %L1 generations; the cube is as it was").arg(TCubeRun::CycleLimit));
    return;
  }
  const std::uint64_t from = FRunFrom->Generations;
  TCubeSnapshot to = *FRunFrom;
  to.Grid = aResult.Grid;
  to.Generations = from + aResult.Generations;
  for (const TPopulation& point : aResult.Populations)
    FGraph->History().Record({from + point.Generation, point.Green, point.Red});
  Undoable(toCycle ? tr("Run to the cycle") : tr("100 generations"), [&] { RestoreSnapshot(to); });
  // What the run came to holds until it is undone.
  if (aResult.Stopped) {
    FCubeStatus->TellAbout(TCubeStatus::TTopic::Run,
                           tr("Stopped at generation %L1; Ctrl+Z goes back to %L2").arg(to.Generations).arg(from));
    return;
  }
  if (!aResult.Cycle) return;
  const TCycle& cycle = *aResult.Cycle;
  // An exact repeat: the full period is the period.
  TCycleVerdict verdict{from + cycle.Start, cycle.Period, 0, cycle.Empty, cycle.Period};
  // A run that started on its cycle calls its start the cycle's: the
  // generations before tell where the cycle began, or only that it began by then.
  if (aResult.Entry) {
    verdict.Since = aResult.Entry->Generation;
    verdict.SinceOrEarlier = !aResult.Entry->Exact;
  }
  FCubeStatus->KnowCycle(verdict);
  const std::optional<TCycleVerdict> shown = FCubeStatus->Verdict();
  FCubeStatus->TellAbout(TCubeStatus::TTopic::Run,
                         tr("The first repeat: %1").arg(QString::fromStdString(VerdictText(shown ? *shown : verdict))));
  RecordPopulation();
}

// ---- the population graph -----------------------------------------------------------

void TForm3DMain::RecordPopulation() {
  const TCubeGrid& grid = FModel.Grid();
  FGraph->History().Record({FModel.Generations(), grid.GreenCount(), grid.RedCount()});
  const std::optional<TCycleVerdict> verdict = FCubeStatus->Verdict();
  FGraph->SetCycleStart(verdict ? std::optional(verdict->Since) : std::nullopt, verdict && verdict->SinceOrEarlier);
  FGraph->Changed();
}

// ---- the context menu ---------------------------------------------------------------

QMenu* TForm3DMain::ContextMenu() {
  return BuildContextMenu(
      actions(), FRecent.Files(),
      [this](const QString& aName) {
        Guarded([&] { Undoable(tr("Load"), [&] { OpenFile(aName); }); });
      },
      this);
}

void TForm3DMain::ShowContextMenu(const QPoint& aGlobal) {
  QMenu* menu = ContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  PopUpBeside(menu, aGlobal);
}

// ---- the session ------------------------------------------------------------------

QString TForm3DMain::SessionFileName() const { return SessionFileBeside(IniFileName()); }

void TForm3DMain::SaveSession() { WriteSessionFile(SessionFileName(), FModel.Snapshot()); }

void TForm3DMain::OfferSession() {
  const QString name = SessionFileName();
  TCubeSnapshot session;
  try {
    if (!TMemIniFile::IsReadable(name)) return;
    session = ReadSessionFile(name);
  } catch (const EFileError& error) {
    // Told once, not at every start: the file goes aside and the quit
    // writes a new one.
    const QString aside = SetBadSessionAside(name);
    const QString reason = QString::fromStdString(error.what());
    FCubeStatus->Tell(aside.isEmpty() ? tr("The last session is lost: %1").arg(reason)
                                      : tr("The last session is lost: %1; the file is kept as %2").arg(reason, aside));
    return;
  }
  if (session == FModel.Snapshot()) return;
  FCubeStatus->Tell(tr("Ctrl+Shift+T brings back the session you left at generation %1").arg(session.Generations));
}

void TForm3DMain::RestoreSession() {
  const QString name = SessionFileName();
  if (!TMemIniFile::IsReadable(name)) {
    FCubeStatus->Tell(tr("No session to bring back"));
    return;
  }
  const TCubeSnapshot session = ReadSessionFile(name);
  SetRunning(false);
  SetEvolving(false);
  Undoable(tr("Bring back the session"), [&] { RestoreSnapshot(session); });
  FCubeStatus->Tell(tr("The session left at generation %1 is back (Ctrl+Z undoes it)").arg(session.Generations));
}

}  // namespace tevix
