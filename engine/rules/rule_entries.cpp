#include "engine/rules/rule_entries.h"

#include <array>

#include "engine/rules/cube_rules.h"
#include "engine/rules/rule.h"
#include "engine/support/text_utils.h"

namespace tevix {

namespace {

// Not an integer as the parser reads one: two different defaults both come back.
bool IsBadNumber(std::string_view aField) { return StrToIntDef(aField, 0) == 0 && StrToIntDef(aField, 1) == 1; }

}  // namespace

std::optional<int> EntryBit(TRuleEntryKind aKind, int aCount) {
  switch (aKind) {
    case TRuleEntryKind::Birth:
      return aCount;
    case TRuleEntryKind::Death:
      return 8 + aCount;
    case TRuleEntryKind::Birth8:
      return BirthAt8Bit;
    case TRuleEntryKind::Death8:
      return DeathAt8Bit;
    default:
      return std::nullopt;
  }
}

std::vector<TRuleEntry> ReadRuleEntries(std::string_view aText) {
  std::vector<TRuleEntry> entries;
  std::array<bool, DeathAt8Bit + 1> given{};  // by rule-number bit
  for (const auto item : SplitByDelimiter(Trim(aText), ";")) {
    const std::string_view trimmed = Trim(item);
    if (trimmed.empty()) continue;
    TRuleEntry entry;
    entry.Offset = static_cast<std::size_t>(trimmed.data() - aText.data());
    entry.Length = trimmed.size();
    const auto parts = SplitByDelimiter(trimmed, ",");
    if (parts.size() != 3) {
      entry.Kind = TRuleEntryKind::NotThreeFields;
      entries.push_back(entry);
      continue;
    }
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string_view field = Trim(parts[i]);
      values[i] = StrToIntDef(field, 0);
      entry.HasBadNumber = entry.HasBadNumber || IsBadNumber(field);
    }
    const int from = values[0];
    const int to = values[2];
    entry.Count = values[1];
    if (from == to)
      entry.Kind = TRuleEntryKind::FromEqualsTo;
    else if ((from != 0 && from != 1) || (to != 0 && to != 1))
      entry.Kind = TRuleEntryKind::FromOrToNotABit;
    else if (entry.Count < 0 || entry.Count > 8)
      entry.Kind = TRuleEntryKind::CountOutOfRange;
    else {
      const bool at8 = entry.Count == 8;
      const TRuleEntryKind kind = to == 1 ? (at8 ? TRuleEntryKind::Birth8 : TRuleEntryKind::Birth)
                                          : (at8 ? TRuleEntryKind::Death8 : TRuleEntryKind::Death);
      const auto slot = static_cast<std::size_t>(*EntryBit(kind, entry.Count));
      entry.Kind = given[slot] ? TRuleEntryKind::Repeated : kind;
      given[slot] = true;
    }
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace tevix
