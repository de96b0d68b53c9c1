#include "engine/rules/life_mode.h"

#include "engine/rules/rule_number.h"

namespace tevix {

const TLifeModeRules& LifeModeRules() {
  static const TLifeModeRules rules{CanonicalRuleString(RuleNumberFromBirthSurvival(LifeModeRule)->Number)};
  return rules;
}

}  // namespace tevix
