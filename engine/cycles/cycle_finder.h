#pragma once
// Every run of the cube ends in a cycle: it has only 2^192 states. The
// finders step a copy of a cube's setup until the first generation j whose
// state (both layers of every cell) equals, or is a symmetric image of, the
// state of an earlier generation i, counting the given state as generation 0,
// and report start i and period j - i: both the least possible.
//
// Memory stays bounded: the states seen are kept in a table up to
// TableSize of them; past that, Brent's algorithm finds the period in
// constant memory and a second walk from generation 0 the start.

#include <cstdint>
#include <optional>

#include "engine/cube/cube_step.h"

namespace tevix {

struct TCycle {
  std::uint64_t Start = 0;
  std::uint64_t Period = 0;
  // The state that repeats is the empty cube (a still life then).
  bool Empty = false;
  // The symmetry (index into CubeSymmetries()) that takes the state at Start
  // to the state at Start + Period; 0, the identity, from FindCycle.
  int Symmetry = 0;
};

struct TCycleLimits {
  // A repeat must come at generation MaxGenerations or earlier.
  std::uint64_t MaxGenerations = 1'000'000;
  // States kept in the table before Brent's algorithm takes over.
  std::size_t TableSize = std::size_t{1} << 22;
};

// The first exact repeat; no value when there is none within the limit.
[[nodiscard]] std::optional<TCycle> FindCycle(const TCubeSetup& aSetup, const TCycleLimits& aLimits = {});

// The first repeat up to the cube's 48 symmetries, the identity included.
// Its start is the exact cycle's start whenever both are within the limit:
// a state that comes back turned lies on the cycle already.
[[nodiscard]] std::optional<TCycle> FindSymmetricCycle(const TCubeSetup& aSetup,
                                                       const TCycleLimits& aLimits = {});

}  // namespace tevix
