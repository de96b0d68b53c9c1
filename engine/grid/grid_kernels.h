#pragma once
// The counting and next-value kernels of TGridStep (grid_step.h), one per
// instruction set; only TGridStep calls them.

#include <cstddef>
#include <cstdint>

#include "engine/lanes/cube_lanes.h"
#include "engine/grid/next_value_tree.h"

namespace tevix {

struct TGridKernelArgs {
  const std::uint64_t* Green;
  const std::uint64_t* Red;
  std::uint64_t* NextGreen;
  std::uint64_t* NextRed;
  std::size_t Stride;          // words from a row to the next
  const std::uint64_t* Masks;  // the valid bits of word i at i mod MaskPeriod
  std::size_t MaskPeriod;      // a multiple of 8
  const TGridLeaves* Leaves;
};

// Next values of the words aBegin to aEnd - 1 (aEnd - aBegin a multiple of
// 8); aMaskPhase is aBegin's place in the mask period. Every word read lies
// within one row (the stride) and one word of the words written.
using TGridKernel = void (*)(const TGridKernelArgs& anArgs, std::size_t aBegin, std::size_t anEnd,
                             std::size_t aMaskPhase);

[[nodiscard]] TGridKernel GridKernel(TLaneKernel aKernel, bool aUseRedRule);

}  // namespace tevix
