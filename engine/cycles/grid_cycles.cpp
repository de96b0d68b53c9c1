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
  void Add(TCubeGrid aGrid) { FSeen.emplace(std::move(aGrid), FSeen.size()); }
  [[nodiscard]] std::size_t Size() const { return FSeen.size(); }
  void Clear() { FSeen = {}; }

 private:
  std::unordered_map<TCubeGrid, std::uint64_t, TCubeGridHash> FSeen;
};

// A state of the exact walk: a loaded step, moved on where it lies, so that
// a generation costs one step and nothing more (no copy in and out, no
// room taken). Only the table and the answer read its cells out.
class TGridWalker {
 public:
  TGridWalker(const TGridSetup& aSetup, const TGridStepOptions& anOptions) : FStep(aSetup.Grid.Size(), anOptions) {
    FStep.SetRules(aSetup.Rules);
    FStep.Load(aSetup.Grid);
  }
  void Step() { FStep.Step(); }
  [[nodiscard]] TCubeGrid State() const { return FStep.State(); }
  [[nodiscard]] bool Empty() const { return FStep.GreenCount() == 0 && FStep.RedCount() == 0; }
  friend bool operator==(const TGridWalker& aLeft, const TGridWalker& aRight) {
    return aLeft.FStep.SameState(aRight.FStep);
  }

 private:
  TGridStep FStep;
};

// The table of the exact walk, over the walkers' cells.
class TWalkerTable {
 public:
  [[nodiscard]] std::optional<std::uint64_t> Find(const TGridWalker& aState) const { return FGrids.Find(aState.State()); }
  void Add(const TGridWalker& aState) { FGrids.Add(aState.State()); }
  [[nodiscard]] std::size_t Size() const { return FGrids.Size(); }
  void Clear() { FGrids.Clear(); }

 private:
  TGridTable FGrids;
};

// A table that would hold fewer states than this saves too few steps to
// pay for itself: Brent's algorithm alone runs then.
constexpr std::size_t FewestTableStates = 1024;

std::size_t TableSize(const TGridSetup& aSetup, const TCycleLimits& aLimits) {
  const std::size_t fits = GridCycleTableBytes / aSetup.Grid.Bytes();
  return fits < FewestTableStates ? 0 : std::min(aLimits.TableSize, fits);
}

// The exact cycle; anAtStart then holds the walker at its start.
std::optional<TCycle> ExactCycle(const TGridSetup& aSetup, const TCycleLimits& aLimits, const TGridStepOptions& aStep,
                                 const TGridStepWatch& aWatch, const TGridReached& aReached,
                                 std::optional<TGridWalker>& anAtStart) {
  const TGridWalker start(aSetup, aStep);
  const auto step = [&aWatch](TGridWalker& aState) {
    if (aWatch) aWatch();
    aState.Step();
  };
  TWalkerTable table;
  TGridWalker atStart = start;
  // The walker's cells are read out only for a caller that asks for them.
  const auto reached = [&aReached](const TGridWalker& aState, std::uint64_t aGeneration) {
    if (aReached) aReached(aState.State(), aGeneration);
  };
  const auto repeat =
      FirstRepeat(start, step, aLimits.MaxGenerations, table, TableSize(aSetup, aLimits), &atStart, reached);
  if (!repeat) return std::nullopt;
  const TCycle cycle{repeat->Start, repeat->Period, atStart.Empty(), 0};
  anAtStart = std::move(atStart);
  return cycle;
}

// One step of a grid given by value, through a step made once: for the
// canonical images, which are grids of their own.
class TStepper {
 public:
  TStepper(const TGridSetup& aSetup, const TGridStepOptions& anOptions) : FStep(aSetup.Grid.Size(), anOptions) {
    FStep.SetRules(aSetup.Rules);
  }
  TCubeGrid Advance(const TCubeGrid& aGrid, std::uint64_t aCount) const {
    FStep.Load(aGrid);
    FStep.Advance(aCount);
    return FStep.State();
  }

 private:
  mutable TGridStep FStep;
};

}  // namespace

std::optional<TCycle> FindCycle(const TGridSetup& aSetup, const TCycleLimits& aLimits, const TGridStepOptions& aStep,
                                const TGridStepWatch& aWatch, const TGridReached& aReached) {
  std::optional<TGridWalker> atStart;
  return ExactCycle(aSetup, aLimits, aStep, aWatch, aReached, atStart);
}

TGridCycles FindCycles(const TGridSetup& aSetup, const TCycleLimits& aLimits, const TGridStepOptions& aStep) {
  TGridCycles cycles;
  std::optional<TGridWalker> atStart;
  cycles.Exact = ExactCycle(aSetup, aLimits, aStep, {}, {}, atStart);
  if (cycles.Exact) {
    // Starts agree. The generations after the start whose state is the
    // start's, turned or not, are closed under sums and repeat with the
    // exact period, so the least of them divides it: only the divisors need
    // a look, and at the period itself the state is back as it was.
    const TCycle& exact = *cycles.Exact;
    cycles.Symmetric = exact;
    if (exact.Period == 1) return cycles;
    const TGridImages images(atStart->State());
    for (std::uint64_t period = 1; period <= exact.Period / 2; ++period) {
      atStart->Step();
      if (exact.Period % period != 0) continue;
      if (const int symmetry = images.Find(atStart->State()); symmetry >= 0) {
        cycles.Symmetric->Period = period;
        cycles.Symmetric->Symmetry = symmetry;
        break;
      }
    }
    return cycles;
  }

  // Stepping commutes with the symmetries, so the canonical images follow
  // a step of their own.
  const TStepper step(aSetup, aStep);
  const auto canonicalStep = [&step](TCubeGrid& aGrid) { aGrid = CanonicalGrid(step.Advance(aGrid, 1)); };
  TGridTable table;
  const auto repeat = FirstRepeat(CanonicalGrid(aSetup.Grid), canonicalStep, aLimits.MaxGenerations, table,
                                  TableSize(aSetup, aLimits));
  if (!repeat) return cycles;
  const TCubeGrid from = step.Advance(aSetup.Grid, repeat->Start);
  const TCubeGrid to = step.Advance(from, repeat->Period);
  cycles.Symmetric = TCycle{repeat->Start, repeat->Period, from.Empty(), SymmetryBetween(from, to)};
  return cycles;
}

std::optional<TCycle> FindSymmetricCycle(const TGridSetup& aSetup, const TCycleLimits& aLimits,
                                         const TGridStepOptions& aStep) {
  return FindCycles(aSetup, aLimits, aStep).Symmetric;
}

}  // namespace tevix
