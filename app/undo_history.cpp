#include "undo_history.h"

#include <QUndoCommand>

namespace tevix {

class TSnapshotCommand : public QUndoCommand {
 public:
  TSnapshotCommand(TUndoHistory& aHistory, const QString& aText, TWindowSnapshot aBefore, TWindowSnapshot anAfter)
      : QUndoCommand(aText), FHistory(aHistory), FBefore(std::move(aBefore)), FAfter(std::move(anAfter)) {}

  void undo() override { FHistory.Restore(FBefore); }
  void redo() override {
    // The change itself already made the state after it.
    if (FDone) FHistory.Restore(FAfter);
    FDone = true;
  }

 private:
  TUndoHistory& FHistory;
  TWindowSnapshot FBefore;
  TWindowSnapshot FAfter;
  bool FDone = false;
};

TUndoHistory::TUndoHistory(TTake aTake, TRestore aRestore, QObject* aParent)
    : QObject(aParent), FTake(std::move(aTake)), FRestore(std::move(aRestore)) {
  FStack.setUndoLimit(Depth);
}

void TUndoHistory::Record(const QString& aText, const std::function<void()>& aChange) {
  if (FBusy) {
    aChange();
    return;
  }
  FBusy = true;
  const TWindowSnapshot before = FTake();
  const auto keep = [&] {
    TWindowSnapshot after = FTake();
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

void TUndoHistory::Restore(const TWindowSnapshot& aSnapshot) {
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
