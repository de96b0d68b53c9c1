#pragma once
// The step kernels of the soup lanes (soup_lanes.h), one per instruction
// set; only StepSoupLanes calls them.
//
// Every lane of a block runs one set of rules, so the next value of a layer
// is a function of the count alone, known before the step: Off(n) ^ (value
// & Flip(n)), where Off is the leaf of an off layer (cube_rules.h's
// next-value table) and Flip where an on layer's differs. For the counts 0
// to 7 each of the two is one of 256 tables, and the kernels hold the
// selection tree of every table compiled (next_value_tree.h); a count of 8
// is set right afterwards where its leaves differ from those of 0.

#include <cstddef>
#include <cstdint>

#include "engine/lanes/cube_lanes.h"
#include "engine/grid/next_value_tree.h"

namespace tevix {

inline constexpr int MostSoupKernelComparisons = 4;

// One layer's rule as the kernels take it.
struct TSoupLayerRule {
  std::uint8_t Off = 0;   // bit n: Off(n), n = 0 to 7
  std::uint8_t Flip = 0;  // bit n: Flip(n)
  // Where the leaves of a count of 8 differ from those of 0: all ones or
  // all zeros.
  std::uint64_t Off8 = 0;
  std::uint64_t Flip8 = 0;
};

[[nodiscard]] TSoupLayerRule SoupLayerRule(const std::uint64_t (&anOff)[9], const std::uint64_t (&anOn)[9]);

struct TSoupKernelArgs {
  int Size;
  const std::uint64_t* Green;
  const std::uint64_t* Red;  // null without the red rule, and so the next three
  std::uint64_t* NextGreen;
  std::uint64_t* NextRed;
  TSoupLayerRule GreenRule;
  TSoupLayerRule RedRule;
  // The planes to compare the new one with, and where each one's lanes that
  // differ go (a vector's worth of words).
  const std::uint64_t* CompareGreen[MostSoupKernelComparisons];
  const std::uint64_t* CompareRed[MostSoupKernelComparisons];
  std::uint64_t* Differs[MostSoupKernelComparisons];
};

// The cells of every face (not the padding) of the next planes.
using TSoupKernel = void (*)(const TSoupKernelArgs& anArgs);

// aCount8: the rules' leaves of a count of 8 differ from those of 0 in some
// layer that runs. Throws std::invalid_argument for a kernel not built.
[[nodiscard]] TSoupKernel SoupKernel(TLaneKernel aKernel, bool aUseRedRule, int aComparisons, bool aCount8);

}  // namespace tevix
