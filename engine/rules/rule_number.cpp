#include "engine/rules/rule_number.h"

#include "engine/rules/cube_rules.h"
#include "engine/rules/rule_entries.h"
#include "engine/support/text_utils.h"

namespace tevix {

namespace {

constexpr int CountsWithEntry = 8;

}  // namespace

TRule RuleFromNumber(TRuleNumber aNumber) {
  TRule rule{};
  for (int n = 0; n < CountsWithEntry; ++n) {
    if (HasBirthAt(aNumber, n)) rule[static_cast<std::size_t>(n)] = TAction::acLive;
    if (HasDeathAt(aNumber, n)) rule[static_cast<std::size_t>(8 + n)] = TAction::acDie;
  }
  return rule;
}

TRuleNumber RuleNumberOf(const TRule& aRule) {
  TRuleNumber number = 0;
  for (int n = 0; n < CountsWithEntry; ++n) {
    if (aRule[static_cast<std::size_t>(n)] == TAction::acLive) number |= 1U << n;
    if (aRule[static_cast<std::size_t>(8 + n)] == TAction::acDie) number |= 1U << (8 + n);
  }
  return number;
}

TRuleNumber RuleNumberOfString(std::string_view aText) {
  TRuleNumber number = 0;
  for (const TRuleEntry& entry : ReadRuleEntries(aText))
    if (const auto bit = EntryBit(entry.Kind, entry.Count)) number |= TRuleNumber{1} << *bit;
  return number;
}

std::string CanonicalRuleString(TRuleNumber aNumber) {
  std::string text;
  const auto add = [&text](char aFrom, int aCount, char aTo) {
    if (!text.empty()) text += "; ";
    text += aFrom;
    text += ',';
    text += static_cast<char>('0' + aCount);
    text += ',';
    text += aTo;
  };
  for (int n = 0; n < CountsWithEntry; ++n)
    if (HasBirthAt(aNumber, n)) add('0', n, '1');
  for (int n = 0; n < CountsWithEntry; ++n)
    if (HasDeathAt(aNumber, n)) add('1', n, '0');
  if (HasBirthAt(aNumber, 8)) add('0', 8, '1');
  if (HasDeathAt(aNumber, 8)) add('1', 8, '0');
  return text;
}

std::string BirthSurvivalText(TRuleNumber aNumber, bool aUseCount8) {
  const std::uint32_t table = NextValueTable(aNumber, aUseCount8);
  std::string text = "B";
  for (int n = 0; n <= 8; ++n)
    if (NextValue(table, false, n)) text += static_cast<char>('0' + n);
  text += "/S";
  for (int n = 0; n <= 8; ++n)
    if (NextValue(table, true, n)) text += static_cast<char>('0' + n);
  return text;
}

std::optional<TBirthSurvival> RuleNumberFromBirthSurvival(std::string_view aText) {
  const std::string_view text = Trim(aText);
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view births = text.substr(0, slash);
  const std::string_view survivals = text.substr(slash + 1);
  const auto isList = [](std::string_view aPart, char aLetter) {
    if (aPart.empty() || (aPart[0] != aLetter && aPart[0] != aLetter + ('a' - 'A'))) return false;
    for (const char c : aPart.substr(1))
      if (c < '0' || c > '8') return false;
    return true;
  };
  if (!isList(births, 'B') || !isList(survivals, 'S')) return std::nullopt;

  TRuleNumber number = 0;
  for (const char c : births.substr(1)) number |= TRuleNumber{1} << (c == '8' ? BirthAt8Bit : c - '0');
  unsigned survive = 0;
  for (const char c : survivals.substr(1)) survive |= 1U << (c - '0');
  for (int n = 0; n <= 8; ++n)
    if ((survive & (1U << n)) == 0) number |= TRuleNumber{1} << (n < 8 ? 8 + n : DeathAt8Bit);
  return TBirthSurvival{number, (number & Count8Bits) != 0};
}

}  // namespace tevix
