// Reading a rule string entry by entry: why an entry is skipped, where it
// lies, and that the entries read as having an effect are exactly the rule.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/rules/rule.h"
#include "engine/rules/rule_entries.h"
#include "engine/rules/rule_number.h"
#include "engine/cube/start_up.h"

namespace tevix::testing {
namespace {

using K = TRuleEntryKind;

struct TExpected {
  std::string_view Entry;  // the entry's text as found at Offset
  K Kind;
  bool BadNumber = false;
};

TEST(RuleEntries, SaysWhatEachEntryDoes) {
  struct TCase {
    std::string_view Text;
    std::vector<TExpected> Entries;
  };
  const TCase cases[] = {
      {"", {}},
      {" ; ;", {}},
      {StartUpRuleGreen,
       {{"0,3,1", K::Birth}, {"1,0,0", K::Death}, {"1,1,0", K::Death}, {"1,4,0", K::Death},
        {"1,5,1", K::FromEqualsTo}, {"1,6,0", K::Death}, {"1,7,0", K::Death}, {"1,8,0", K::Death8}}},
      {"  0 , 3 , 1 ;1,3,0", {{"0 , 3 , 1", K::Birth}, {"1,3,0", K::Death}}},
      {"0,3,1;0,3,1;1,3,0", {{"0,3,1", K::Birth}, {"0,3,1", K::Repeated}, {"1,3,0", K::Death}}},
      {"0,0x3,1; 0,$3,1", {{"0,0x3,1", K::Birth}, {"0,$3,1", K::Repeated}}},
      {"0,3; 0,3,1,5; ,0,3,1; 0,3,1 1,2,0",
       {{"0,3", K::NotThreeFields}, {"0,3,1,5", K::NotThreeFields}, {",0,3,1", K::NotThreeFields},
        {"0,3,1 1,2,0", K::NotThreeFields}}},
      {"0,3,1,", {{"0,3,1,", K::Birth}}},
      {"0,3,2; 2,3,1; -1,3,1", {{"0,3,2", K::FromOrToNotABit}, {"2,3,1", K::FromOrToNotABit},
                                {"-1,3,1", K::FromOrToNotABit}}},
      {"0,-1,1; 0,8,1; 1,99,0; 0,9,1", {{"0,-1,1", K::CountOutOfRange}, {"0,8,1", K::Birth8},
                                        {"1,99,0", K::CountOutOfRange}, {"0,9,1", K::CountOutOfRange}}},
      {"1,8,0; 0,0x8,1; 1,8,0; 0,8,1", {{"1,8,0", K::Death8}, {"0,0x8,1", K::Birth8}, {"1,8,0", K::Repeated},
                                        {"0,8,1", K::Repeated}}},
      // A field that is no number reads as 0, which may still give an entry.
      {"a,3,1; 0,,1; 1,x,0; 0,3,b", {{"a,3,1", K::Birth, true}, {"0,,1", K::Birth, true},
                                     {"1,x,0", K::Death, true}, {"0,3,b", K::FromEqualsTo, true}}},
      {"0,99999999999,1", {{"0,99999999999,1", K::Birth, true}}},
      {"B3/S23", {{"B3/S23", K::NotThreeFields}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text));
    const auto entries = ReadRuleEntries(c.Text);
    ASSERT_EQ(entries.size(), c.Entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.Text.substr(entries[i].Offset, entries[i].Length), c.Entries[i].Entry);
      EXPECT_EQ(entries[i].Kind, c.Entries[i].Kind);
      EXPECT_EQ(entries[i].HasBadNumber, c.Entries[i].BadNumber);
    }
  }
}

TEST(RuleEntries, TheEntriesWithAnEffectAreTheParsedRule) {
  const char* pieces[] = {"0", "1", "2", "3", "7", "8", "-1", "0x3", "a", "", " ", ",", ";", ";", ","};
  std::mt19937 random(20261216);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 30);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
    SCOPED_TRACE(text);
    TRule rule{};
    for (const TRuleEntry& entry : ReadRuleEntries(text)) {
      if (!HasEffect(entry.Kind)) continue;
      const bool birth = entry.Kind == K::Birth;
      rule[static_cast<std::size_t>(birth ? entry.Count : 8 + entry.Count)] =
          birth ? TAction::acLive : TAction::acDie;
    }
    ASSERT_EQ(rule, RuleFromString(text));
    // The whole effect agrees with the rule on counts 0 to 7.
    ASSERT_EQ(RuleNumberOfString(text) & 0xFFFF, RuleNumberOf(RuleFromString(text)));
  }
}

}  // namespace
}  // namespace tevix::testing
