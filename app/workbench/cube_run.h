#pragma once
// Runs a copy of the cube on in a worker thread, so the window stays
// responsive over a million generations: to its first repeat (what the
// runner's "run --until-cycle" reports, through the same finder) or a given
// number of generations. The window takes the result as one undoable step.
//
// The run can be cancelled at any generation, or stopped where it has got
// to (the cube is then taken there); Steps() tells how far it has got
// (generations stepped, the finder's second walk included), for the status
// line.
//
// A run to the cycle that starts on the cycle is told the trail of states
// that led to the cube (state_trail.h), to find where the cycle began.

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/cycles/cycle_entry.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/cycles/grid_cycles.h"
#include "engine/cycles/state_trail.h"
#include "app/workbench/population_history.h"

namespace tevix {

struct TCubeRunResult {
  // The cube where the run ended: the cycle's start, or the last generation run.
  TCubeGrid Grid;
  // Generations the cube went on from where it was.
  std::uint64_t Generations = 0;
  // The first repeat, counting the cube the run started from as 0; for a
  // run to the cycle only, and only when one came within the limit.
  std::optional<TCycle> Cycle;
  // Where the cycle began, as the window counts generations, for a run that
  // started on its cycle (Cycle->Start 0).
  std::optional<TCycleEntry> Entry;
  // The populations of the generations run (up to the history's capacity,
  // the latest), counted from 1 for the first generation after the start; a
  // run to the cycle that was stopped has those up to where it got to.
  std::vector<TPopulation> Populations;
  // The run was stopped where it had got to: Grid and Generations tell
  // where; no cycle is known.
  bool Stopped = false;
};

// The window's hold on a run in another thread: Cancel throws the run away
// (TRunCancelled comes out of it), Stop ends it where it has got to; both
// are read before each generation. Steps counts the generations stepped.
struct TRunControl {
  std::atomic<bool> Cancel = false;
  std::atomic<bool> Stop = false;
  std::atomic<std::uint64_t> Steps = 0;
};

// The cube a run to the cycle starts from: its generation as the window
// counts them and the trail of states that led to it.
struct TRunHistory {
  std::uint64_t Generation = 0;
  TStateTrail Trail;
};

// Thrown out of a run when it is cancelled.
struct TRunCancelled {};

// The plain runs, on the calling thread.
[[nodiscard]] TCubeRunResult RunToCycle(const TGridSetup& aSetup, std::uint64_t aMaxGenerations,
                                        TRunControl& aControl, const TRunHistory& aHistory = {});
[[nodiscard]] TCubeRunResult RunGenerations(const TGridSetup& aSetup, std::uint64_t aCount, TRunControl& aControl);

class TCubeRun : public QObject {
  Q_OBJECT

 public:
  static constexpr std::uint64_t CycleLimit = 1'000'000;
  static constexpr int ProgressMilliseconds = 100;

  explicit TCubeRun(QObject* aParent = nullptr);
  // Cancels a run still going and waits for its thread.
  ~TCubeRun() override;

  // Start a run in the worker; false (nothing started) while one is going.
  bool StartToCycle(const TGridSetup& aSetup, TRunHistory aHistory = {});
  bool StartGenerations(const TGridSetup& aSetup, std::uint64_t aCount);
  // Throws the run away; Cancelled follows once its thread has stopped.
  void Cancel();
  // Ends the run where it has got to; Finished follows with a result that
  // is Stopped, unless the run was done first.
  void Stop();
  [[nodiscard]] bool Running() const { return FThread != nullptr; }
  [[nodiscard]] std::uint64_t Steps() const { return FControl.Steps.load(); }
  // What the run was asked to do (for a progress text).
  [[nodiscard]] bool ToCycle() const { return FToCycle; }

 signals:
  void Progress(std::uint64_t aSteps);
  void Finished(const tevix::TCubeRunResult& aResult);
  void Cancelled();
  // The worker ran out of memory or the like; the cube is as it was.
  void Failed(const QString& aMessage);

 private:
  template <typename TRun>
  bool Start(bool aToCycle, TRun aRun);
  void Ended();

  QThread* FThread = nullptr;
  QTimer FProgress;
  TRunControl FControl;
  bool FToCycle = false;
  std::optional<TCubeRunResult> FResult;  // written by the worker before it ends
  QString FError;
};

}  // namespace tevix
