// Rule numbers, their canonical rule strings and the birth/survival notation.

#include <gtest/gtest.h>

#include <string>

#include "engine/rules/rule.h"
#include "engine/rules/rule_number.h"
#include "engine/cube/start_up.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

TEST(RuleNumber, KnownRulesInEveryForm) {
  struct TCase {
    std::string_view RuleString;
    TRuleNumber Number;  // of the TRule: counts 0 to 7
    std::string_view Canonical;
    std::string_view BirthSurvival;
    TRuleNumber Whole;  // with the count-8 entries
    std::string_view WholeCanonical;
    std::string_view BirthSurvivalWithCount8;
  };
  const TCase cases[] = {
      {StartUpRuleGreen, 0xD308, "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,6,0; 1,7,0", "B3/S2358", 0x2D308,
       "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,6,0; 1,7,0; 1,8,0", "B3/S235"},
      {StartUpRuleRed, 0x0B04, "0,2,1; 1,0,0; 1,1,0; 1,3,0", "B2/S245678", 0x0B04, "0,2,1; 1,0,0; 1,1,0; 1,3,0",
       "B2/S245678"},
      {"", 0, "", "B/S012345678", 0, "", "B/S012345678"},
      {"1,7,0;0,0,1", 0x8001, "0,0,1; 1,7,0", "B0/S01234568", 0x8001, "0,0,1; 1,7,0", "B0/S01234568"},
      {"0,0,1;0,1,1;0,2,1;0,3,1;0,4,1;0,5,1;0,6,1;0,7,1;1,0,0;1,1,0;1,2,0;1,3,0;1,4,0;1,5,0;1,6,0;1,7,0",
       0xFFFF,
       "0,0,1; 0,1,1; 0,2,1; 0,3,1; 0,4,1; 0,5,1; 0,6,1; 0,7,1; "
       "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0",
       "B01234567/S8", 0xFFFF,
       "0,0,1; 0,1,1; 0,2,1; 0,3,1; 0,4,1; 0,5,1; 0,6,1; 0,7,1; "
       "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0",
       "B01234567/S8"},
      {"1,8,0; 0,8,1; 0,8,1", 0, "", "B/S012345678", 0x30000, "0,8,1; 1,8,0", "B8/S01234567"},
      {"0, 0x8 ,1; a,3,1; 1,9,0", 0x8, "0,3,1", "B3/S012345678", 0x10008, "0,3,1; 0,8,1", "B38/S012345678"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.RuleString));
    const TRule rule = RuleFromString(c.RuleString);
    EXPECT_EQ(RuleNumberOf(rule), c.Number);
    EXPECT_EQ(RuleFromNumber(c.Number), rule);
    EXPECT_EQ(RuleFromNumber(c.Whole), rule) << "a TRule has no count-8 entry";
    EXPECT_EQ(CanonicalRuleString(c.Number), c.Canonical);
    EXPECT_EQ(BirthSurvivalText(c.Number), c.BirthSurvival);
    EXPECT_EQ(BirthSurvivalText(c.Whole), c.BirthSurvival) << "without count 8, its entries do nothing";
    EXPECT_EQ(RuleNumberOfString(c.RuleString), c.Whole);
    EXPECT_EQ(CanonicalRuleString(c.Whole), c.WholeCanonical);
    EXPECT_EQ(BirthSurvivalText(c.Whole, true), c.BirthSurvivalWithCount8);
  }
}

TEST(RuleNumber, EveryNumberSurvivesItsCanonicalStringAndNotation) {
  for (int r = 0; r < RuleNumberCount; ++r) {
    const auto number = static_cast<TRuleNumber>(r);
    ASSERT_EQ(RuleNumberOf(RuleFromString(CanonicalRuleString(number))), number);
    ASSERT_EQ(RuleNumberFromBirthSurvival(BirthSurvivalText(number)), (TBirthSurvival{number, false}));
  }
}

TEST(RuleNumber, EveryNumberWithCount8SurvivesItsCanonicalStringAndNotation) {
  for (int r = 0; r < RuleNumberCountWithCount8; r += UnderSanitizers ? 7 : 1) {
    const auto number = static_cast<TRuleNumber>(r);
    ASSERT_EQ(RuleNumberOfString(CanonicalRuleString(number)), number);
    ASSERT_EQ(RuleNumberFromBirthSurvival(BirthSurvivalText(number, true)),
              (TBirthSurvival{number, r >= RuleNumberCount}));
    // Without count 8 the notation says what runs: the number less its count-8 bits.
    ASSERT_EQ(RuleNumberFromBirthSurvival(BirthSurvivalText(number, false)),
              (TBirthSurvival{number % RuleNumberCount, false}));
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
    bool NeedsCount8 = false;
  };
  const TCase cases[] = {
      {"B3/S23", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true},
      {"b3/s23", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true},
      {"  B3/S32  ", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true},
      {"B33/S2233", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true},
      {"B36/S23", "0,3,1; 0,6,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true},
      {"B3/S238", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0", false},
      {"B38/S238", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 0,8,1", true},
      {"B/S", "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true},
      {"b/s", "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true},
      {"B8/S", "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 0,8,1; 1,8,0", true},
      {"B3/S01234567", "0,3,1; 1,8,0", true},
      {"B/S012345678", "", false},
      {"B012345678/S012345678", "0,0,1; 0,1,1; 0,2,1; 0,3,1; 0,4,1; 0,5,1; 0,6,1; 0,7,1; 0,8,1", true},
      {"B3S23", std::nullopt},
      {"S23/B3", std::nullopt},
      {"B3/S9", std::nullopt},
      {"B3/S2x", std::nullopt},
      {"B3/S2 3", std::nullopt},
      {"3/23", std::nullopt},
      {"B3/S23/", std::nullopt},
      {"0,3,1", std::nullopt},
      {"", std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text));
    const auto notation = RuleNumberFromBirthSurvival(c.Text);
    ASSERT_EQ(notation.has_value(), c.Canonical.has_value());
    if (notation) {
      EXPECT_EQ(CanonicalRuleString(notation->Number), *c.Canonical);
      EXPECT_EQ(notation->NeedsCount8, c.NeedsCount8);
    }
  }
}

}  // namespace
}  // namespace tevix::testing
