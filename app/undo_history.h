#pragma once
// Undo and redo of everything that changes the cube, on Qt's QUndoStack.
// One kind of command: the automaton's snapshot (cube_snapshot.h) before
// and after a change. The stack keeps the newest steps and drops the oldest
// first, so its memory stays bounded: Depth steps, or fewer where two
// snapshots a step would pass the byte budget (a large cube's snapshots).
//
// The history knows nothing of the window: it is given how to take a
// snapshot and how to put one back.

#include <QString>
#include <QUndoStack>
#include <cstddef>
#include <functional>

#include "cube_snapshot.h"

namespace tevix {

class TUndoHistory : public QObject {
  Q_OBJECT

 public:
  static constexpr int Depth = 10000;
  static constexpr std::size_t DefaultByteBudget = std::size_t{256} << 20;

  using TTake = std::function<TCubeSnapshot()>;
  using TRestore = std::function<void(const TCubeSnapshot&)>;

  TUndoHistory(TTake aTake, TRestore aRestore, std::size_t aByteBudget = DefaultByteBudget,
               QObject* aParent = nullptr);

  // Runs aChange and keeps one step from the snapshot before it to the one
  // after it, named aText; a change that alters nothing keeps nothing, and so
  // does one made while another is recorded or a step is put back. A change
  // that throws keeps what it did before the throw, then the throw goes on.
  void Record(const QString& aText, const std::function<void()>& aChange);

  void Undo() { FStack.undo(); }
  void Redo() { FStack.redo(); }
  // Forgets every step; the depth is worked out again from the next
  // snapshot (a cube of another size).
  void Clear() { FStack.clear(); }
  [[nodiscard]] QUndoStack& Stack() { return FStack; }
  // Bytes of the snapshots the steps hold.
  [[nodiscard]] std::size_t Bytes() const { return FBytes; }

  // Steps kept for snapshots of aSnapshotBytes: Depth, or as many as two
  // snapshots a step fit in aByteBudget, at least one.
  [[nodiscard]] static int DepthFor(std::size_t aSnapshotBytes, std::size_t aByteBudget);

 private:
  friend class TSnapshotCommand;
  void Restore(const TCubeSnapshot& aSnapshot);

  TTake FTake;
  TRestore FRestore;
  std::size_t FByteBudget;
  std::size_t FBytes = 0;  // before FStack: its commands count down as it goes
  QUndoStack FStack;
  bool FBusy = false;
};

}  // namespace tevix
