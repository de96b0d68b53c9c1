// The atlas's texts and shards: what the window's hover line and the
// runner's --shard rely on.

#include <gtest/gtest.h>

#include <stdexcept>

#include "atlas.h"
#include "text_utils.h"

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

TEST(Atlas, ShardsSplitTheRulesByRemainder) {
  EXPECT_EQ(ShardRules(0, 1).size(), 65536U);
  const auto shard = ShardRules(5, 7);
  ASSERT_EQ(shard.size(), 9362U);  // 5, 12, ..., 65532
  EXPECT_EQ(shard.front(), 5);
  EXPECT_EQ(shard.back(), 65532);
  EXPECT_THROW((void)ShardRules(7, 7), std::invalid_argument);
  EXPECT_THROW((void)ShardRules(0, 0), std::invalid_argument);
}

}  // namespace
}  // namespace tevix
