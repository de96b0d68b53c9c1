#pragma once
// The generation step on a bare TCubeState, for the cycle finders, which step
// millions of generations and need neither the cell tree, nor the history,
// nor the pattern text that TCubeLife::Process records on every step.
//
// TCubeSetup is what decides a cube's future: the two rules with their
// count-8 entries, the three options and both layers of every cell. TCubeStep does what TCubeLife::Process does
// to the cells, with the same neighbour table and next-value tables.

#include <array>
#include <cstdint>

#include "engine/cube/cube_state.h"
#include "engine/rules/rule.h"
#include "engine/rules/rule_number.h"

namespace tevix {

class TCubeLife;

struct TCubeSetup {
  TRule Green{};
  TRule Red{};
  bool UseRedRule = false;
  bool Use1ForMissing = false;
  TCubeState State;
  bool UseCount8 = false;
  // The rules' count-8 entries, as TCubeLife keeps them: rule-number bits
  // BirthAt8Bit and DeathAt8Bit, in effect with UseCount8.
  TRuleNumber Count8Green = 0;
  TRuleNumber Count8Red = 0;
};

// Everything but the state.
[[nodiscard]] bool SameRules(const TCubeSetup& a, const TCubeSetup& b);

// The rules, options and both layers of aCube (rules as its cells hold them).
[[nodiscard]] TCubeSetup SetupOf(const TCubeLife& aCube);

class TCubeStep {
 public:
  explicit TCubeStep(const TCubeSetup& aSetup);

  // The state one generation after aState.
  [[nodiscard]] TCubeState operator()(const TCubeState& aState) const;
  // The state aCount generations after aState.
  [[nodiscard]] TCubeState Advance(TCubeState aState, std::uint64_t aCount) const;

 private:
  // The layers' next-value tables (cube_rules.h).
  std::uint32_t FGreenNext = 0;
  std::uint32_t FRedNext = 0;
  bool FUseRedRule = false;
  bool FUse1ForMissing = false;
};

}  // namespace tevix
