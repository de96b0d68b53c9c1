// Rule numbers, their canonical rule strings and the birth/survival notation.

#include <gtest/gtest.h>

#include <string>

#include "rule.h"
#include "rule_number.h"
#include "start_up.h"

namespace tevix::testing {
namespace {

TEST(RuleNumber, KnownRulesInEveryForm) {
  struct TCase {
    std::string_view RuleString;
    TRuleNumber Number;
    std::string_view Canonical;
    std::string_view BirthSurvival;
  };
  const TCase cases[] = {
      {StartUpRuleGreen, 0xD308, "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,6,0; 1,7,0", "B3/S2358"},
      {StartUpRuleRed, 0x0B04, "0,2,1; 1,0,0; 1,1,0; 1,3,0", "B2/S245678"},
      {"", 0, "", "B/S012345678"},
      {"1,7,0;0,0,1", 0x8001, "0,0,1; 1,7,0", "B0/S01234568"},
      {"0,0,1;0,1,1;0,2,1;0,3,1;0,4,1;0,5,1;0,6,1;0,7,1;1,0,0;1,1,0;1,2,0;1,3,0;1,4,0;1,5,0;1,6,0;1,7,0",
       0xFFFF,
       "0,0,1; 0,1,1; 0,2,1; 0,3,1; 0,4,1; 0,5,1; 0,6,1; 0,7,1; "
       "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0",
       "B01234567/S8"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.RuleString));
    const TRule rule = RuleFromString(c.RuleString);
    EXPECT_EQ(RuleNumberOf(rule), c.Number);
    EXPECT_EQ(RuleFromNumber(c.Number), rule);
    EXPECT_EQ(CanonicalRuleString(c.Number), c.Canonical);
    EXPECT_EQ(BirthSurvivalText(c.Number), c.BirthSurvival);
  }
}

TEST(RuleNumber, EveryNumberSurvivesItsCanonicalStringAndNotation) {
  for (int r = 0; r < RuleNumberCount; ++r) {
    const auto number = static_cast<TRuleNumber>(r);
    ASSERT_EQ(RuleNumberOf(RuleFromString(CanonicalRuleString(number))), number);
    ASSERT_EQ(RuleNumberFromBirthSurvival(BirthSurvivalText(number)), number);
  }
}

TEST(RuleNumber, ActionsNoRuleStringGivesAreNotCounted) {
  TRule rule{};
  rule[3] = TAction::acDie;    // a death of an off layer
  rule[11] = TAction::acLive;  // a birth of an on layer
  rule[12] = TAction::acDie;
  EXPECT_EQ(RuleNumberOf(rule), 1U << 12);
}

TEST(BirthSurvival, ReadsTheNotationAndRefusesAnythingElse) {
  struct TCase {
    std::string_view Text;
    std::optional<std::string_view> Canonical;  // nothing: refused
  };
  const TCase cases[] = {
      {"B3/S23", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0"},
      {"b3/s23", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0"},
      {"  B3/S32  ", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0"},
      {"B33/S2233", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0"},
      {"B38/S238", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0"},
      {"B/S", "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0"},
      {"B8/S", "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0"},
      {"B3/S01234567", "0,3,1"},
      {"B/S012345678", ""},
      {"B3S23", std::nullopt},
      {"S23/B3", std::nullopt},
      {"B3/S9", std::nullopt},
      {"B3/S2 3", std::nullopt},
      {"3/23", std::nullopt},
      {"B3/S23/", std::nullopt},
      {"0,3,1", std::nullopt},
      {"", std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text));
    const auto number = RuleNumberFromBirthSurvival(c.Text);
    ASSERT_EQ(number.has_value(), c.Canonical.has_value());
    if (number) {
      EXPECT_EQ(CanonicalRuleString(*number), *c.Canonical);
    }
  }
}

}  // namespace
}  // namespace tevix::testing
