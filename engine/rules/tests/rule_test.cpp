// The text side of the rules: the splitter, the integer conversion and the
// rule-string parser built on both.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/rules/rule.h"
#include "engine/testing/test_support.h"
#include "engine/support/text_utils.h"

namespace tevix::testing {
namespace {

constexpr TAction N = TAction::acNothing;
constexpr TAction D = TAction::acDie;
constexpr TAction L = TAction::acLive;

// A rule written as 16 letters: N, D or L for entries 0 to 15.
TRule RuleOf(std::string_view aLetters) {
  TRule rule{};
  for (std::size_t i = 0; i < rule.size(); ++i)
    rule[i] = aLetters[i] == 'L' ? L : aLetters[i] == 'D' ? D : N;
  return rule;
}

std::string LettersOf(const TRule& aRule) {
  std::string letters;
  for (const TAction action : aRule) letters += action == L ? 'L' : action == D ? 'D' : 'N';
  return letters;
}

TEST(SplitByDelimiter, KeepsInnerEmptyItemsButNoTrailingOne) {
  struct TCase {
    std::string_view Text;
    std::string_view Delimiter;
    std::vector<std::string_view> Items;
  };
  const TCase cases[] = {
      {"a;b", ";", {"a", "b"}},
      {";a", ";", {"", "a"}},
      {"a;;b", ";", {"a", "", "b"}},
      {"a;", ";", {"a"}},
      {"a;;", ";", {"a", ""}},
      {"a", ";", {"a"}},
      {"", ";", {}},
      {";", ";", {""}},
      {" a , b ", ",", {" a ", " b "}},
      {"1,0,2,3,", ",", {"1", "0", "2", "3"}},
      {"x:y;z", ":", {"x", "y;z"}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SplitByDelimiter(c.Text, c.Delimiter), c.Items) << '"' << c.Text << '"';
}

TEST(StrToIntDef, AcceptsOnlyAWhole32BitNumber) {
  constexpr int Def = 77;
  struct TCase {
    std::string_view Text;
    int Expected;
  };
  const TCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"-7", -7},
      {"+7", 7},
      {"-0", 0},
      {"   12", 12},
      {"  -3", -3},
      {"$1F", 31},
      {"x1f", 31},
      {"X10", 16},
      {"0x10", 16},
      {"0XfF", 255},
      {"-$10", -16},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"0x7FFFFFFF", INT_MAX},
      {"2147483648", Def},
      {"-2147483649", Def},
      {"99999999999999999999", Def},
      {"0x80000000", Def},
      {"", Def},
      {"   ", Def},
      {"-", Def},
      {"+", Def},
      {"$", Def},
      {"0x", Def},
      {"x", Def},
      {"12 ", Def},
      {"1 2", Def},
      {"- 3", Def},
      {"--3", Def},
      {"1a", Def},
      {"0x1g", Def},
      {"a", Def},
      {"1.5", Def},
  };
  for (const TCase& c : cases) EXPECT_EQ(StrToIntDef(c.Text, Def), c.Expected) << '"' << c.Text << '"';
}

TEST(RuleFromString, OnlyBirthsAndDeathsInRangeCount) {
  struct TCase {
    std::string_view Name;
    std::string_view Text;
    std::string_view Rule;  // entries 0-15, see RuleOf
  };
  const TCase cases[] = {
      {"empty", "", "NNNNNNNNNNNNNNNN"},
      {"blanks only", " \t\r\n ", "NNNNNNNNNNNNNNNN"},
      {"birth", "0,3,1", "NNNLNNNNNNNNNNNN"},
      {"death", "1,3,0", "NNNNNNNNNNNDNNNN"},
      {"trailing semicolon", "0,3,1;", "NNNLNNNNNNNNNNNN"},
      {"blanks around fields", " 0 , 3 , 1 ", "NNNLNNNNNNNNNNNN"},
      {"trailing comma", "0,3,1,", "NNNLNNNNNNNNNNNN"},
      {"leading comma", ",0,3,1", "NNNNNNNNNNNNNNNN"},
      {"two parts", "0,3", "NNNNNNNNNNNNNNNN"},
      {"four parts", "0,3,1,5", "NNNNNNNNNNNNNNNN"},
      {"empty count is 0", "0,,1", "LNNNNNNNNNNNNNNN"},
      {"letter is 0", "a,3,1", "NNNLNNNNNNNNNNNN"},
      {"hexadecimal count", "0,0x3,1", "NNNLNNNNNNNNNNNN"},
      {"to out of range", "0,3,2", "NNNNNNNNNNNNNNNN"},
      {"from out of range", "2,3,1", "NNNNNNNNNNNNNNNN"},
      {"negative from", "-1,3,1", "NNNNNNNNNNNNNNNN"},
      {"negative count", "0,-1,1", "NNNNNNNNNNNNNNNN"},
      {"birth at 8", "0,8,1", "NNNNNNNNNNNNNNNN"},
      {"death at 8", "1,8,0", "NNNNNNNNNNNNNNNN"},
      {"from equals to", "1,5,1", "NNNNNNNNNNNNNNNN"},
      {"repeated entry", "0,3,1;0,3,1", "NNNLNNNNNNNNNNNN"},
      {"order A", "1,2,0;0,2,1", "NNLNNNNNNNDNNNNN"},
      {"order B", "0,2,1;1,2,0", "NNLNNNNNNNDNNNNN"},
      {"blank for semicolon", "0,3,1 1,2,0", "NNNNNNNNNNNNNNNN"},
      {"bad entry spoils only itself", "0,3,1;9,9,9;1,7,0", "NNNLNNNNNNNNNNND"},
      {"count 7 and 0", "0,7,1;1,0,0", "NNNNNNNLDNNNNNNN"},
      {"start-up green", StartRuleGreen, "NNNLNNNNDDNNDNDD"},
      {"start-up red", StartRuleRed, "NNLNNNNNDDNDNNNN"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(LettersOf(RuleFromString(c.Text)), LettersOf(RuleOf(c.Rule))) << c.Name << ": \"" << c.Text << '"';
}

}  // namespace
}  // namespace tevix::testing
