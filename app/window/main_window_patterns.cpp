// The window's patterns as Life programs handle them: Life pattern files
// opened as a new cube, the selection (copied as RLE, cleared by Delete,
// removed by Esc), and a pasted pattern held under the pointer, to be
// turned and mirrored before a click lays it down. The pieces hold the
// logic (cell_selection.h, pattern_clipboard.h, life_pattern_file.h,
// grid_areas.h); this file connects them to the window's commands.

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

#include "app/document/cube_automaton.h"
#include "app/views/net_view.h"
#include "app/views/viewport3d.h"
#include "app/widgets/cube_status.h"
#include "app/widgets/rule_field.h"
#include "app/window/main_window.h"
#include "app/workbench/cell_selection.h"
#include "app/workbench/pattern_clipboard.h"
#include "app/workbench/undo_history.h"
#include "engine/grid/grid_areas.h"
#include "formats/patterns/life_pattern_file.h"
#include "formats/settings/mem_ini_file.h"

namespace tevix {

namespace {

// What Life programs run a pattern that names no rule by.
const QString LifeRule = QStringLiteral("B3/S23");

// The least cube that holds aPattern whole (as far as any cube can), or
// aSize when it already does.
int SizeToHold(const TLifePattern& aPattern, int aSize) {
  // The longer side of the pattern is capped at MaxCubeSize before the cast to int, so a pattern
  // wider than any cube asks for the largest cube and its 64-bit width cannot overflow the int.
  const auto longest = static_cast<int>(std::min<std::int64_t>(std::max(aPattern.Width, aPattern.Height), MaxCubeSize));
  // A cube that already holds the pattern keeps its size, odd or even.
  if (longest <= aSize) return aSize;
  // A bigger cube is rounded up to an even size and kept at least MinCubeSize: a pattern 7 long
  // asks for 8, one 10 long asks for 10.
  return std::max(MinCubeSize, longest + longest % 2);
}

// One cell takes the singular form. Any other count, zero included, is shown with the locale's
// digit grouping through %L1, as in "12,345 cells".
QString Cells(std::int64_t aCount) {
  return aCount == 1 ? QObject::tr("1 cell") : QObject::tr("%L1 cells").arg(aCount);
}

}  // namespace

// Uses FNetView and FBenchActions, so it runs after both exist. Hovers from both views reach the
// clipboard, so a held pattern follows the pointer. Drags from both views reach the selection.
void TForm3DMain::BindPatterns() {
  FPatterns = new TPatternClipboard(FModel, this);
  FSelection = new TCellSelection(FModel, this);
  FPatternActions = CreatePatternActions(this);
  connect(Viewport3D, &TViewport3D::CellHovered, FPatterns, &TPatternClipboard::PointAt);
  connect(Viewport3D, &TViewport3D::HoverCleared, FPatterns, &TPatternClipboard::PointAtNothing);
  connect(FNetView, &TNetView::CellHovered, FPatterns, &TPatternClipboard::PointAt);
  connect(FNetView, &TNetView::HoverCleared, FPatterns, &TPatternClipboard::PointAtNothing);
  connect(Viewport3D, &TViewport3D::AreaDragged, FSelection, &TCellSelection::Select);
  connect(FNetView, &TNetView::AreaDragged, FSelection, &TCellSelection::Select);
  // The marks shown in the views and the state of Drop both depend on the selection, so both are
  // refreshed on each change.
  connect(FSelection, &TCellSelection::Changed, this, [this] {
    ShowMarks();
    EnableDrop();
  });
  connect(FPatterns, &TPatternClipboard::PreviewChanged, this, [this] { ShowMarks(); });
  // The turn and flip actions work only while a pattern is held.
  connect(FPatterns, &TPatternClipboard::HoldingChanged, this, [this](bool aHolding) {
    EnableTurns(FPatternActions, aHolding);
    EnableDrop();
  });
  // Esc stops a run while one goes; one key, one command at a time.
  connect(FBenchActions.StopRun, &QAction::enabledChanged, this, [this] { EnableDrop(); });

  // Every pattern command goes through GuardedSlot.
  const auto on = [this](QAction* anAction, auto aHandler) {
    connect(anAction, &QAction::triggered, this, GuardedSlot(aHandler));
  };
  on(FActions.PastePattern, [this] { PastePattern(); });
  on(FActions.CopyCells, [this] { CopyCells(); });
  on(FPatternActions.Drop, [this] { DropPatternOrSelection(); });
  const std::pair<QAction*, TPatternTurn> turns[] = {{FPatternActions.TurnClockwise, TPatternTurn::Clockwise},
                                                     {FPatternActions.TurnAnticlockwise, TPatternTurn::Anticlockwise},
                                                     {FPatternActions.FlipLeftRight, TPatternTurn::FlipLeftRight},
                                                     {FPatternActions.FlipTopBottom, TPatternTurn::FlipTopBottom}};
  // The init-capture copies each turn value into its own lambda, so each action keeps the turn it
  // was paired with.
  for (const auto& [action, turn] : turns)
    on(action, [this, turn = turn] { FCubeStatus->Tell(FPatterns->Turn(turn)); });
}

// ---- Life pattern files -----------------------------------------------------------

void TForm3DMain::OpenPatternFile(const QString& aFileName) {
  if (aFileName.isEmpty() || !TMemIniFile::IsReadable(aFileName)) return;  // only a missing file is ignored
  TLifePattern pattern;
  // A file that exists but will not parse throws. The model is not touched until the file has been
  // read.
  try {
    pattern = ReadLifePatternFile(aFileName.toStdString());
  } catch (const TLifePatternError& error) {
    // The reader's error is rethrown with the file name added. No cube, rule or setting has
    // changed at this point.
    throw std::runtime_error("Cannot open pattern file \"" + aFileName.toStdString() + "\": " + error.what());
  }
  // The cube is replaced by one sized for the pattern. A pattern too long for the largest cube is
  // clipped when pasted.
  const int size = SizeToHold(pattern, CubeSize());
  TCubeGrid grid(size);
  // The margin centres the pattern: a cube of 8 and a pattern 3 long gives (8-3)/2 = 2. A pattern
  // longer than the cube gets 0 and is clipped on the far side.
  const auto margin = [size](std::int64_t aLength) { return static_cast<int>(std::max<std::int64_t>(0, (size - aLength) / 2)); };
  const TPasteOutcome outcome = PasteLifePattern(grid, pattern, {0, margin(pattern.Height), margin(pattern.Width)});
  // A file with no rule runs under B3/S23. Otherwise its rule is converted to birth/survival form
  // first.
  const QString rule = pattern.Rule.empty() ? LifeRule : QString::fromStdString(BirthSurvivalForm(pattern.Rule));
  // The rule change is worked out before anything changes. A rule the cube cannot run only leaves
  // the green rule as it is; the pattern still opens.
  const TRuleChange change = RuleChangeOf(rule, FUseCount8);
  // Read before SetUseRedRule(false), so the note can say the red rule was turned off.
  const bool redWasOn = FUseRedRule;

  // A held pattern and the selection are dropped before the cube is replaced.
  FPatterns->Drop();
  FSelection->Clear();
  {
    // Every change in this block is made under one TCubeModel::TBatch.
    const TCubeModel::TBatch batch(FModel);
    SetLatestFile(aFileName);
    if (change.Error.isEmpty()) {
      SetRuleStrGreen(change.RuleString);
      if (change.SwitchesCount8On) SetUseCount8(true);
    }
    // One layer, as in the Life program the file comes from.
    SetUseRedRule(false);
    // The new grid replaces the cube, and the generation count starts again from 0.
    FAutomaton->SetGrid(grid);
    SetGenerations(0);
    PaintCube();
  }

  // The note is built in pieces: placed cells, clipped cells, what became of the rule, count 8,
  // and the red rule.
  QString note = tr("Opened %1: %2 in the middle of face 0").arg(QFileInfo(aFileName).fileName(), Cells(outcome.Placed));
  if (outcome.Clipped > 0) note += tr(", %1 beyond its edges left out").arg(Cells(outcome.Clipped));
  if (!change.Error.isEmpty())
    note += tr("; its rule %1 is none this cube runs (%2), so the green rule stays")
                .arg(QString::fromStdString(pattern.Rule), change.Error);
  else if (pattern.Rule.empty())
    note += tr("; no rule given, so Life's %1 is the green rule, as Life programs take it").arg(LifeRule);
  else
    note += tr("; its rule %1 is the green rule").arg(QString::fromStdString(pattern.Rule));
  if (change.SwitchesCount8On) note += tr("; count 8 went on for it");
  if (redWasOn) note += tr("; the red rule is off");
  FCubeStatus->Tell(note);
}

// ---- the selection, copy and paste ----------------------------------------------------

void TForm3DMain::PastePattern() {
  // The first paste picks up a pattern to hold. A paste while holding lays the pattern at the
  // pointed cell.
  if (!FPatterns->Holding()) {
    FCubeStatus->Tell(FPatterns->Hold());
    return;
  }
  if (const auto& pointer = FPatterns->Pointer())
    PlacePattern(*pointer);
  else
    FCubeStatus->Tell(tr("Nothing pasted: point at the cell for the pattern's top-left corner, then paste"));
}

void TForm3DMain::PlacePattern(const TCellAddress& aCell) {
  // The plan carries a grid only when the placing succeeded. Without one, only its note is shown
  // and no undo step is made.
  const TPastePlan plan = FPatterns->PlaceHeld(aCell);
  if (plan.Grid)
    Undoable(tr("Paste"), [&] {
      // Only the grid of the current snapshot is replaced, so rules and settings stay as they were
      // within this undo step.
      TCubeSnapshot pasted = FModel.Snapshot();
      pasted.Grid = *plan.Grid;
      RestoreSnapshot(pasted);
    });
  // The offer of the pattern's rule is added only after a successful paste.
  FCubeStatus->Tell(plan.Grid ? plan.Note + OfferPatternRule(plan.Rule) : plan.Note);
}

void TForm3DMain::CopyCells() {
  // With a selection, only its area is copied; otherwise the whole grid is copied.
  FCubeStatus->Tell(FSelection->Area() ? FPatterns->CopyArea(*FSelection->Area()) : FPatterns->CopyGrid());
}

// With no selection, Delete does what the Clear button does, as that button's own undo step.
void TForm3DMain::DeleteCells() {
  if (!FSelection->Area()) {
    FStrip.ButtonClear->click();
    return;
  }
  // The area is copied out before the lambda runs.
  const TFaceArea area = *FSelection->Area();
  Undoable(tr("Clear the selection"), [&] {
    TCubeSnapshot cleared = FModel.Snapshot();
    ClearArea(cleared.Grid, area);
    RestoreSnapshot(cleared);
  });
}

// Esc first cancels a held paste. Only when nothing is held does it clear the selection.
void TForm3DMain::DropPatternOrSelection() {
  if (FPatterns->Holding()) {
    FPatterns->Drop();
    FCubeStatus->Tell(tr("Paste cancelled"));
    return;
  }
  FSelection->Clear();
}

void TForm3DMain::ShowMarks() { FViews->SetMarks({FSelection->Area(), FPatterns->Preview()}); }

// Drop is enabled while there is something to drop and StopRun is disabled. While a run goes, Esc
// is left to StopRun.
void TForm3DMain::EnableDrop() {
  FPatternActions.Drop->setEnabled((FPatterns->Holding() || FSelection->Area().has_value()) &&
                                   !FBenchActions.StopRun->isEnabled());
}

}  // namespace tevix
