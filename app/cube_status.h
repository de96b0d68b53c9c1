#pragma once
// The status line's contents: the generation, the counts of green and red
// cells, the cycle verdict and the rules that run (with "count 8"), kept up
// to date from the model's signals. Every change the model tells of is
// shown, so no command has to remember to update the line (the cycle status
// tells a generation from an edit). A command's note (a rule refused, count
// 8 switched on for a rule) shows until the rules next change, or for a
// while.

#include <QObject>
#include <QTimer>

#include "cycle_status.h"

namespace tevix {

class TCubeModel;
class TStatusOverlay;

class TCubeStatus : public QObject {
  Q_OBJECT

 public:
  // Both must outlive this piece, which shows aModel's state at once.
  TCubeStatus(const TCubeModel& aModel, TStatusOverlay& aLine, QObject* aParent = nullptr);

  static constexpr int NoteMilliseconds = 10000;
  void Tell(const QString& aNote);
  // A cycle found ahead of the watch, for the cube now shown.
  void KnowCycle(const TCycleVerdict& aVerdict);
  [[nodiscard]] std::optional<std::uint64_t> CycleStart() const { return FCycle.CycleStart(); }

 private:
  void Show();
  void ShowRules();

  const TCubeModel& FModel;
  TStatusOverlay& FLine;
  TCycleStatus FCycle;
  QTimer FNoteTimer;
};

}  // namespace tevix
