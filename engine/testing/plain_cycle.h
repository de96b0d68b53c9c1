#pragma once
// The plain cycle finder the lanes are checked against: step a TCubeLife
// with Process and keep every state seen with its generation, until the
// first repeat or the limit.

#include <memory>
#include <unordered_map>

#include "engine/cube/cube_life.h"
#include "engine/lanes/lane_cycles.h"
#include "engine/rules/rule_number.h"

namespace tevix::testing {

inline std::unique_ptr<TCubeLife> PlainCube(const TRule& aGreen, const TRule& aRed, bool aUseRed, bool aUse1,
                                            const TCubeState& aState) {
  auto cube = std::make_unique<TCubeLife>(1);
  cube->SetRuleGreen(aGreen);
  cube->SetRuleRed(aRed);
  cube->SetUseRedRule(aUseRed);
  cube->SetUse1ForMissing(aUse1);
  ApplyState(*cube, aState);
  return cube;
}

// A cube running rule numbers, their count-8 bits included.
inline std::unique_ptr<TCubeLife> PlainCube(TRuleNumber aGreen, TRuleNumber aRed, bool aUseRed, bool aUse1,
                                            bool aUseCount8, const TCubeState& aState) {
  auto cube = PlainCube(RuleFromNumber(aGreen), RuleFromNumber(aRed), aUseRed, aUse1, aState);
  cube->SetCount8Green(aGreen);
  cube->SetCount8Red(aRed);
  cube->SetUseCount8(aUseCount8);
  return cube;
}

// State: at the cycle's start, or at the limit without a cycle.
inline TLaneCycle PlainCycle(const TLaneJob& aJob, bool aUseRed, bool aUse1, int aLimit, bool aUseCount8 = false) {
  const auto cube = PlainCube(aJob.Green, aJob.Red, aUseRed, aUse1, aUseCount8, aJob.Start);
  std::unordered_map<TCubeState, int, TCubeStateHash> seen;
  TCubeState state = aJob.Start;
  for (int generation = 0; generation <= aLimit; ++generation) {
    const auto [at, inserted] = seen.emplace(state, generation);
    if (!inserted) return {TLaneVerdict::Cycle, at->second, generation - at->second, state};
    if (generation == aLimit) break;
    cube->Process();
    state = StateOf(*cube);
  }
  return {TLaneVerdict::NoCycle, 0, 0, state};
}

}  // namespace tevix::testing
