#pragma once
// Helpers of the tests of cubes of any size: random grids and rules, the
// kernels this processor runs, and how much work a heavy test may do.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/grid/cube_grid.h"
#include "engine/lanes/cube_lanes.h"
#include "engine/rules/cube_rules.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {

// aCount, or a tenth of it (at least one) under the sanitizers.
inline int Cases(int aCount) { return UnderSanitizers ? std::max(1, aCount / 10) : aCount; }

// Each layer of each cell on with its own chance.
inline TCubeGrid RandomGrid(int aSize, std::mt19937_64& aRandom, double aGreen, double aRed) {
  std::bernoulli_distribution green(aGreen);
  std::bernoulli_distribution red(aRed);
  TCubeGrid grid(aSize);
  for (std::int64_t k = 0; k < grid.CellCount(); ++k) {
    if (green(aRandom)) grid.SetGreen(k, true);
    if (red(aRandom)) grid.SetRed(k, true);
  }
  return grid;
}

// Any births and deaths, count 8's included, and any options.
inline TCubeRules RandomRules(std::mt19937_64& aRandom) {
  TCubeRules rules;
  rules.Green = static_cast<TRuleNumber>(aRandom() & 0x3FFFF);
  rules.Red = static_cast<TRuleNumber>(aRandom() & 0x3FFFF);
  rules.UseRedRule = aRandom() % 2 == 0;
  rules.Use1ForMissing = aRandom() % 2 == 0;
  rules.UseCount8 = aRandom() % 2 == 0;
  return rules;
}

inline bool KernelRuns(TLaneKernel aKernel) {
  const auto available = AvailableLaneKernels();
  return std::find(available.begin(), available.end(), aKernel) != available.end();
}

inline std::string KernelTestName(TLaneKernel aKernel) {
  return aKernel == TLaneKernel::Portable ? "Portable" : aKernel == TLaneKernel::Avx2 ? "Avx2" : "Avx512";
}

}  // namespace tevix::testing
