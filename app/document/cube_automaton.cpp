#include "app/document/cube_automaton.h"

#include <QtConcurrent/QtConcurrentRun>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "engine/grid/cube_world.h"

namespace tevix {

namespace {

// The window keeps its own undo; the world keeps no history of its own.
TCubeWorldOptions WorldOptions() {
  TCubeWorldOptions options;
  options.HistorySize = 0;
  options.HistoryBytes = 0;
  return options;
}

}  // namespace

TCubeAutomaton::TCubeAutomaton(TCubeLife& aTree, QObject* aParent) : QObject(aParent), FTree(aTree) {
  connect(&FWorker, &QFutureWatcher<void>::finished, this, [this] {
    // A result a change dropped, or the report of a job since replaced.
    if (!FComputing || !FWorker.isFinished()) return;
    FComputing = false;
    FReady = true;
    emit NextComputed();
  });
}

TCubeAutomaton::~TCubeAutomaton() { Wait(); }

void TCubeAutomaton::Wait() const {
  if (FComputing) FWorker.waitForFinished();
}

void TCubeAutomaton::Changed() {
  Wait();
  FComputing = false;
  FReady = false;
  ++FVersion;
}

int TCubeAutomaton::Size() const { return FWorld ? FWorld->Size() : DefaultCubeSize; }

TCubeGrid TCubeAutomaton::Grid() const {
  if (!FWorld) return GridFromState(StateOf(FTree));
  Wait();
  return FWorld->Grid();
}

TCubeCell* TCubeAutomaton::TreeCell(const TCellAddress& aCell) const {
  return FTree.Cell(aCell.Face, PanelOf(DefaultCubeSize, aCell.Row, aCell.Column),
                    CellInPanel(DefaultCubeSize, aCell.Row, aCell.Column));
}

bool TCubeAutomaton::Green(const TCellAddress& aCell) const {
  if (!IsInCube(Size(), aCell)) return false;
  if (!FWorld) return TreeCell(aCell)->Alive();
  Wait();
  return FWorld->Green(aCell);
}

void TCubeAutomaton::SetGreen(const TCellAddress& aCell, bool aValue) {
  if (!IsInCube(Size(), aCell)) return;
  Changed();
  if (FWorld)
    FWorld->SetGreen(aCell, aValue);
  else
    TreeCell(aCell)->SetAlive(aValue);
}

void TCubeAutomaton::Flip(const TCellAddress& aCell) { SetGreen(aCell, !Green(aCell)); }

void TCubeAutomaton::Clear() {
  Changed();
  if (FWorld)
    FWorld->Clear();
  else
    FTree.Clear();
}

void TCubeAutomaton::SetGrid(const TCubeGrid& aGrid) {
  Changed();
  if (aGrid.Size() == DefaultCubeSize) {
    FWorld.reset();
    ApplyState(FTree, StateFromGrid(aGrid));
    return;
  }
  if (!FWorld || FWorld->Size() != aGrid.Size()) {
    FWorld.reset();  // the old world's memory goes before the new one's comes
    FWorld = std::make_unique<TCubeWorld>(aGrid.Size(), WorldOptions());
    FWorld->SetRules(FRules);
  }
  FWorld->SetGrid(aGrid);
}

void TCubeAutomaton::SetRules(const TCubeRules& aRules) {
  if (aRules == FRules) return;
  FRules = aRules;
  if (!FWorld) return;
  Wait();
  FComputing = false;
  FReady = false;
  FWorld->SetRules(aRules);
}

void TCubeAutomaton::Process() {
  if (!FWorld) {
    FTree.Process();
    ++FVersion;
    return;
  }
  Wait();
  if (!FComputing && !FReady) FWorld->Compute();
  FComputing = false;
  FReady = false;
  FWorld->Proceed();
  ++FVersion;
}

bool TCubeAutomaton::ComputeNext() {
  if (!FWorld || FComputing || FReady) return false;
  FComputing = true;
  TCubeWorld* world = FWorld.get();
  FWorker.setFuture(QtConcurrent::run([world] { world->Compute(); }));
  return true;
}

bool TCubeAutomaton::Computing() const { return FComputing && !FWorker.isFinished(); }

bool TCubeAutomaton::NextReady() const { return FReady || (FComputing && FWorker.isFinished()); }

bool TCubeAutomaton::TakeNext() {
  if (!NextReady()) return false;
  Wait();
  FComputing = false;
  FReady = false;
  FWorld->Proceed();
  ++FVersion;
  return true;
}

}  // namespace tevix
