#include "engine/cycles/grid_cycles.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/cycles/first_repeat.h"
#include "engine/cycles/grid_symmetry.h"

namespace tevix {

namespace {

class TGridTable {
 public:
  [[nodiscard]] std::optional<std::uint64_t> Find(const TCubeGrid& aGrid) const {
    const auto found = FSeen.find(aGrid);
    return found == FSeen.end() ? std::nullopt : std::optional<std::uint64_t>(found->second);
  }
  void Add(const TCubeGrid& aGrid) { FSeen.emplace(aGrid, FSeen.size()); }
  [[nodiscard]] std::size_t Size() const { return FSeen.size(); }
  void Clear() { FSeen = {}; }

 private:
  std::unordered_map<TCubeGrid, std::uint64_t, TCubeGridHash> FSeen;
};

// A table that would hold fewer states than this saves too few steps to
// pay for itself: Brent's algorithm alone runs then.
constexpr std::size_t FewestTableStates = 1024;

std::size_t TableSize(const TGridSetup& aSetup, const TCycleLimits& aLimits) {
  const std::size_t fits = GridCycleTableBytes / aSetup.Grid.Bytes();
  return fits < FewestTableStates ? 0 : std::min(aLimits.TableSize, fits);
}

// One step of the grid per call, through a step made once.
class TStepper {
 public:
  TStepper(const TGridSetup& aSetup, const TGridStepOptions& anOptions, TGridStepWatch aWatch = {})
      : FStep(aSetup.Grid.Size(), anOptions), FWatch(std::move(aWatch)) {
    FStep.SetRules(aSetup.Rules);
  }
  TCubeGrid operator()(const TCubeGrid& aGrid) const {
    if (FWatch) FWatch();
    return Advance(aGrid, 1);
  }
  TCubeGrid Advance(const TCubeGrid& aGrid, std::uint64_t aCount) const {
    FStep.Load(aGrid);
    FStep.Advance(aCount);
    return FStep.State();
  }

 private:
  mutable TGridStep FStep;
  TGridStepWatch FWatch;
};

}  // namespace

std::optional<TCycle> FindCycle(const TGridSetup& aSetup, const TCycleLimits& aLimits, const TGridStepOptions& aStep,
                                const TGridStepWatch& aWatch, const TGridReached& aReached) {
  const TStepper step(aSetup, aStep, aWatch);
  TGridTable table;
  const auto reached = [&aReached](const TCubeGrid& aGrid, std::uint64_t aGeneration) {
    if (aReached) aReached(aGrid, aGeneration);
  };
  const auto repeat =
      FirstRepeat(aSetup.Grid, step, aLimits.MaxGenerations, table, TableSize(aSetup, aLimits), reached);
  if (!repeat) return std::nullopt;
  return TCycle{repeat->Start, repeat->Period, step.Advance(aSetup.Grid, repeat->Start).Empty(), 0};
}

std::optional<TCycle> FindSymmetricCycle(const TGridSetup& aSetup, const TCycleLimits& aLimits,
                                         const TGridStepOptions& aStep) {
  const TStepper step(aSetup, aStep);
  std::uint64_t start = 0;
  std::uint64_t period = 0;
  if (const auto exact = FindCycle(aSetup, aLimits, aStep)) {
    // Starts agree: the least period is the first return of the start's
    // state, turned or not, within one exact period.
    start = exact->Start;
    const TCubeGrid first = step.Advance(aSetup.Grid, start);
    const TGridImages images(first);
    TCubeGrid x = first;
    for (period = 1; period < exact->Period; ++period) {
      x = step(x);
      if (images.Find(x) >= 0) break;
    }
  } else {
    const auto canonicalStep = [&step](const TCubeGrid& aGrid) { return CanonicalGrid(step(aGrid)); };
    TGridTable table;
    const auto repeat = FirstRepeat(CanonicalGrid(aSetup.Grid), canonicalStep, aLimits.MaxGenerations, table,
                                    TableSize(aSetup, aLimits));
    if (!repeat) return std::nullopt;
    start = repeat->Start;
    period = repeat->Period;
  }
  const TCubeGrid from = step.Advance(aSetup.Grid, start);
  const TCubeGrid to = step.Advance(from, period);
  return TCycle{start, period, from.Empty(), SymmetryBetween(from, to)};
}

}  // namespace tevix
