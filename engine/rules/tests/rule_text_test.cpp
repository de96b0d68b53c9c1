// The rule checker: which texts mean a rule, what the rule is, why a text
// that does not parse is refused, and which entries only earn a hint.

#include "engine/rules/rule_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rules/cube_rules.h"
#include "engine/cube/start_up.h"

namespace tevix::testing {
namespace {

TEST(RuleText, ErrorsNameTheBadPart) {
  struct TCase {
    std::string_view Text;
    std::string_view Error;
  };
  const TCase cases[] = {
      {"hello", "entry 1, \"hello\": not three whole numbers"},
      {"0,3,1; hello", "entry 2, \"hello\": not three whole numbers"},
      {"0,3,1;; 0,3", "entry 2, \"0,3\": not three whole numbers"},
      {"0,3,1,5", "entry 1, \"0,3,1,5\": not three whole numbers"},
      {"a,3,1", "entry 1, \"a,3,1\": not three whole numbers"},
      {"0,,1", "entry 1, \"0,,1\": not three whole numbers"},
      {"0,99999999999,1", "entry 1, \"0,99999999999,1\": not three whole numbers"},
      {"0,3,1 1,2,0", "entry 1, \"0,3,1 1,2,0\": not three whole numbers"},
      {"B3S23", "B3S23: no \"/\" between the births and the survivals"},
      {" B3/S2x ", "B3/S2x: \"x\" is not a count from 0 to 8"},
      {"B3/S9", "B3/S9: \"9\" is not a count from 0 to 8"},
      {"B3/S2 3", "B3/S2 3: \" \" is not a count from 0 to 8"},
      {"B3/S23/", "B3/S23/: \"/\" is not a count from 0 to 8"},
      {"S23/B3", "S23/B3: the births come first, after \"B\""},
      {"B3/23", "B3/23: the survivals come second, after \"S\""},
      {"b", "b: no \"/\" between the births and the survivals"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text));
    for (const bool count8 : {false, true}) {
      const TRuleText result = ParseRuleText(c.Text, count8);
      EXPECT_FALSE(result.Parses());
      EXPECT_EQ(result.Error, c.Error);
      EXPECT_EQ(result.Number, 0U);
      EXPECT_TRUE(result.Hints.empty());
    }
  }
}

TEST(RuleText, TextsThatParseGiveTheRuleAndHintsAtEntriesThatDoNothing) {
  struct TCase {
    std::string_view Text;
    bool UseCount8;
    TRuleNumber Number;
    bool IsBirthSurvival;
    bool NeedsCount8;
    std::vector<std::string_view> Hints;
  };
  const TCase cases[] = {
      {"", false, 0, false, false, {}},
      {" ; ;", false, 0, false, false, {}},
      {"0,3,1; 1,2,0;", false, 0x0408, false, false, {}},
      {"0, 0x3 ,1", false, 0x0008, false, false, {}},
      {StartUpRuleGreen,
       false,
       0x2D308,
       false,
       false,
       {"entry 5, \"1,5,1\": from and to are the same, so the layer keeps its value",
        "entry 8, \"1,8,0\": a count of 8 takes effect only with \"count 8\" on"}},
      {StartUpRuleGreen, true, 0x2D308, false, false,
       {"entry 5, \"1,5,1\": from and to are the same, so the layer keeps its value"}},
      {"0,3,2; 0,9,1; 1,-1,0; 0,3,1; 0,3,1",
       true,
       0x0008,
       false,
       false,
       {"entry 1, \"0,3,2\": from and to must be 0 and 1, or 1 and 0",
        "entry 2, \"0,9,1\": no cell has that count of living neighbours (0 to 8)",
        "entry 3, \"1,-1,0\": no cell has that count of living neighbours (0 to 8)",
        "entry 5, \"0,3,1\": an earlier entry gives the same"}},
      {"0,8,1", true, 1U << BirthAt8Bit, false, false, {}},
      {"B3/S23", false, 0x2F308, true, true, {}},
      {"b3/s23", true, 0x2F308, true, true, {}},
      {"B3/S238", false, 0xF308, true, false, {}},
      {"B36/S23", false, 0x2F348, true, true, {}},
      {"B/S", false, 0x2FF00, true, true, {}},
      {"B/S012345678", false, 0, true, false, {}},
      {"B012345678/S012345678", false, 0x100FF, true, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.Text << "\", count 8 " << c.UseCount8);
    const TRuleText result = ParseRuleText(c.Text, c.UseCount8);
    ASSERT_TRUE(result.Parses()) << result.Error;
    EXPECT_EQ(result.Number, c.Number);
    EXPECT_EQ(result.IsBirthSurvival, c.IsBirthSurvival);
    EXPECT_EQ(result.NeedsCount8, c.NeedsCount8);
    EXPECT_EQ(std::vector<std::string>(c.Hints.begin(), c.Hints.end()), result.Hints);
  }
}

}  // namespace
}  // namespace tevix::testing
