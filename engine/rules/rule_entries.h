#pragma once
// What each entry of a rule string does, for a rule field that tells the user
// as they type. The parser skips what does not fit without a word; this
// reading finds the same entries and says why each one is skipped, where it
// lies in the text, and which entries only repeat an earlier one.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tevix {

enum class TRuleEntryKind {
  Birth,            // 0,n,1 with n from 0 to 7
  Death,            // 1,n,0 with n from 0 to 7
  Birth8,           // 0,8,1: a birth at 8, with "count 8" on
  Death8,           // 1,8,0: a death at 8, with "count 8" on
  Repeated,         // a birth or death that an earlier entry already gives
  NotThreeFields,   // skipped: not "from,count,to"
  FromEqualsTo,     // skipped: the layer would keep its value anyway
  FromOrToNotABit,  // skipped: from or to is neither 0 nor 1
  CountOutOfRange,  // skipped: no count outside 0 to 8 has an entry
};

struct TRuleEntry {
  std::size_t Offset = 0;  // the trimmed entry's place in the text, in bytes
  std::size_t Length = 0;
  TRuleEntryKind Kind = TRuleEntryKind::NotThreeFields;
  int Count = 0;            // the count as read, where there are three fields
  bool HasBadNumber = false;  // a field that is not an integer was read as 0
};

// Blank entries (between two ";" or after the last) are left out.
[[nodiscard]] std::vector<TRuleEntry> ReadRuleEntries(std::string_view aText);

// Whether the entry changes the rule (TRule, counts 0 to 7): a birth or a
// death not given before.
[[nodiscard]] constexpr bool HasEffect(TRuleEntryKind aKind) {
  return aKind == TRuleEntryKind::Birth || aKind == TRuleEntryKind::Death;
}

// The rule-number bit (rule_number.h) that an entry of the kind and count
// sets: births, deaths and the count-8 entries have one.
[[nodiscard]] std::optional<int> EntryBit(TRuleEntryKind aKind, int aCount);

}  // namespace tevix
