// Life mode: the rule it runs is Life's, and it changes only what it must.

#include <gtest/gtest.h>

#include "engine/rules/life_mode.h"
#include "engine/rules/rule_number.h"

namespace tevix::testing {
namespace {

// Life's next values, counted as Life counts: born at 3, alive on at 2 and 3.
constexpr std::uint32_t LifeTable() {
  std::uint32_t table = 0;
  table |= std::uint32_t{1} << 3;
  table |= (std::uint32_t{1} << (9 + 2)) | (std::uint32_t{1} << (9 + 3));
  return table;
}
static_assert(NextValueTable(LifeRuleNumber, true) == LifeTable());

TEST(LifeMode, RunsTheRuleItsNotationNames) {
  const auto parsed = RuleNumberFromBirthSurvival(LifeRuleText);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->Number, LifeRuleNumber);
  EXPECT_TRUE(parsed->NeedsCount8) << "without count 8, 8 living neighbours would keep a cell alive";
  EXPECT_EQ(BirthSurvivalText(LifeRuleNumber, true), LifeRuleText);
}

TEST(LifeMode, ChangesTheGreenRuleRedRuleAndCount8Only) {
  const TCubeRules before{0x1234, 0x0B04, true, true, false};
  const TCubeRules life = InLifeMode(before);
  EXPECT_EQ(life, (TCubeRules{LifeRuleNumber, 0x0B04, false, true, true}));
  EXPECT_TRUE(RunsInLifeMode(life));
  EXPECT_FALSE(RunsInLifeMode(before));
  const TRuleNumber highLife = RuleNumberFromBirthSurvival("B36/S23")->Number;
  EXPECT_TRUE(RunsInLifeMode(InLifeMode(before, highLife), highLife));
  EXPECT_FALSE(RunsInLifeMode(InLifeMode(before, highLife)));
}

}  // namespace
}  // namespace tevix::testing
