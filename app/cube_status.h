#pragma once
// The status line's contents: the cube's size, the generation, the counts
// of green and red cells, a note and the cycle verdict, kept up to date from
// the model's signals. Every change the model tells of is shown, so no
// command has to remember to update the line (the cycle status tells a
// generation from an edit). A note (how the cube was filled, say) stays
// while generations follow and goes with the next change of another kind.

#include <QObject>

#include "cycle_status.h"

namespace tevix {

class TCubeModel;
class TStatusOverlay;

class TCubeStatus : public QObject {
  Q_OBJECT

 public:
  // Both must outlive this piece, which shows aModel's state at once.
  TCubeStatus(const TCubeModel& aModel, TStatusOverlay& aLine, QObject* aParent = nullptr);

  // Shows aNote for the cube as the model now shows it; empty for none.
  void SetNote(const QString& aNote);

 private:
  void Show();

  const TCubeModel& FModel;
  TStatusOverlay& FLine;
  TCycleStatus FCycle;
  TGridCycleStatus FGridCycle;
};

}  // namespace tevix
