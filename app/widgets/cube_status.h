#pragma once
// The status line's contents: the cube's size, the generation, the counts
// of green and red cells, a note of how the cube was filled and the cycle
// verdict, then the rules that run (with "count 8"), kept up to date from
// the model's signals. Every change the model tells of is shown, so no
// command has to remember to update the line (the cycle status tells a
// generation from an edit). The note of how the cube was filled stays while
// generations follow and goes with the next change of another kind; a
// command's note (a rule refused, count 8 switched on for a rule) shows
// until the rules next change, or for a while. A note told about a topic
// (a run's progress, a rule refused) is taken back by whoever told it once
// it stops being true.

#include <QObject>
#include <QTimer>

#include "app/document/cycle_status.h"
#include "engine/geometry/cube_geometry.h"

namespace tevix {

class TCubeModel;
class TGenerationPace;
class TStatusOverlay;

class TCubeStatus : public QObject {
  Q_OBJECT

 public:
  // Both must outlive this piece, which shows aModel's state at once.
  TCubeStatus(const TCubeModel& aModel, TStatusOverlay& aLine, QObject* aParent = nullptr);

  // Shows aNote of how the cube was filled for the cube as the model now
  // shows it; empty for none.
  void SetCubeNote(const QString& aNote);
  static constexpr int NoteMilliseconds = 10000;
  void Tell(const QString& aNote);
  // What a note is about, so that it can be taken back.
  enum class TTopic { None, Run, GreenRule, RedRule };
  void TellAbout(TTopic aTopic, const QString& aNote);
  // Takes back the note told about aTopic, if it still shows.
  void Withdraw(TTopic aTopic);
  // A cycle found ahead of the watch, for the cube now shown.
  void KnowCycle(const TCycleVerdict& aVerdict);
  // Shows how fast the pattern runs while it does, from aPace, which must
  // outlive this piece.
  void FollowPace(const TGenerationPace& aPace);
  // The cell under the pointer in either view, written f,r,c as the
  // runner's --at takes it; none while the pointer is on no cell.
  void PointAt(const TCellAddress& aCell);
  void PointAtNothing();
  // The verdict shown, once one is known.
  [[nodiscard]] std::optional<TCycleVerdict> Verdict() const;
  [[nodiscard]] std::optional<std::uint64_t> CycleStart() const;
  // The states shown since the watch last started anew (cycle_status.h).
  [[nodiscard]] const TStateTrail& Trail() const;

 private:
  void Show();
  void ShowRules();
  void ShowPace();
  void ClearNote();

  const TCubeModel& FModel;
  TStatusOverlay& FLine;
  TCycleStatus FCycle;
  TGridCycleStatus FGridCycle;
  QTimer FNoteTimer;
  const TGenerationPace* FPace = nullptr;
  TTopic FTopic = TTopic::None;  // of the note shown
};

}  // namespace tevix
