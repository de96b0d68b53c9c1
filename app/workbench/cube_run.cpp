#include "app/workbench/cube_run.h"

#include <exception>
#include <utility>

#include "engine/grid/grid_step.h"

namespace tevix {

namespace {

// Steps the grid aCount generations, keeping the latest populations.
TCubeRunResult Walk(const TGridSetup& aSetup, std::uint64_t aCount, const std::atomic<bool>& aCancel,
                    std::atomic<std::uint64_t>& aSteps) {
  TGridStep step(aSetup.Grid.Size());
  step.SetRules(aSetup.Rules);
  step.Load(aSetup.Grid);
  TCubeRunResult result;
  const std::uint64_t kept = std::min<std::uint64_t>(aCount, TPopulationHistory::Capacity);
  result.Populations.reserve(static_cast<std::size_t>(kept));
  for (std::uint64_t g = 1; g <= aCount; ++g) {
    if (aCancel.load(std::memory_order_relaxed)) throw TRunCancelled{};
    step.Step();
    ++aSteps;
    if (aCount - g < kept) result.Populations.push_back({g, step.GreenCount(), step.RedCount()});
  }
  result.Grid = step.State();
  result.Generations = aCount;
  return result;
}

}  // namespace

TCubeRunResult RunToCycle(const TGridSetup& aSetup, std::uint64_t aMaxGenerations, const std::atomic<bool>& aCancel,
                          std::atomic<std::uint64_t>& aSteps) {
  const auto watch = [&] {
    if (aCancel.load(std::memory_order_relaxed)) throw TRunCancelled{};
    ++aSteps;
  };
  // One thread: the window's own generations may be using the pool.
  const std::optional<TCycle> cycle = FindCycle(aSetup, TCycleLimits{aMaxGenerations}, {BestLaneKernel(), 1}, watch);
  if (!cycle) {
    TCubeRunResult none;
    none.Grid = aSetup.Grid;
    return none;
  }
  TCubeRunResult result = Walk(aSetup, cycle->Start, aCancel, aSteps);
  result.Cycle = cycle;
  return result;
}

TCubeRunResult RunGenerations(const TGridSetup& aSetup, std::uint64_t aCount, const std::atomic<bool>& aCancel,
                              std::atomic<std::uint64_t>& aSteps) {
  return Walk(aSetup, aCount, aCancel, aSteps);
}

TCubeRun::TCubeRun(QObject* aParent) : QObject(aParent) {
  FProgress.setInterval(ProgressMilliseconds);
  connect(&FProgress, &QTimer::timeout, this, [this] { emit Progress(Steps()); });
}

TCubeRun::~TCubeRun() {
  if (FThread == nullptr) return;
  FCancel = true;
  FThread->wait();
  delete FThread;
}

template <typename TRun>
bool TCubeRun::Start(bool aToCycle, TRun aRun) {
  if (Running()) return false;
  FCancel = false;
  FSteps = 0;
  FToCycle = aToCycle;
  FResult.reset();
  FError.clear();
  FThread = QThread::create([this, aRun = std::move(aRun)] {
    try {
      FResult = aRun();
    } catch (const TRunCancelled&) {
      FResult.reset();
    } catch (const std::exception& e) {
      FError = QString::fromStdString(e.what());
    }
  });
  connect(FThread, &QThread::finished, this, &TCubeRun::Ended);
  FThread->start(QThread::LowPriority);
  FProgress.start();
  return true;
}

bool TCubeRun::StartToCycle(const TGridSetup& aSetup) {
  return Start(true, [this, aSetup] { return RunToCycle(aSetup, CycleLimit, FCancel, FSteps); });
}

bool TCubeRun::StartGenerations(const TGridSetup& aSetup, std::uint64_t aCount) {
  return Start(false, [this, aSetup, aCount] { return RunGenerations(aSetup, aCount, FCancel, FSteps); });
}

void TCubeRun::Cancel() {
  if (Running()) FCancel = true;
}

void TCubeRun::Ended() {
  FProgress.stop();
  FThread->wait();
  FThread->deleteLater();
  FThread = nullptr;
  std::optional<TCubeRunResult> result = std::exchange(FResult, std::nullopt);
  if (!FError.isEmpty())
    emit Failed(FError);
  else if (result && !FCancel)
    emit Finished(*result);
  else
    emit Cancelled();
}

}  // namespace tevix
