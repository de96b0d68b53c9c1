#pragma once
// Checking a rule text before it is applied, as a rule field and the
// runner's --green and --red read it: the rule-string syntax ("0,3,1;
// 1,2,0") or the birth/survival notation ("B3/S23"). RuleFromString reads
// any text and skips what does not fit; this says whether the text means a
// rule at all, what the rule is, and which of its entries do nothing.
//
// A text does not parse when an entry is not three whole numbers (as
// StrToIntDef reads them: decimal or hexadecimal), or when a text begun with
// B or S is not the notation. Blank entries and the empty text are fine (the
// empty text is the rule of no entry). Entries that parse but do nothing are
// no error, only hints: "1,5,1" (from equals to), "0,3,2" (to is no bit),
// "0,9,1" (no such count), a repeated entry, and "0,8,1" or "1,8,0" while
// "count 8" is off.

#include <string>
#include <string_view>
#include <vector>

#include "engine/rules/rule_number.h"

namespace tevix {

struct TRuleText {
  // Empty when the text parses, else one line naming the bad part:
  // `entry 2, "hello": not three whole numbers`,
  // `B3/S2x: "x" is not a count from 0 to 8`.
  std::string Error;
  // What the text means when it parses: its whole effect, count-8 bits
  // included (for a rule string, RuleNumberOfString).
  TRuleNumber Number = 0;
  bool IsBirthSurvival = false;
  // The notation means a birth at 8 or no survival at 8, which only "count
  // 8" runs (RuleNumberFromBirthSurvival). Always false for a rule string,
  // whose count-8 entries are hints while "count 8" is off.
  bool NeedsCount8 = false;
  // One line for each entry that parses but does nothing, in text order:
  // `entry 5, "1,5,1": from and to are the same, so the layer keeps its value`.
  std::vector<std::string> Hints;

  [[nodiscard]] bool Parses() const { return Error.empty(); }
};

[[nodiscard]] TRuleText ParseRuleText(std::string_view aText, bool aUseCount8);

// What a rule field stores for a text in either notation: a rule string as
// it is, "B…/S…" as its rule string, and whether the notation needs count 8
// switched on. Throws std::invalid_argument with the parse error's line.
struct TRuleChoice {
  std::string RuleString;
  bool NeedsCount8 = false;
};
[[nodiscard]] TRuleChoice RuleChoiceOf(std::string_view aText);

}  // namespace tevix
