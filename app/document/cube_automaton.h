#pragma once
// The automaton behind one door: the window's cell tree while the cube has
// size 4, a world of cells (cube_world.h) at every other size. Every command
// that changes the cells goes through here, so it acts on whichever holds
// them, and a change of size is only a grid of another size.
//
// Cubes other than size 4 can step in a worker thread: ComputeNext works
// out the next generation there (the world's compute phase) while the
// window's thread goes on; NextComputed tells when it is done, and TakeNext,
// on the window's thread, makes it the current generation (the world's
// commit phase). Anything that reads or changes the cells or the rules
// meanwhile first waits for the worker; a change makes its result stale, and
// TakeNext then takes nothing. The cell tree always steps on the calling
// thread, as it always has.

#include <QFutureWatcher>
#include <QObject>

#include <cstdint>
#include <memory>

#include "engine/geometry/cube_geometry.h"
#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"

namespace tevix {

class TCubeCell;
class TCubeLife;
class TCubeWorld;

class TCubeAutomaton : public QObject {
  Q_OBJECT

 public:
  // aTree, the cell tree of the cube of size 4, must outlive this.
  explicit TCubeAutomaton(TCubeLife& aTree, QObject* aParent = nullptr);
  // Waits for a generation the worker is computing.
  ~TCubeAutomaton() override;
  TCubeAutomaton(const TCubeAutomaton&) = delete;
  TCubeAutomaton& operator=(const TCubeAutomaton&) = delete;

  [[nodiscard]] int Size() const;
  // Whether the cell tree holds the cells (size 4).
  [[nodiscard]] bool IsTree() const { return FWorld == nullptr; }
  // Both layers of every cell as they are now.
  [[nodiscard]] TCubeGrid Grid() const;
  [[nodiscard]] bool Green(const TCellAddress& aCell) const;
  // Counts every change of the cells, generations included.
  [[nodiscard]] std::uint64_t Version() const { return FVersion; }

  void SetGreen(const TCellAddress& aCell, bool aValue);
  void Flip(const TCellAddress& aCell);
  // Both layers of every cell off.
  void Clear();
  // Both layers of every cell from aGrid, at aGrid's size: the cube takes
  // that size (the cell tree's rules and options stay; a world takes the
  // rules last set).
  void SetGrid(const TCubeGrid& aGrid);
  // The rules of cubes other than size 4 (the window's setters give the cell
  // tree its rule strings and options).
  void SetRules(const TCubeRules& aRules);
  // One generation now, on this thread; a generation the worker has
  // computed for the same cells is taken rather than computed again.
  void Process();

  // ---- the worker ------------------------------------------------------------
  // Starts computing the next generation in the worker; false (and nothing
  // started) at size 4 or while one is computed or waits to be taken.
  bool ComputeNext();
  [[nodiscard]] bool Computing() const;
  // A generation is computed, still for the current cells and rules.
  [[nodiscard]] bool NextReady() const;
  // Makes the computed generation the current one; false when there is none.
  bool TakeNext();

 signals:
  // The worker has finished (also with a result that a change made stale).
  void NextComputed();

 private:
  // Waits for the worker; any change after this makes its result stale.
  void Wait() const;
  void Changed();
  [[nodiscard]] TCubeCell* TreeCell(const TCellAddress& aCell) const;

  TCubeLife& FTree;
  std::unique_ptr<TCubeWorld> FWorld;  // null at size 4
  TCubeRules FRules;
  std::uint64_t FVersion = 0;
  mutable QFutureWatcher<void> FWorker;
  bool FComputing = false;  // the worker was started and has not reported
  bool FReady = false;      // a computed generation for the current cells
};

}  // namespace tevix
