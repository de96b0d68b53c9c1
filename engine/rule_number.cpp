#include "rule_number.h"

#include "text_utils.h"

namespace tevix {

namespace {

constexpr int CountsWithEntry = 8;

bool HasBirth(TRuleNumber aNumber, int aCount) { return ((static_cast<unsigned>(aNumber) >> aCount) & 1U) != 0; }
bool HasDeath(TRuleNumber aNumber, int aCount) { return ((static_cast<unsigned>(aNumber) >> (8 + aCount)) & 1U) != 0; }

}  // namespace

TRule RuleFromNumber(TRuleNumber aNumber) {
  TRule rule{};
  for (int n = 0; n < CountsWithEntry; ++n) {
    if (HasBirth(aNumber, n)) rule[static_cast<std::size_t>(n)] = TAction::acLive;
    if (HasDeath(aNumber, n)) rule[static_cast<std::size_t>(8 + n)] = TAction::acDie;
  }
  return rule;
}

TRuleNumber RuleNumberOf(const TRule& aRule) {
  unsigned number = 0;
  for (int n = 0; n < CountsWithEntry; ++n) {
    if (aRule[static_cast<std::size_t>(n)] == TAction::acLive) number |= 1U << n;
    if (aRule[static_cast<std::size_t>(8 + n)] == TAction::acDie) number |= 1U << (8 + n);
  }
  return static_cast<TRuleNumber>(number);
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
    if (HasBirth(aNumber, n)) add('0', n, '1');
  for (int n = 0; n < CountsWithEntry; ++n)
    if (HasDeath(aNumber, n)) add('1', n, '0');
  return text;
}

std::string BirthSurvivalText(TRuleNumber aNumber) {
  std::string text = "B";
  for (int n = 0; n < CountsWithEntry; ++n)
    if (HasBirth(aNumber, n)) text += static_cast<char>('0' + n);
  text += "/S";
  for (int n = 0; n < CountsWithEntry; ++n)
    if (!HasDeath(aNumber, n)) text += static_cast<char>('0' + n);
  text += '8';
  return text;
}

std::optional<TRuleNumber> RuleNumberFromBirthSurvival(std::string_view aText) {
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

  unsigned number = 0;
  for (const char c : births.substr(1))
    if (c != '8') number |= 1U << (c - '0');
  unsigned survive = 0;
  for (const char c : survivals.substr(1)) survive |= 1U << (c - '0');
  for (int n = 0; n < CountsWithEntry; ++n)
    if ((survive & (1U << n)) == 0) number |= 1U << (8 + n);
  return static_cast<TRuleNumber>(number);
}

}  // namespace tevix
