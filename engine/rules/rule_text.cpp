#include "engine/rules/rule_text.h"

#include <stdexcept>

#include "engine/rules/rule_entries.h"
#include "engine/support/text_utils.h"

namespace tevix {

namespace {

std::string Quoted(std::string_view aText) { return '"' + std::string(aText) + '"'; }

// Why a text begun with B or S is not the notation; empty when it is.
std::string NotationError(std::string_view aText) {
  const std::size_t slash = aText.find('/');
  if (slash == std::string_view::npos) return "no \"/\" between the births and the survivals";
  const std::string_view births = aText.substr(0, slash);
  const std::string_view survivals = aText.substr(slash + 1);
  if (births.empty() || (births[0] != 'B' && births[0] != 'b')) return "the births come first, after \"B\"";
  if (survivals.empty() || (survivals[0] != 'S' && survivals[0] != 's')) return "the survivals come second, after \"S\"";
  for (const std::string_view list : {births.substr(1), survivals.substr(1)})
    for (const char c : list)
      if (c < '0' || c > '8') return Quoted(std::string_view(&c, 1)) + " is not a count from 0 to 8";
  return {};
}

// Why an entry that parses does nothing; empty when it has an effect.
std::string_view IdleReason(const TRuleEntry& anEntry, bool aUseCount8) {
  switch (anEntry.Kind) {
    case TRuleEntryKind::Birth:
    case TRuleEntryKind::Death:
      return {};
    case TRuleEntryKind::Birth8:
    case TRuleEntryKind::Death8:
      return aUseCount8 ? std::string_view() : "a count of 8 takes effect only with \"count 8\" on";
    case TRuleEntryKind::Repeated:
      return "an earlier entry gives the same";
    case TRuleEntryKind::FromEqualsTo:
      return "from and to are the same, so the layer keeps its value";
    case TRuleEntryKind::FromOrToNotABit:
      return "from and to must be 0 and 1, or 1 and 0";
    case TRuleEntryKind::CountOutOfRange:
      return "no cell has that count of living neighbours (0 to 8)";
    case TRuleEntryKind::NotThreeFields:
      break;
  }
  return {};
}

}  // namespace

TRuleText ParseRuleText(std::string_view aText, bool aUseCount8) {
  TRuleText result;
  const std::string_view text = Trim(aText);
  if (!text.empty() && (text[0] == 'B' || text[0] == 'b' || text[0] == 'S' || text[0] == 's')) {
    result.IsBirthSurvival = true;
    if (const auto notation = RuleNumberFromBirthSurvival(text)) {
      result.Number = notation->Number;
      result.NeedsCount8 = notation->NeedsCount8;
    } else {
      result.Error = std::string(text) + ": " + NotationError(text);
    }
    return result;
  }

  int number = 0;
  for (const TRuleEntry& entry : ReadRuleEntries(aText)) {
    const std::string where = "entry " + std::to_string(++number) + ", " +
                              Quoted(aText.substr(entry.Offset, entry.Length)) + ": ";
    if (entry.Kind == TRuleEntryKind::NotThreeFields || entry.HasBadNumber) {
      result.Error = where + "not three whole numbers";
      result.Number = 0;
      result.Hints.clear();
      return result;
    }
    if (const auto bit = EntryBit(entry.Kind, entry.Count)) result.Number |= TRuleNumber{1} << *bit;
    if (const std::string_view reason = IdleReason(entry, aUseCount8); !reason.empty())
      result.Hints.push_back(where + std::string(reason));
  }
  return result;
}

TRuleChoice RuleChoiceOf(std::string_view aText) {
  const TRuleText rule = ParseRuleText(aText, true);
  if (!rule.Parses()) throw std::invalid_argument(rule.Error);
  if (!rule.IsBirthSurvival) return {std::string(aText), false};
  return {CanonicalRuleString(rule.Number), rule.NeedsCount8};
}

}  // namespace tevix
