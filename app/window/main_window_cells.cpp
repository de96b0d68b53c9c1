// The window's commands for cubes of every size: the size keys (which keep
// the pattern in the middle of the faces), random fills and strokes of the
// pointer. Each runs through the automaton's one
// door and, where the user can take it back, inside one step of undo.

#include <QRandomGenerator>
#include <algorithm>

#include "app/document/cube_automaton.h"
#include "app/widgets/cube_status.h"
#include "engine/grid/grid_areas.h"
#include "engine/grid/grid_encoding.h"
#include "app/window/main_window.h"
#include "app/window/window_title.h"
#include "app/widgets/soup_dialog.h"
#include "app/workbench/undo_history.h"

namespace tevix {

namespace {

// Short enough to type into the runner.
std::uint64_t NewSeed() { return QRandomGenerator::global()->bounded(1U, 1000000000U); }

}  // namespace

void TForm3DMain::SetCubeSize(int aValue) {
  if (!IsValidCubeSize(aValue) || aValue == CubeSize()) return;
  // The start-up pattern means nothing at another size; a soup shows what
  // the larger cube is for.
  const bool startUp = FAutomaton->IsTree() && FModel.Grid().RedCount() == 0 &&
                       QString::fromStdString(FCube->Pattern()) == DefaultPattern;
  const TCubeGrid before = FAutomaton->Grid();
  {
    const TCubeModel::TBatch batch(FModel);
    FAutomaton->SetGrid(startUp ? TCubeGrid(aValue) : ResizedGrid(before, aValue));
    SetGenerations(0);
    PaintCube();
  }
  if (startUp) {
    FillAtRandom(FSoupDensity, NewSeed());
    return;
  }
  const TCubeGrid& after = FModel.Grid();
  if (after.Empty()) {
    SetStatusNote(tr("empty: R fills it at random"));
    return;
  }
  if (aValue > before.Size()) {
    SetStatusNote(tr("the faces of size %1 in the middle").arg(before.Size()));
    return;
  }
  QString note = tr("the middle of the faces of size %1").arg(before.Size());
  const std::int64_t green = before.GreenCount() - after.GreenCount();
  const std::int64_t red = before.RedCount() - after.RedCount();
  if (green > 0 || red > 0) note += tr("; %L1 green and %L2 red cells cut off").arg(green).arg(red);
  SetStatusNote(note);
}

void TForm3DMain::ChangeCubeSize(int aSize) {
  Undoable(tr("Cube size"), [&] { SetCubeSize(std::clamp(aSize, MinCubeSize, MaxCubeSize)); });
}

void TForm3DMain::FillAtRandom(double aDensity, std::uint64_t aSeed) {
  FSoupDensity = aDensity;
  FSoupSeed = aSeed;
  Undoable(tr("Random fill"), [&] {
    const TCubeModel::TBatch batch(FModel);
    FAutomaton->SetGrid(RandomSoup(CubeSize(), aSeed, 0, aDensity));
    SetGenerations(0);
    PaintCube();
  });
  // The runner's options that make the same soup.
  SetStatusNote(tr("filled with --random %1 --seed %2").arg(QString::number(aDensity, 'g', 6)).arg(aSeed));
  setWindowTitle(WindowTitle(SoupSubject(CubeSize(), aDensity, aSeed)));
}

void TForm3DMain::FillWithNewSeed() { FillAtRandom(FSoupDensity, NewSeed()); }

void TForm3DMain::FillAtRandomDialog() {
  if (const auto choice = AskSoup(this, {FSoupDensity, FSoupSeed})) FillAtRandom(choice->Density, choice->Seed);
}

void TForm3DMain::BeginStroke() {
  if (FStroking) return;
  FStroking = true;
  FStrokeValue.reset();
  FUndo->Begin(tr("Draw"));
}

void TForm3DMain::StrokeCells(const QList<TCellAddress>& aCells) {
  if (!FStroking || aCells.isEmpty()) return;
  for (const TCellAddress& cell : aCells) {
    if (!FStrokeValue) FStrokeValue = !FAutomaton->Green(cell);
    FAutomaton->SetGreen(cell, *FStrokeValue);
  }
  PaintCube();
}

void TForm3DMain::EndStroke() {
  if (!FStroking) return;
  FStroking = false;
  FStrokeValue.reset();
  FUndo->End();
}

void TForm3DMain::SetStatusNote(const QString& aNote) { FCubeStatus->SetCubeNote(aNote); }

}  // namespace tevix
