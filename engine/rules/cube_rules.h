#pragma once
// What decides a cube's future besides its cells, at any size: each layer's
// rule as a rule number (rule_number.h), and the options. And the one
// next-value rule every step uses, as a table of 18 bits.
//
// A layer with value v and n living neighbours (0 to 8) becomes bit v * 9 + n
// of its table: off, it comes on when the rule has a birth at n; on, it goes
// off when the rule has a death at n; otherwise it keeps its value. A count
// of 8 keeps the value unless "count 8" is on.

#include <cstdint>

#include "engine/rules/rule_number.h"

namespace tevix {

struct TCubeRules {
  TRuleNumber Green = 0;
  TRuleNumber Red = 0;
  bool UseRedRule = false;      // off: every cell's red layer ends up off
  bool Use1ForMissing = false;  // the 24 corner cells count a living eighth neighbour
  bool UseCount8 = false;       // rule entries with a count of 8 take effect

  friend bool operator==(const TCubeRules&, const TCubeRules&) = default;
};

// Bit n (0-7) of a rule number: a birth at n; bit 8 + n: a death at n.
// Count 8 has bits of its own above them, used only with "count 8" on.
inline constexpr int BirthAt8Bit = 16;
inline constexpr int DeathAt8Bit = 17;
inline constexpr std::uint32_t Count8Bits = (std::uint32_t{1} << BirthAt8Bit) | (std::uint32_t{1} << DeathAt8Bit);

// The rule that runs: without "count 8" its bits have no effect.
[[nodiscard]] constexpr std::uint32_t RuleThatRuns(std::uint32_t aRule, bool aUseCount8) {
  return aUseCount8 ? aRule : aRule & ~Count8Bits;
}

[[nodiscard]] constexpr bool HasBirthAt(std::uint32_t aRule, int aCount) {
  return ((aRule >> (aCount < 8 ? aCount : BirthAt8Bit)) & 1U) != 0;
}
[[nodiscard]] constexpr bool HasDeathAt(std::uint32_t aRule, int aCount) {
  return ((aRule >> (aCount < 8 ? 8 + aCount : DeathAt8Bit)) & 1U) != 0;
}

// The layer's next value for every value and count: bit v * 9 + n.
[[nodiscard]] constexpr std::uint32_t NextValueTable(std::uint32_t aRule, bool aUseCount8) {
  std::uint32_t table = 0;
  for (int n = 0; n <= 8; ++n) {
    const bool counts = n < 8 || aUseCount8;
    if (counts && HasBirthAt(aRule, n)) table |= std::uint32_t{1} << n;
    if (!(counts && HasDeathAt(aRule, n))) table |= std::uint32_t{1} << (9 + n);
  }
  return table;
}

[[nodiscard]] constexpr bool NextValue(std::uint32_t aTable, bool aValue, int aCount) {
  return ((aTable >> ((aValue ? 9 : 0) + aCount)) & 1U) != 0;
}

}  // namespace tevix
