#pragma once
// Life as Life programs run it, on the cube's surface: the green layer runs
// B3/S23 (or another birth/survival rule, such as the rule a pattern file
// names), the red layer's rule is off, so its cells die out, and "count 8"
// is on, so that 8 living neighbours count as they do in Life (no birth, a
// death) rather than keep the layer as it is. The red rule string and "1 for
// missing" stay as they were: Life mode changes no more than it must.
//
// The window's Life command and the runner's --life both take it from here.

#include <string_view>

#include "engine/rules/cube_rules.h"
#include "engine/rules/rule_number.h"

namespace tevix {

inline constexpr std::string_view LifeRuleText = "B3/S23";
// B3/S23 as a rule number: a birth at 3; a death at 0, 1 and 4 to 8.
inline constexpr TRuleNumber LifeRuleNumber = 0x8 | 0xF300 | (TRuleNumber{1} << DeathAt8Bit);

// aRules in Life mode with aGreen as the green layer's rule.
[[nodiscard]] constexpr TCubeRules InLifeMode(TCubeRules aRules, TRuleNumber aGreen = LifeRuleNumber) {
  aRules.Green = aGreen;
  aRules.UseRedRule = false;
  aRules.UseCount8 = true;
  return aRules;
}

// aRules run aGreen as Life mode runs it.
[[nodiscard]] constexpr bool RunsInLifeMode(const TCubeRules& aRules, TRuleNumber aGreen = LifeRuleNumber) {
  return aRules.Green == aGreen && !aRules.UseRedRule && aRules.UseCount8;
}

}  // namespace tevix
