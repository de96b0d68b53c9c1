#include "life_mode.h"

#include "rule_number.h"

namespace tevix {

const TLifeModeRules& LifeModeRules() {
  static const TLifeModeRules rules{CanonicalRuleString(RuleNumberFromBirthSurvival(LifeModeRule)->Number)};
  return rules;
}

}  // namespace tevix
