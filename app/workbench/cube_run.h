#pragma once
// Runs a copy of the cube on in a worker thread, so the window stays
// responsive over a million generations: to its first repeat (what the
// runner's "run --until-cycle" reports, through the same finder) or a given
// number of generations. The window takes the result as one undoable step.
//
// The run can be cancelled at any generation; Steps() tells how far it has
// got (generations stepped, the finder's second walk included), for the
// status line.

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/cycles/cycle_finder.h"
#include "engine/cycles/grid_cycles.h"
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
  // The populations of the generations run (up to the history's capacity,
  // the latest), counted from 1 for the first generation after the start.
  std::vector<TPopulation> Populations;
};

// Thrown out of a run when its cancel flag is set.
struct TRunCancelled {};

// The plain runs, on the calling thread. aCancel is read before each
// generation; aSteps counts the generations stepped.
[[nodiscard]] TCubeRunResult RunToCycle(const TGridSetup& aSetup, std::uint64_t aMaxGenerations,
                                        const std::atomic<bool>& aCancel, std::atomic<std::uint64_t>& aSteps);
[[nodiscard]] TCubeRunResult RunGenerations(const TGridSetup& aSetup, std::uint64_t aCount,
                                            const std::atomic<bool>& aCancel, std::atomic<std::uint64_t>& aSteps);

class TCubeRun : public QObject {
  Q_OBJECT

 public:
  static constexpr std::uint64_t CycleLimit = 1'000'000;
  static constexpr int ProgressMilliseconds = 100;

  explicit TCubeRun(QObject* aParent = nullptr);
  // Cancels a run still going and waits for its thread.
  ~TCubeRun() override;

  // Start a run in the worker; false (nothing started) while one is going.
  bool StartToCycle(const TGridSetup& aSetup);
  bool StartGenerations(const TGridSetup& aSetup, std::uint64_t aCount);
  // Stops the run; Cancelled follows once its thread has stopped.
  void Cancel();
  [[nodiscard]] bool Running() const { return FThread != nullptr; }
  [[nodiscard]] std::uint64_t Steps() const { return FSteps.load(); }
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
  std::atomic<bool> FCancel = false;
  std::atomic<std::uint64_t> FSteps = 0;
  bool FToCycle = false;
  std::optional<TCubeRunResult> FResult;  // written by the worker before it ends
  QString FError;
};

}  // namespace tevix
