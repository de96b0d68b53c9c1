// Where a cycle the run is already in began: from trails that reach back
// before the cycle, begin inside it, or were cut short by their capacity,
// against the start plain stepping finds from generation 0.

#include "engine/cycles/cycle_entry.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/cycles/cycle_watch.h"
#include "engine/grid/plain_grid_step.h"
#include "engine/rules/rule_number.h"
#include "engine/testing/grid_support.h"

namespace tevix::testing {
namespace {

TEST(StateTrailTest, FollowsOnKeepsTheLatestAndStartsAgainAfterAGap) {
  TStateTrail trail(3);
  for (std::uint64_t g = 5; g < 10; ++g) trail.Add(g, {g, 0});
  ASSERT_EQ(trail.Size(), 3U);
  EXPECT_EQ(trail.First(), 7U);
  EXPECT_EQ(trail.Last(), 9U);
  EXPECT_EQ(trail[0], (THash128{7, 0}));
  trail.Add(9, {1, 1});  // shown again after an edit
  EXPECT_EQ(trail.Size(), 1U);
  EXPECT_EQ(trail.First(), 9U);
  trail.Add(12, {2, 2});
  EXPECT_EQ(trail.First(), 12U);
  EXPECT_EQ(trail.Size(), 1U);
}

TEST(CycleEntryTest, TheTrailTellsWhereTheCycleBeganAsFarAsItReaches) {
  std::mt19937_64 random(71);
  int checked = 0;
  for (int run = 0; run < Cases(60); ++run) {
    TGridSetup setup{RandomRules(random), RandomGrid(6, random, 0.3, 0.2)};
    if (run % 2 == 0) {
      setup.Rules = {RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false, run % 4 == 0, false};
      setup.Grid = RandomGrid(6, random, 0.25, 0.0);
    }
    // Plain stepping keeps every state until one comes back.
    const TPlainGridStep plain(setup.Grid.Size());
    std::vector<TCubeGrid> states{setup.Grid};
    std::optional<std::uint64_t> start;
    while (!start && states.size() < 600) {
      states.push_back(plain(states.back(), setup.Rules));
      for (std::size_t i = 0; i + 1 < states.size(); ++i)
        if (states[i] == states.back()) start = i;
    }
    if (!start) continue;
    const std::uint64_t period = states.size() - 1 - *start;
    // The trail of generations from aFrom to aTo, at most aCapacity of them.
    const auto trailOf = [&](std::uint64_t aFrom, std::uint64_t aTo, std::size_t aCapacity) {
      TStateTrail trail(aCapacity);
      for (std::uint64_t g = aFrom; g <= aTo; ++g) {
        const std::uint64_t at = g < states.size() ? g : *start + (g - *start) % period;
        trail.Add(g, GridStateHash(states[at]));
      }
      return trail;
    };
    std::uniform_int_distribution<std::uint64_t> into(0, 3 * period);
    const std::uint64_t now = *start + into(random);
    const std::uint64_t at = *start + (now - *start) % period;
    const TGridSetup shown{setup.Rules, states[at]};
    for (const std::uint64_t from : {std::uint64_t{0}, *start / 2, *start, *start + 1, now}) {
      if (from > now) continue;
      for (const std::size_t capacity : {std::size_t{1} << 16, std::size_t{period}, std::size_t{1}}) {
        SCOPED_TRACE(::testing::Message() << "run " << run << " start " << *start << " period " << period << " now "
                                          << now << " from " << from << " capacity " << capacity);
        const TStateTrail trail = trailOf(from, now, capacity);
        const TCycleEntry entry = FindCycleEntry(shown, now, period, trail);
        const std::uint64_t first = trail.First();
        EXPECT_EQ(entry.Generation, std::max(first, *start));
        EXPECT_EQ(entry.Exact, *start > first || first == 0);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, Cases(60) * 3);
}

TEST(CycleEntryTest, ATrailOfAnotherRunIsNoHelp) {
  std::mt19937_64 random(72);
  // Blinkers only: a still life of empty space aside, period 2 from the start.
  TGridSetup setup{{RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false, false, false}, TCubeGrid(6)};
  for (const int cell : {7, 8, 9}) setup.Grid.SetGreen(cell, true);
  TStateTrail trail;
  for (std::uint64_t g = 0; g < 10; ++g) trail.Add(g, {random(), random()});
  for (const TStateTrail& given : {trail, TStateTrail()}) {
    const TCycleEntry entry = FindCycleEntry(setup, 9, 2, given);
    EXPECT_EQ(entry.Generation, 9U);
    EXPECT_FALSE(entry.Exact);
  }
  EXPECT_TRUE(FindCycleEntry(setup, 0, 2, TStateTrail()).Exact) << "nothing comes before generation 0";
}

}  // namespace
}  // namespace tevix::testing
