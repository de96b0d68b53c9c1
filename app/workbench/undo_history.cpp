#include "app/workbench/undo_history.h"

#include <algorithm>
#include <utility>

namespace tevix {

TUndoHistory::TUndoHistory(TTake aTake, TRestore aRestore, std::size_t aByteBudget, QObject* aParent)
    : QObject(aParent), FTake(std::move(aTake)), FRestore(std::move(aRestore)), FByteBudget(aByteBudget) {}

int TUndoHistory::DepthFor(std::size_t aSnapshotBytes, std::size_t aByteBudget) {
  const std::size_t step = std::max<std::size_t>(1, 2 * aSnapshotBytes);
  return static_cast<int>(std::clamp<std::size_t>(aByteBudget / step, 1, Depth));
}

QString TUndoHistory::UndoText() const { return CanUndo() ? FSteps[FDone - 1].Text : QString(); }

void TUndoHistory::Notifying(const std::function<void()>& aChange) {
  const bool canUndo = CanUndo();
  const bool canRedo = CanRedo();
  aChange();
  if (CanUndo() != canUndo) emit CanUndoChanged(CanUndo());
  if (CanRedo() != canRedo) emit CanRedoChanged(CanRedo());
}

void TUndoHistory::Record(const QString& aText, const std::function<void()>& aChange) {
  Begin(aText);
  try {
    aChange();
  } catch (...) {
    End();
    throw;
  }
  End();
}

void TUndoHistory::Begin(const QString& aText) {
  if (FRestoring) return;
  if (FDepth++ > 0) return;
  FText = aText;
  FBefore = FTake();
}

void TUndoHistory::End() {
  if (FRestoring || FDepth == 0) return;
  if (--FDepth > 0) return;
  TStep step{FText, std::move(FBefore), FTake()};
  FBefore = TCubeSnapshot();
  if (step.After != step.Before) Keep(std::move(step));
}

void TUndoHistory::Keep(TStep aStep) {
  Notifying([&] {
    while (FSteps.size() > FDone) {
      FBytes -= FSteps.back().Bytes();
      FSteps.pop_back();
    }
    FBytes += aStep.Bytes();
    FSteps.push_back(std::move(aStep));
    FDone = FSteps.size();
    DropOldest();
  });
}

void TUndoHistory::DropOldest() {
  while (FSteps.size() > 1 && (FSteps.size() > static_cast<std::size_t>(Depth) || FBytes > FByteBudget)) {
    // With every step undone the oldest is the next to redo: the newest go.
    if (FDone == 0) {
      FBytes -= FSteps.back().Bytes();
      FSteps.pop_back();
      continue;
    }
    FBytes -= FSteps.front().Bytes();
    FSteps.pop_front();
    --FDone;
  }
}

void TUndoHistory::SetByteBudget(std::size_t aByteBudget) {
  FByteBudget = aByteBudget;
  Notifying([this] { DropOldest(); });
}

void TUndoHistory::Undo() {
  if (FDepth > 0 || !CanUndo()) return;
  Notifying([this] {
    Restore(FSteps[FDone - 1].Before);
    --FDone;
  });
}

void TUndoHistory::Redo() {
  if (FDepth > 0 || !CanRedo()) return;
  Notifying([this] {
    Restore(FSteps[FDone].After);
    ++FDone;
  });
}

void TUndoHistory::Clear() {
  Notifying([this] {
    FSteps.clear();
    FDone = 0;
    FBytes = 0;
  });
}

void TUndoHistory::Restore(const TCubeSnapshot& aSnapshot) {
  FRestoring = true;
  try {
    FRestore(aSnapshot);
  } catch (...) {
    FRestoring = false;
    throw;
  }
  FRestoring = false;
}

}  // namespace tevix
