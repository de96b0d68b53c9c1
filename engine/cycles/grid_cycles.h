#pragma once
// Cycles of cubes of any size, with the meaning of the size-4 finders
// (cycle_finder.h): the first generation j whose state equals, or is a
// symmetric image of, the state of an earlier generation i, counting the
// given state as generation 0; start i and period j - i, both the least
// possible.
//
// Memory stays within a few states for large cubes: states are kept in a
// table only while it stays under GridCycleTableBytes and only for cubes
// small enough to keep a thousand of them (up to size 84); past that
// Brent's algorithm holds two. The states are stepped where they lie, so a
// generation costs one step of the grid and no copy. The symmetric finder
// goes on from the exact cycle's start when there is one; else it steps
// canonical images (grid_symmetry.h), since the symmetries commute with the
// step.

#include <functional>
#include <optional>

#include "engine/grid/cube_grid.h"
#include "engine/rules/cube_rules.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/grid/grid_step.h"

namespace tevix {

struct TGridSetup {
  TCubeRules Rules;
  TCubeGrid Grid;
};

// Called before every generation a finder steps (so a long search can
// report how far it is and be stopped: what it throws goes on out of the
// finder).
using TGridStepWatch = std::function<void()>;
// Called before every generation a finder steps with the furthest state it
// has reached and that state's generation, counting the given state as 0:
// a caller that stops the search by throwing can keep where it got to.
using TGridReached = std::function<void(const TCubeGrid& aGrid, std::uint64_t aGeneration)>;

// TCycleLimits's TableSize bounds the table in states, this in bytes.
inline constexpr std::size_t GridCycleTableBytes = std::size_t{16} << 20;

[[nodiscard]] std::optional<TCycle> FindCycle(const TGridSetup& aSetup, const TCycleLimits& aLimits = {},
                                              const TGridStepOptions& aStep = {}, const TGridStepWatch& aWatch = {},
                                              const TGridReached& aReached = {});
// TCycle::Symmetry indexes CubeSymmetries(), as at size 4.
[[nodiscard]] std::optional<TCycle> FindSymmetricCycle(const TGridSetup& aSetup, const TCycleLimits& aLimits = {},
                                                       const TGridStepOptions& aStep = {});

// Both answers, FindCycle's and FindSymmetricCycle's, for the price of the
// exact one and at most half its period more when it is within the limit.
struct TGridCycles {
  std::optional<TCycle> Exact;
  std::optional<TCycle> Symmetric;
};
[[nodiscard]] TGridCycles FindCycles(const TGridSetup& aSetup, const TCycleLimits& aLimits = {},
                                     const TGridStepOptions& aStep = {});

}  // namespace tevix
