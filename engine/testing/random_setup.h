#pragma once
// Random cubes for the tests that hold a faster engine against the plain
// step: rules with every kind of entry, both layers, both options.

#include <random>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_step.h"
#include "engine/cube/start_up.h"

namespace tevix::testing {

inline TRule RandomRule(std::mt19937& aRandom) {
  TRule rule{};
  for (TAction& action : rule) action = static_cast<TAction>(aRandom() % 3);
  return rule;
}

// aDensity in percent of cells alive (and, separately, red).
inline TCubeSetup RandomSetup(std::mt19937& aRandom, int aDensity = 30) {
  TCubeSetup setup;
  setup.Green = RandomRule(aRandom);
  setup.Red = RandomRule(aRandom);
  setup.UseRedRule = aRandom() % 2 == 0;
  setup.Use1ForMissing = aRandom() % 2 == 0;
  for (int k = 0; k < CellCountOfCube; ++k) {
    setup.State.SetGreen(k, static_cast<int>(aRandom() % 100) < aDensity);
    setup.State.SetRed(k, static_cast<int>(aRandom() % 100) < aDensity);
  }
  return setup;
}

// Mostly random cubes; every fourth a few living cells on one face under
// the start-up rules, turned at random, the kind that often comes back
// turned or mirrored.
inline TCubeSetup MixedSetup(std::mt19937& aRandom, int aRun) {
  TCubeSetup setup = RandomSetup(aRandom, static_cast<int>(aRandom() % 60));
  if (aRun % 4 != 0) return setup;
  setup.Green = RuleFromString(StartUpRuleGreen);
  setup.Red = RuleFromString(StartUpRuleRed);
  setup.State = {};
  const int face = static_cast<int>(aRandom() % 6);
  for (int i = 0, n = 3 + static_cast<int>(aRandom() % 4); i < n; ++i)
    setup.State.SetGreen(face * 16 + static_cast<int>(aRandom() % 16), true);
  return setup;
}

// A cube holding aSetup, stepped by TCubeLife::Process.
inline void Load(TCubeLife& aCube, const TCubeSetup& aSetup) {
  aCube.SetRuleGreen(aSetup.Green);
  aCube.SetRuleRed(aSetup.Red);
  aCube.SetUseRedRule(aSetup.UseRedRule);
  aCube.SetUse1ForMissing(aSetup.Use1ForMissing);
  ApplyState(aCube, aSetup.State);
}

}  // namespace tevix::testing
