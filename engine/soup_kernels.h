#pragma once
// The step kernels of the soup lanes (soup_lanes.h), one per instruction
// set; only StepSoupLanes calls them.

#include <cstddef>
#include <cstdint>

#include "cube_lanes.h"
#include "next_value_tree.h"

namespace tevix {

inline constexpr int MostSoupKernelComparisons = 4;

struct TSoupKernelArgs {
  int Size;
  const std::uint64_t* Green;
  const std::uint64_t* Red;  // null without the red rule, and so the next three
  std::uint64_t* NextGreen;
  std::uint64_t* NextRed;
  const TGridLeaves* Leaves;
  // The planes to compare the new one with, and where each one's lanes that
  // differ go (a vector's worth of words).
  const std::uint64_t* CompareGreen[MostSoupKernelComparisons];
  const std::uint64_t* CompareRed[MostSoupKernelComparisons];
  std::uint64_t* Differs[MostSoupKernelComparisons];
};

// The cells of every face (not the padding) of the next planes.
using TSoupKernel = void (*)(const TSoupKernelArgs& anArgs);

// Throws std::invalid_argument for a kernel not built.
[[nodiscard]] TSoupKernel SoupKernel(TLaneKernel aKernel, bool aUseRedRule, int aComparisons);

}  // namespace tevix
