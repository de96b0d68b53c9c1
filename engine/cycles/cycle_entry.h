#pragma once
// Where the cycle a run is already in began. A cycle finder started from a
// state on its cycle can only call that state the start; the generations
// that led to it, kept as a trail of hashes (state_trail.h), tell the true
// start: the first generation whose state comes back a period later. For the
// latest generations of the trail, a period later lies beyond it, so the
// search steps on from the trail's last state, at most a period.

#include <cstdint>

#include "engine/cycles/grid_cycles.h"
#include "engine/cycles/state_trail.h"

namespace tevix {

struct TCycleEntry {
  // The first generation of the cycle the trail shows.
  std::uint64_t Generation = 0;
  // False when the trail begins inside the cycle (past generation 0): the
  // cycle may have begun before it, at Generation or earlier.
  bool Exact = false;
};

// aSetup is the state of generation aGeneration, on a cycle of exactly
// aPeriod generations; aTrail should end with it. A trail that does not (or
// is empty) is no help: the answer is then aGeneration, exact only at 0.
// aWatch is called before every generation stepped.
[[nodiscard]] TCycleEntry FindCycleEntry(const TGridSetup& aSetup, std::uint64_t aGeneration, std::uint64_t aPeriod,
                                         const TStateTrail& aTrail, const TGridStepOptions& aStep = {},
                                         const TGridStepWatch& aWatch = {});

}  // namespace tevix
