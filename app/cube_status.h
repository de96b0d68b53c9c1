#pragma once
// The status line's contents: the generation, the counts of green and red
// cells and the cycle verdict, kept up to date from the model's signals.
// Every change the model tells of is shown, so no command has to remember
// to update the line (the cycle status tells a generation from an edit).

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

 private:
  void Show();

  const TCubeModel& FModel;
  TStatusOverlay& FLine;
  TCycleStatus FCycle;
};

}  // namespace tevix
