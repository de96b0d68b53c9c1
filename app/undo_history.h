#pragma once
// Undo and redo of everything that changes the cube, on Qt's QUndoStack.
// One kind of command: the window's snapshot before and after a change. A
// snapshot is small (the 24-byte cell state, the counter, two implicitly
// shared rule strings and two options), so keeping whole snapshots is simpler
// than knowing what each change did, and exact. The stack keeps the newest
// Depth steps and drops the oldest first, so its memory stays bounded.
//
// The history knows nothing of the window: it is given how to take a
// snapshot and how to put one back.

#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <functional>

#include "cube_state.h"

namespace tevix {

struct TWindowSnapshot {
  TCubeState State;
  std::uint64_t Generations = 0;
  QString RuleStrGreen;
  QString RuleStrRed;
  bool UseRedRule = false;
  bool Use1ForMissing = false;

  friend bool operator==(const TWindowSnapshot&, const TWindowSnapshot&) = default;
};

class TUndoHistory : public QObject {
  Q_OBJECT

 public:
  static constexpr int Depth = 10000;

  using TTake = std::function<TWindowSnapshot()>;
  using TRestore = std::function<void(const TWindowSnapshot&)>;

  TUndoHistory(TTake aTake, TRestore aRestore, QObject* aParent = nullptr);

  // Runs aChange and keeps one step from the snapshot before it to the one
  // after it, named aText; a change that alters nothing keeps nothing, and so
  // does one made while another is recorded or a step is put back. A change
  // that throws keeps what it did before the throw, then the throw goes on.
  void Record(const QString& aText, const std::function<void()>& aChange);

  void Undo() { FStack.undo(); }
  void Redo() { FStack.redo(); }
  [[nodiscard]] QUndoStack& Stack() { return FStack; }

 private:
  friend class TSnapshotCommand;
  void Restore(const TWindowSnapshot& aSnapshot);

  TTake FTake;
  TRestore FRestore;
  QUndoStack FStack;
  bool FBusy = false;
};

}  // namespace tevix
