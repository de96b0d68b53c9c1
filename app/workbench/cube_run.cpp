#include "app/workbench/cube_run.h"

#include <deque>
#include <exception>
#include <utility>

#include "engine/grid/grid_step.h"

namespace tevix {

namespace {

// Out of a finder stopped from the window: the furthest state it had reached.
struct TStoppedAt {
  TCubeGrid Grid;
  std::uint64_t Generation = 0;
};
// Out of the search for where a cycle began, stopped from the window.
struct TEntryStopped {};

// Steps the grid aCount generations, keeping the latest populations, or
// fewer when the run is stopped.
TCubeRunResult Walk(const TGridSetup& aSetup, std::uint64_t aCount, TRunControl& aControl) {
  TGridStep step(aSetup.Grid.Size());
  step.SetRules(aSetup.Rules);
  step.Load(aSetup.Grid);
  TCubeRunResult result;
  const std::uint64_t kept = std::min<std::uint64_t>(aCount, TPopulationHistory::Capacity);
  result.Populations.reserve(static_cast<std::size_t>(kept));
  std::uint64_t g = 0;
  while (g < aCount) {
    if (aControl.Cancel.load(std::memory_order_relaxed)) throw TRunCancelled{};
    if (aControl.Stop.load(std::memory_order_relaxed)) {
      result.Stopped = true;
      break;
    }
    step.Step();
    ++aControl.Steps;
    ++g;
    if (aCount - g < kept) result.Populations.push_back({g, step.GreenCount(), step.RedCount()});
  }
  result.Grid = step.State();
  result.Generations = g;
  return result;
}

}  // namespace

TCubeRunResult RunToCycle(const TGridSetup& aSetup, std::uint64_t aMaxGenerations, TRunControl& aControl,
                          const TRunHistory& aHistory) {
  const auto watch = [&aControl] {
    if (aControl.Cancel.load(std::memory_order_relaxed)) throw TRunCancelled{};
    ++aControl.Steps;
  };
  // The populations of the generations the finder has reached (the latest),
  // so that a run stopped on its way shows how it got there.
  std::deque<TPopulation> populations;
  const auto reached = [&aControl, &populations](const TCubeGrid& aGrid, std::uint64_t aGeneration) {
    if (aGeneration > 0 && (populations.empty() || aGeneration > populations.back().Generation)) {
      populations.push_back({aGeneration, aGrid.GreenCount(), aGrid.RedCount()});
      if (populations.size() > TPopulationHistory::Capacity) populations.pop_front();
    }
    if (aControl.Stop.load(std::memory_order_relaxed)) throw TStoppedAt{aGrid, aGeneration};
  };
  // One thread: the window's own generations may be using the pool.
  const TGridStepOptions options{BestLaneKernel(), 1};
  std::optional<TCycle> cycle;
  try {
    cycle = FindCycle(aSetup, TCycleLimits{aMaxGenerations}, options, watch, reached);
  } catch (const TStoppedAt& anAt) {
    TCubeRunResult stopped;
    stopped.Grid = anAt.Grid;
    stopped.Generations = anAt.Generation;
    stopped.Populations.assign(populations.begin(), populations.end());
    stopped.Stopped = true;
    return stopped;
  }
  if (!cycle) {
    TCubeRunResult none;
    none.Grid = aSetup.Grid;
    return none;
  }
  TCubeRunResult result = Walk(aSetup, cycle->Start, aControl);
  if (result.Stopped) return result;
  result.Cycle = cycle;
  if (cycle->Start > 0) return result;
  // The cube was on its cycle already: the generations that led to it tell
  // where the cycle began, as far as they reach.
  try {
    result.Entry = FindCycleEntry(aSetup, aHistory.Generation, cycle->Period, aHistory.Trail, options, [&] {
      watch();
      if (aControl.Stop.load(std::memory_order_relaxed)) throw TEntryStopped{};
    });
  } catch (const TEntryStopped&) {
    result.Entry = TCycleEntry{aHistory.Generation, aHistory.Generation == 0};
  }
  return result;
}

TCubeRunResult RunGenerations(const TGridSetup& aSetup, std::uint64_t aCount, TRunControl& aControl) {
  return Walk(aSetup, aCount, aControl);
}

TCubeRun::TCubeRun(QObject* aParent) : QObject(aParent) {
  FProgress.setInterval(ProgressMilliseconds);
  connect(&FProgress, &QTimer::timeout, this, [this] { emit Progress(Steps()); });
}

TCubeRun::~TCubeRun() {
  if (FThread == nullptr) return;
  FControl.Cancel = true;
  FThread->wait();
  delete FThread;
}

template <typename TRun>
bool TCubeRun::Start(bool aToCycle, TRun aRun) {
  if (Running()) return false;
  FControl.Cancel = false;
  FControl.Stop = false;
  FControl.Steps = 0;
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

bool TCubeRun::StartToCycle(const TGridSetup& aSetup, TRunHistory aHistory) {
  return Start(true, [this, aSetup, history = std::move(aHistory)] {
    return RunToCycle(aSetup, CycleLimit, FControl, history);
  });
}

bool TCubeRun::StartGenerations(const TGridSetup& aSetup, std::uint64_t aCount) {
  return Start(false, [this, aSetup, aCount] { return RunGenerations(aSetup, aCount, FControl); });
}

void TCubeRun::Cancel() {
  if (Running()) FControl.Cancel = true;
}

void TCubeRun::Stop() {
  if (Running()) FControl.Stop = true;
}

void TCubeRun::Ended() {
  FProgress.stop();
  FThread->wait();
  FThread->deleteLater();
  FThread = nullptr;
  std::optional<TCubeRunResult> result = std::exchange(FResult, std::nullopt);
  if (!FError.isEmpty())
    emit Failed(FError);
  else if (result && !FControl.Cancel)
    emit Finished(*result);
  else
    emit Cancelled();
}

}  // namespace tevix
