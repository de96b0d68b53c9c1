// The atlas's texts and shards: what the window's hover line and the
// runner's --shard rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/surveys/atlas.h"
#include "engine/cube/cube_life.h"
#include "engine/testing/plain_cycle.h"
#include "engine/testing/test_support.h"
#include "engine/support/text_utils.h"

namespace tevix {
namespace {

TEST(Atlas, NumbersAreGroupedByThousands) {
  const std::pair<long long, std::string_view> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {42321, "42,321"}, {100000, "100,000"}, {-1234567, "-1,234,567"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(GroupedNumber(value), text);
}

TEST(Atlas, VerdictsNameTheClassStartAndPeriod) {
  TCubeState living;
  living.SetGreen(3, true);
  TCubeState redOnly;
  redOnly.SetRed(90, true);
  const std::pair<TLaneCycle, std::string_view> cases[] = {
      {{TLaneVerdict::NotRun, 0, 0, {}}, "not computed"},
      {{TLaneVerdict::NoCycle, 0, 0, living}, "no cycle within 100,000 generations"},
      {{TLaneVerdict::Cycle, 7, 1, {}}, "empty from generation 7"},
      {{TLaneVerdict::Cycle, 42321, 1, living}, "still life from generation 42,321"},
      {{TLaneVerdict::Cycle, 0, 1, redOnly}, "still life from generation 0"},
      {{TLaneVerdict::Cycle, 118, 2, living}, "period 2 from generation 118"},
      {{TLaneVerdict::Cycle, 5, 1234, living}, "period 1,234 from generation 5"},
  };
  for (const auto& [cycle, text] : cases) EXPECT_EQ(VerdictText(cycle, 100000), text);
}

// A rule's verdict says how its cycle comes back sooner, turned or mirrored,
// after the full period; one that does not reads as above.
TEST(Atlas, VerdictsOfARuleNameTheFullPeriodThenTheSymmetry) {
  TCubeLife cube(1);
  cube.SetRuleStrGreen("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0");
  cube.SetUseRedRule(false);
  const struct {
    const char* Pattern;
    std::string_view Text;
  } cases[] = {
      {"0,0,2;0,0,3;0,1,2", "period 2, each generation the one before reflected, from generation 0"},
      {"0,0,3;0,1,2;0,2,1", "still life from generation 1"},
  };
  for (const auto& c : cases) {
    cube.SetPattern(c.Pattern);
    const TAtlasSetup setup = AtlasSetupOf(cube, false, 1000);
    TAtlasRun run;
    const TRuleNumber rules[] = {setup.CurrentRule};
    const TAtlas atlas = ComputeAtlas(setup, rules, run);
    EXPECT_EQ(VerdictText(setup, setup.CurrentRule, atlas.At(setup.CurrentRule)), c.Text) << c.Pattern;
  }
}

TEST(Atlas, ShardsSplitTheRulesByRemainder) {
  EXPECT_EQ(ShardRules(0, 1).size(), 65536U);
  const auto shard = ShardRules(5, 7);
  ASSERT_EQ(shard.size(), 9362U);  // 5, 12, ..., 65532
  EXPECT_EQ(shard.front(), 5);
  EXPECT_EQ(shard.back(), 65532);
  EXPECT_THROW((void)ShardRules(7, 7), std::invalid_argument);
  EXPECT_THROW((void)ShardRules(0, 0), std::invalid_argument);

  // With count 8 the space is four times as large, the plain one its start.
  EXPECT_EQ(ShardRules(0, 1, true).size(), 262144U);
  const auto shard8 = ShardRules(5, 7, true);
  ASSERT_EQ(shard8.size(), 37449U);  // 5, 12, ..., 262141
  EXPECT_EQ(shard8.back(), 262141U);
  EXPECT_TRUE(std::equal(shard.begin(), shard.end(), shard8.begin()));
}

TEST(Atlas, SetupsNumberTheRulesThatRun) {
  // The start-up green rule has "1,8,0", which runs only with count 8.
  const TAtlasSetup plain = StartUpAtlasSetup();
  EXPECT_FALSE(plain.UseCount8);
  EXPECT_EQ(plain.CurrentRule, 0xD308U);
  const TAtlasSetup count8 = StartUpAtlasSetup(false, 100000, true);
  EXPECT_TRUE(count8.UseCount8);
  EXPECT_EQ(count8.CurrentRule, 0x2D308U);
  EXPECT_EQ(count8.OtherRule, 0x0B04U);
  const TAtlasSetup red = StartUpAtlasSetup(true, 100000, true);
  EXPECT_EQ(red.CurrentRule, 0x0B04U);
  EXPECT_EQ(red.OtherRule, 0x2D308U);
  // A rule outside the space is refused, not written past the results.
  const TRuleNumber beyond[] = {RuleNumberCount};
  EXPECT_THROW((void)ComputeAtlas(plain, beyond, TAtlasRun{}), std::invalid_argument);
}

// A shard of the count-8 atlas, rule by rule, against the plain cycle
// finder: rules from all four quarters of the space, both layers.
TEST(Atlas, ACount8ShardIsThePlainFinder) {
  constexpr int Limit = 1500;
  for (const bool redLayer : {false, true}) {
    SCOPED_TRACE(redLayer ? "red layer" : "green layer");
    const TAtlasSetup setup = StartUpAtlasSetup(redLayer, Limit, true);
    const auto rules = ShardRules(1001, testing::UnderSanitizers ? 32768 : 8191, true);
    TAtlasRun run;
    run.Threads = 2;
    const TAtlas atlas = ComputeAtlas(setup, rules, run);
    ASSERT_EQ(atlas.Results.size(), 262144U);
    int count8Rules = 0;
    for (const TRuleNumber rule : rules) {
      SCOPED_TRACE(::testing::Message() << "rule " << rule);
      count8Rules += rule >= RuleNumberCount ? 1 : 0;
      const TLaneJob job = redLayer ? TLaneJob{setup.Start, setup.OtherRule, rule}
                                    : TLaneJob{setup.Start, rule, setup.OtherRule};
      const TLaneCycle expected = testing::PlainCycle(job, setup.UseRedRule, setup.Use1ForMissing, Limit, true);
      const TLaneCycle& found = atlas.At(rule);
      ASSERT_EQ(found.Verdict, expected.Verdict);
      EXPECT_EQ(found.Start, expected.Start);
      EXPECT_EQ(found.Period, expected.Period);
      EXPECT_EQ(found.State, expected.State);
    }
    EXPECT_GT(count8Rules, 0);
    EXPECT_EQ(atlas.At(1000).Verdict, TLaneVerdict::NotRun);
  }
}

}  // namespace
}  // namespace tevix
