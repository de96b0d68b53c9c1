#pragma once
// The effect of a rule string as a number, and the birth/survival notation.
//
// A rule string can do two things per count n: bring an off layer on (a
// birth) and switch an on layer off (a death). Rule number r holds the
// births at 0-7 in bits 0-7 and the deaths at 0-7 in bits 8-15, so each
// layer's rules without count 8 have exactly 65,536 effects. A count of 8
// has bits of its own, bit 16 a birth at 8 and bit 17 a death at 8
// (cube_rules.h names them): they take effect only with "count 8" on, and
// with them the layer has 262,144 effects. A TRule has no entry for a count
// of 8: RuleFromNumber leaves bits 16 and 17 out and RuleNumberOf gives
// neither.
//
// Birth/survival ("B3/S23"): B lists the counts that switch an off layer on,
// S the counts at which an on layer stays on, both 0 to 8, as Life's
// notation means them. Without "count 8" a count of 8 always keeps the
// layer's value, so the notation of what runs then holds 8 in S and never in
// B.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rules/rule.h"

namespace tevix {

using TRuleNumber = std::uint32_t;
inline constexpr int RuleNumberCount = 65536;              // without "count 8"
inline constexpr int RuleNumberCountWithCount8 = 262144;  // with it

[[nodiscard]] constexpr int RuleNumberSpace(bool aUseCount8) {
  return aUseCount8 ? RuleNumberCountWithCount8 : RuleNumberCount;
}

// Entries 0-15 from bits 0-15.
[[nodiscard]] TRule RuleFromNumber(TRuleNumber aNumber);
// Reads only acLive in entries 0-7 and acDie in entries 8-15: a rule given
// entry by entry may hold other actions, which no number stands for.
[[nodiscard]] TRuleNumber RuleNumberOf(const TRule& aRule);
// A rule string's whole effect, count-8 entries ("0,8,1", "1,8,0") included:
// RuleNumberOf(RuleFromString(aText)) and bits 16 and 17.
[[nodiscard]] TRuleNumber RuleNumberOfString(std::string_view aText);

// The rule string with the same effect: births, then deaths, each by
// ascending count from 0 to 7, then "0,8,1" and "1,8,0" where the number has
// them, joined by "; ". The rule of no entry gives the empty text.
[[nodiscard]] std::string CanonicalRuleString(TRuleNumber aNumber);

// The notation of what runs: "B3/S2358" for the start-up green rule, which
// runs without "count 8". With aUseCount8, B and S hold 8 as bits 16 and 17
// say; without it, S holds 8 and B does not, whatever they say.
[[nodiscard]] std::string BirthSurvivalText(TRuleNumber aNumber, bool aUseCount8 = false);

struct TBirthSurvival {
  TRuleNumber Number = 0;
  // The notation means something only "count 8" runs: a birth at 8, or no
  // survival at 8.
  bool NeedsCount8 = false;
  friend bool operator==(const TBirthSurvival&, const TBirthSurvival&) = default;
};

// Reads "B…/S…": letters in either case, digits 0-8 in any order and
// repeated, either list may be empty, blanks around the whole text allowed.
// Anything else gives no value (ParseRuleText says why).
[[nodiscard]] std::optional<TBirthSurvival> RuleNumberFromBirthSurvival(std::string_view aText);

}  // namespace tevix
