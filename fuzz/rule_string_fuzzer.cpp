// Rule strings, as typed by the user or read from a settings file.
// Properties: births only in row 0 and deaths only in row 1; the rule of a
// text is the union of the rules of its items, so neither the order of the
// items nor blanks around the separators change it. The checker refuses a
// text or gives the rule the cube runs: for a rule string its whole effect,
// which agrees with the rule on counts 0 to 7; for the notation a number
// whose canonical rule string means it again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "engine/rules/rule.h"
#include "engine/rules/rule_number.h"
#include "engine/rules/rule_text.h"
#include "engine/support/text_utils.h"

namespace {

using tevix::TAction;
using tevix::TRule;

std::string Join(const std::vector<std::string_view>& anItems, std::string_view aSeparator) {
  std::string text;
  for (std::size_t i = 0; i < anItems.size(); ++i) {
    if (i > 0) text += aSeparator;
    text += anItems[i];
  }
  return text;
}

// Every separator with blanks and control characters around it.
std::string PadSeparators(std::string_view aText) {
  std::string text;
  for (const char c : aText) {
    if (c == ';')
      text += " \t;\r ";
    else if (c == ',')
      text += "\n , ";
    else
      text += c;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = tevix::fuzz::AsText(aData, aSize);
  const TRule rule = tevix::RuleFromString(text);

  for (std::size_t i = 0; i < 8; ++i) {
    TEVIX_CHECK(rule[i] == TAction::acNothing || rule[i] == TAction::acLive);
    TEVIX_CHECK(rule[8 + i] == TAction::acNothing || rule[8 + i] == TAction::acDie);
  }

  std::vector<std::string_view> items = tevix::SplitByDelimiter(tevix::Trim(text), ";");
  TRule merged{};
  for (const auto item : items) {
    const TRule single = tevix::RuleFromString(item);
    for (std::size_t i = 0; i < merged.size(); ++i)
      if (single[i] != TAction::acNothing) merged[i] = single[i];
  }
  TEVIX_CHECK(merged == rule);

  std::reverse(items.begin(), items.end());
  TEVIX_CHECK(tevix::RuleFromString(Join(items, ";")) == rule);
  TEVIX_CHECK(tevix::RuleFromString(PadSeparators(text)) == rule);

  const tevix::TRuleNumber whole = tevix::RuleNumberOfString(text);
  TEVIX_CHECK(whole < tevix::RuleNumberCountWithCount8);
  TEVIX_CHECK(tevix::RuleFromNumber(whole) == rule);
  const tevix::TRuleText checked = tevix::ParseRuleText(text, aSize % 2 == 0);
  TEVIX_CHECK(checked.Parses() == checked.Error.empty());
  if (checked.Parses()) {
    TEVIX_CHECK(checked.Number < tevix::RuleNumberCountWithCount8);
    if (checked.IsBirthSurvival)
      TEVIX_CHECK(tevix::RuleNumberOfString(tevix::CanonicalRuleString(checked.Number)) == checked.Number);
    else
      TEVIX_CHECK(checked.Number == whole);
  } else {
    TEVIX_CHECK(checked.Number == 0 && checked.Hints.empty());
  }
  return 0;
}
