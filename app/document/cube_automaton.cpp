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

TCubeAutomaton::~TCubeAutomaton() {
  FCancel = true;
  Wait();
}

void TCubeAutomaton::Wait() const {
  if (FComputing) FWorker.waitForFinished();
}

void TCubeAutomaton::Drop() {
  if (FComputing) {
    FCancel = true;
    FWorker.waitForFinished();
    FCancel = false;
  }
  FComputing = false;
  FReady = false;
  FFrame = 0;
  // The worker may have gone on by some generations before it stopped.
  if (FCurrent && FWorld) FWorld->SetGrid(*FCurrent);
  FCurrent.reset();
}

void TCubeAutomaton::Changed() {
  Drop();
  ++FVersion;
}

int TCubeAutomaton::Size() const { return FWorld ? FWorld->Size() : DefaultCubeSize; }

TCubeGrid TCubeAutomaton::Grid() const {
  if (!FWorld) return GridFromState(StateOf(FTree));
  if (FCurrent) return *FCurrent;
  return FWorld->Grid();
}

TCubeCell* TCubeAutomaton::TreeCell(const TCellAddress& aCell) const {
  return FTree.Cell(aCell.Face, PanelOf(DefaultCubeSize, aCell.Row, aCell.Column),
                    CellInPanel(DefaultCubeSize, aCell.Row, aCell.Column));
}

bool TCubeAutomaton::Green(const TCellAddress& aCell) const {
  if (!IsInCube(Size(), aCell)) return false;
  if (!FWorld) return TreeCell(aCell)->Alive();
  if (FCurrent) return FCurrent->Green(aCell);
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
  Drop();
  FWorld->SetRules(aRules);
}

void TCubeAutomaton::Process(std::uint64_t aCount) {
  if (!FWorld) {
    for (std::uint64_t i = 0; i < aCount; ++i) FTree.Process();
    ++FVersion;
    return;
  }
  if (aCount == 1 && FFrame == 1) {
    // The worker's generation, computed or nearly so, is the one asked for.
    Wait();
    const bool computed = FComputing || FReady;
    FComputing = false;
    FReady = false;
    FFrame = 0;
    FCurrent.reset();
    if (!computed) FWorld->Compute();
    FWorld->Proceed();
  } else {
    Drop();
    FWorld->Advance(aCount);
  }
  ++FVersion;
}

bool TCubeAutomaton::ComputeNext(std::uint64_t aCount) {
  if (!FWorld || FComputing || FReady || aCount == 0) return false;
  FCurrent = FWorld->Grid();
  FComputing = true;
  FFrame = aCount;
  TCubeWorld* world = FWorld.get();
  const std::atomic<bool>* cancel = &FCancel;
  FWorker.setFuture(QtConcurrent::run([world, cancel, aCount] {
    // The last generation is computed only: TakeNext commits it.
    for (std::uint64_t i = 0; i < aCount && !cancel->load(); ++i) {
      if (i > 0) world->Proceed();
      world->Compute();
    }
  }));
  return true;
}

bool TCubeAutomaton::Computing() const { return FComputing && !FWorker.isFinished(); }

bool TCubeAutomaton::NextReady() const { return FReady || (FComputing && FWorker.isFinished()); }

std::uint64_t TCubeAutomaton::TakeNext() {
  if (!NextReady()) return 0;
  Wait();
  const std::uint64_t taken = FFrame;
  FComputing = false;
  FReady = false;
  FFrame = 0;
  FCurrent.reset();
  FWorld->Proceed();
  ++FVersion;
  return taken;
}

}  // namespace tevix
