#include "engine/rules/rule.h"

#include "engine/support/text_utils.h"

namespace tevix {

TRule RuleFromString(std::string_view aText) {
  TRule rule{};
  for (const auto item : SplitByDelimiter(Trim(aText), ";")) {
    const auto parts = SplitByDelimiter(Trim(item), ",");
    if (parts.size() != 3) continue;
    const int from = StrToIntDef(Trim(parts[0]), 0);
    const int count = StrToIntDef(Trim(parts[1]), 0);
    const int to = StrToIntDef(Trim(parts[2]), 0);
    if (from == to || (from != 0 && from != 1) || (to != 0 && to != 1) || count < 0 || count > 7)
      continue;
    if (to == 1)
      rule[static_cast<std::size_t>(count)] = TAction::acLive;
    else
      rule[static_cast<std::size_t>(8 + count)] = TAction::acDie;
  }
  return rule;
}

}  // namespace tevix
