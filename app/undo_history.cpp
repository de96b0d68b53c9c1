/*
 * Records each change as a before-and-after pair of cube snapshots pushed on a QUndoStack; undo
 * and redo put a snapshot back through the restore callback while FBusy keeps changes from being
 * recorded.
 */
#include "undo_history.h"

#include <QUndoCommand>

#include <algorithm>

namespace tevix {

// Holds one step's two snapshots and adds their bytes to the history's total for as long as the
// command lives.
class TSnapshotCommand : public QUndoCommand {
 public:
  TSnapshotCommand(TUndoHistory& aHistory, const QString& aText, TCubeSnapshot aBefore, TCubeSnapshot anAfter)
      : QUndoCommand(aText),
        FHistory(aHistory),
        FBefore(std::move(aBefore)),
        FAfter(std::move(anAfter)),
        FBytes(FBefore.Bytes() + FAfter.Bytes()) {
    FHistory.FBytes += FBytes;
  }
  ~TSnapshotCommand() override { FHistory.FBytes -= FBytes; }
  TSnapshotCommand(const TSnapshotCommand&) = delete;
  TSnapshotCommand& operator=(const TSnapshotCommand&) = delete;

  void undo() override { FHistory.Restore(FBefore); }
  void redo() override {
    // The change itself already made the state after it.
    if (FDone) FHistory.Restore(FAfter);
    FDone = true;
  }

 private:
  TUndoHistory& FHistory;
  TCubeSnapshot FBefore;
  TCubeSnapshot FAfter;
  std::size_t FBytes;
  bool FDone = false;
};

TUndoHistory::TUndoHistory(TTake aTake, TRestore aRestore, std::size_t aByteBudget, QObject* aParent)
    : QObject(aParent), FTake(std::move(aTake)), FRestore(std::move(aRestore)), FByteBudget(aByteBudget) {
  FStack.setUndoLimit(Depth);
}

int TUndoHistory::DepthFor(std::size_t aSnapshotBytes, std::size_t aByteBudget) {
  // At least one, so an empty snapshot cannot divide by zero; for example, 1 MiB snapshots and a
  // 256 MiB budget give 128 steps.
  const std::size_t step = std::max<std::size_t>(1, 2 * aSnapshotBytes);
  return static_cast<int>(std::clamp<std::size_t>(aByteBudget / step, 1, Depth));
}

void TUndoHistory::Record(const QString& aText, const std::function<void()>& aChange) {
  // Nested or restore-time changes run unrecorded.
  if (FBusy) {
    aChange();
    return;
  }
  FBusy = true;
  const TCubeSnapshot before = FTake();
  // Qt takes a new limit only while the stack is empty.
  if (FStack.count() == 0) FStack.setUndoLimit(DepthFor(before.Bytes(), FByteBudget));
  const auto keep = [&] {
    TCubeSnapshot after = FTake();
    // Cleared before push, which calls redo; on that first call redo only marks the step done.
    FBusy = false;
    if (after != before) FStack.push(new TSnapshotCommand(*this, aText, before, std::move(after)));
  };
  try {
    aChange();
  } catch (...) {
    keep();
    throw;
  }
  keep();
}

void TUndoHistory::Restore(const TCubeSnapshot& aSnapshot) {
  FBusy = true;
  try {
    FRestore(aSnapshot);
  } catch (...) {
    FBusy = false;
    throw;
  }
  FBusy = false;
}

}  // namespace tevix
