#pragma once
// The effect of a rule string as a number, and the birth/survival notation.
//
// A rule string can do two things per count n (0 to 7): bring an off layer
// on (a birth, entry n = acLive) and switch an on layer off (a death, entry
// 8 + n = acDie). Rule number r holds the births in bits 0-7 and the deaths
// in bits 8-15, so each layer's rule strings have exactly 65,536 effects.
//
// Birth/survival ("B3/S23"): B lists the counts that switch an off layer on,
// S the counts at which an on layer stays on. A count of 8 has no rule entry
// and always keeps the layer's value, so S always holds 8 and B never does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rule.h"

namespace tevix {

using TRuleNumber = std::uint16_t;
inline constexpr int RuleNumberCount = 65536;

[[nodiscard]] TRule RuleFromNumber(TRuleNumber aNumber);
// Reads only acLive in entries 0-7 and acDie in entries 8-15: a rule given
// entry by entry may hold other actions, which no number stands for.
[[nodiscard]] TRuleNumber RuleNumberOf(const TRule& aRule);

// The rule string with the same effect: births, then deaths, each by
// ascending count, joined by "; ". The rule of no entry gives the empty text.
[[nodiscard]] std::string CanonicalRuleString(TRuleNumber aNumber);

// "B3/S2358" for the start-up green rule. Like the number, it reads only
// births in entries 0-7 and deaths in entries 8-15.
[[nodiscard]] std::string BirthSurvivalText(TRuleNumber aNumber);

// Reads "B…/S…": letters in either case, digits 0-8 in any order and
// repeated, either list may be empty, blanks around the whole text allowed.
// Anything else gives no value. B8 adds nothing and S without 8 kills
// nothing: a count of 8 has no entry.
[[nodiscard]] std::optional<TRuleNumber> RuleNumberFromBirthSurvival(std::string_view aText);

}  // namespace tevix
