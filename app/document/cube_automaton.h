#pragma once
// The automaton behind one door: the window's cell tree while the cube has
// size 4, a world of cells (cube_world.h) at every other size. Every command
// that changes the cells goes through here, so it acts on whichever holds
// them, and a change of size is only a grid of another size.
//
// Cubes other than size 4 can step in a worker thread: ComputeNext works
// out the next generation there (the world's compute phase), or the next
// few as one frame, while the window's thread goes on; NextComputed tells
// when it is done, and TakeNext, on the window's thread, makes it the
// current generation (the world's commit phase). Meanwhile the cells read
// are those of the current generation, kept aside when the worker starts, so
// reading never waits. A change stops the worker within a generation and
// puts the current generation back: its result is stale, and TakeNext then
// takes nothing. The cell tree always steps on the calling thread, as it
// always has.

#include <QFutureWatcher>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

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
  // Stops the worker and waits for it.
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
  // aCount generations now, on this thread; a single generation the worker
  // has computed for the same cells is taken rather than computed again.
  void Process(std::uint64_t aCount = 1);

  // ---- the worker ------------------------------------------------------------
  // Starts computing the next aCount generations in the worker; false (and
  // nothing started) at size 4 or while a frame is computed or waits to be
  // taken.
  bool ComputeNext(std::uint64_t aCount = 1);
  [[nodiscard]] bool Computing() const;
  // A frame is computed, still for the current cells and rules.
  [[nodiscard]] bool NextReady() const;
  // Makes the computed frame's last generation the current one; the
  // generations it went on, 0 when there is none.
  std::uint64_t TakeNext();

 signals:
  // The worker has finished (also with a result that a change made stale).
  void NextComputed();

 private:
  void Wait() const;
  // Stops the worker and puts the current generation back in the world: a
  // frame computed or being computed is dropped.
  void Drop();
  void Changed();
  [[nodiscard]] TCubeCell* TreeCell(const TCellAddress& aCell) const;

  TCubeLife& FTree;
  std::unique_ptr<TCubeWorld> FWorld;  // null at size 4
  TCubeRules FRules;
  std::uint64_t FVersion = 0;
  mutable QFutureWatcher<void> FWorker;
  std::atomic<bool> FCancel = false;  // the worker stops before its next generation
  bool FComputing = false;  // the worker was started and has not reported
  bool FReady = false;      // a computed frame for the current cells
  std::uint64_t FFrame = 0;            // the generations of that frame
  std::optional<TCubeGrid> FCurrent;  // the current generation while a frame is under way
};

}  // namespace tevix
