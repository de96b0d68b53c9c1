#pragma once
// Undo and redo of everything that changes the cube. One kind of step: the
// automaton's snapshot (cube_snapshot.h) before and after a change. The
// history keeps the newest steps and drops the oldest first, so its memory
// stays bounded: at most Depth steps, and no more bytes of snapshots than
// its budget (at least one step), whatever the sizes of the cubes the steps
// hold: a change of size is a step like any other, and a cube of size 1024
// takes 1.5 MB a snapshot where the cube of size 4 takes some 200 bytes.
//
// Qt's QUndoStack bounds only the count of its commands, and only while it
// is empty; a bound in bytes over steps of every size needs the oldest step
// dropped at any time, hence this small stack of its own.
//
// The history knows nothing of the window: it is given how to take a
// snapshot and how to put one back.

#include <QObject>
#include <QString>
#include <cstddef>
#include <deque>
#include <functional>

#include "formats/settings/cube_snapshot.h"

namespace tevix {

class TUndoHistory : public QObject {
  Q_OBJECT

 public:
  static constexpr int Depth = 10000;
  // Within the window's memory at size 1024: some 20 steps there.
  static constexpr std::size_t DefaultByteBudget = std::size_t{64} << 20;

  using TTake = std::function<TCubeSnapshot()>;
  using TRestore = std::function<void(const TCubeSnapshot&)>;

  TUndoHistory(TTake aTake, TRestore aRestore, std::size_t aByteBudget = DefaultByteBudget,
               QObject* aParent = nullptr);

  // Runs aChange and keeps one step from the snapshot before it to the one
  // after it, named aText; a change that alters nothing keeps nothing, and so
  // does one made while another is recorded or a step is put back. A change
  // that throws keeps what it did before the throw, then the throw goes on.
  void Record(const QString& aText, const std::function<void()>& aChange);
  // A step that spans several events (a stroke of the pointer): Begin takes
  // the snapshot before, End the one after and keeps the step as Record
  // does. Changes recorded in between are part of it.
  void Begin(const QString& aText);
  void End();
  // A step is being recorded (between Begin and End, or in Record).
  [[nodiscard]] bool Recording() const { return FDepth > 0; }

  // Nothing while a step is being recorded.
  void Undo();
  void Redo();
  // Forgets every step.
  void Clear();
  [[nodiscard]] bool CanUndo() const { return FDone > 0; }
  [[nodiscard]] bool CanRedo() const { return FDone < FSteps.size(); }
  // Steps kept, to undo and to redo.
  [[nodiscard]] int Count() const { return static_cast<int>(FSteps.size()); }
  // The name of the step Undo would undo; empty when none.
  [[nodiscard]] QString UndoText() const;
  // Bytes of the snapshots the steps hold.
  [[nodiscard]] std::size_t Bytes() const { return FBytes; }
  [[nodiscard]] std::size_t ByteBudget() const { return FByteBudget; }
  // A new budget; the oldest steps go at once until the rest fit.
  void SetByteBudget(std::size_t aByteBudget);

  // Steps kept for snapshots of aSnapshotBytes: Depth, or as many as two
  // snapshots a step fit in aByteBudget, at least one.
  [[nodiscard]] static int DepthFor(std::size_t aSnapshotBytes, std::size_t aByteBudget);

 signals:
  void CanUndoChanged(bool aCanUndo);
  void CanRedoChanged(bool aCanRedo);

 private:
  struct TStep {
    QString Text;
    TCubeSnapshot Before;
    TCubeSnapshot After;
    [[nodiscard]] std::size_t Bytes() const { return Before.Bytes() + After.Bytes(); }
  };

  void Keep(TStep aStep);
  // Drops the oldest steps until the rest fit in Depth and the budget,
  // keeping at least one.
  void DropOldest();
  void Restore(const TCubeSnapshot& aSnapshot);
  // Runs aChange to the steps and tells what it changed of CanUndo and CanRedo.
  void Notifying(const std::function<void()>& aChange);

  TTake FTake;
  TRestore FRestore;
  std::size_t FByteBudget;
  std::size_t FBytes = 0;
  std::deque<TStep> FSteps;
  std::size_t FDone = 0;  // steps FSteps[0, FDone) are done; the rest can be redone
  int FDepth = 0;         // open Begin calls
  bool FRestoring = false;
  QString FText;          // of the step being recorded
  TCubeSnapshot FBefore;  // its snapshot before
};

}  // namespace tevix
