// The cycle finder of the soup lanes against the any-size step's
// (FindCycle, grid_cycles.h): the same first repeat, start and period, and
// the state at the start, for every soup, whichever way the lanes found it
// (a period dividing 6 as it shows, another by Brent's search and the
// meeting blocks, or alone on the any-size step when few are left), with
// limits that cut cycles off, red starts with the red rule off, soups of
// several rules mixed, more soups than lanes, and one thread or two.

#include "engine/soups/soup_cycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/cycles/grid_cycles.h"
#include "engine/grid/grid_step.h"
#include "engine/testing/grid_support.h"
#include "engine/rules/rule_number.h"
#include "engine/soups/soup_lanes.h"

namespace tevix::testing {
namespace {

class SoupCyclesTest : public ::testing::TestWithParam<TLaneKernel> {
 protected:
  void SetUp() override {
    if (!KernelRuns(GetParam())) GTEST_SKIP() << LaneKernelName(GetParam()) << " is not supported here";
  }
};

struct TSoup {
  TCubeRules Rules;
  TCubeGrid Start;
};

// What the lanes found of each soup, by soup.
std::vector<std::optional<TSoupCycle>> RunLanes(const std::vector<TSoup>& aSoups, const TSoupCycleOptions& anOptions) {
  std::vector<std::optional<TSoupCycle>> found(aSoups.size());
  TSoupWork work;
  work.Count = aSoups.size();
  work.Rules = [&](std::uint64_t aSoup) { return aSoups[aSoup].Rules; };
  work.Start = [&](std::uint64_t aSoup) { return aSoups[aSoup].Start; };
  work.Finished = [&](int aWorker, std::uint64_t aSoup, TSoupCycle&& aCycle) {
    EXPECT_GE(aWorker, 0);
    EXPECT_LT(aWorker, anOptions.Threads);
    EXPECT_FALSE(found[aSoup].has_value()) << "soup " << aSoup << " handed over twice";
    found[aSoup] = std::move(aCycle);
  };
  EXPECT_TRUE(FindSoupCycles(work, anOptions));
  return found;
}

struct TSoupCase {
  int Size;
  int Limit;
  int Soups;
  TRuleNumber Rule;  // 0: a few rules at random and Conway's
};
// Limits that cut off most cycles, some, and few; the smallest possible;
// and rules whose soups mostly settle into long periods, so that the
// meetings fill lanes, with limits below which some periods are longer than
// half the limit.
constexpr TSoupCase CycleCases[] = {{6, 400, 300, 0}, {8, 1000, 200, 0}, {4, 30, 200, 0},     {10, 200, 150, 0},
                                {16, 600, 90, 0}, {6, 1, 40, 0},     {8, 2, 40, 0},       {6, 3, 60, 0},
                                {4, 1000, 400, 63039}, {6, 1000, 300, 31229}, {4, 70, 300, 63039},
                                {4, 140, 300, 63039}};

TEST_P(SoupCyclesTest, FirstRepeatsAreTheAnySizeStepsFirstRepeats) {
  std::mt19937_64 random(1729);
  int longPeriods = 0;
  int noCycles = 0;
  int redStarts = 0;
  for (const TSoupCase& c : CycleCases) {
    // A few rules, each for a run of soups, and now and then Conway's rule
    // from a few cells: gliders, whose cycles are long.
    std::vector<TCubeRules> rules;
    for (int r = 0; r < 4; ++r) {
      TCubeRules one = RandomRules(random);
      if (r % 2 == 0) one = {RuleNumberFromBirthSurvival("B3/S23")->Number, one.Red, one.UseRedRule, r == 2, true};
      rules.push_back(one);
    }
    if (c.Rule != 0) rules = {{c.Rule, 0, false, false, false}};
    std::vector<TSoup> soups;
    for (int s = 0; s < Cases(c.Soups); ++s) {
      const TCubeRules& one = rules[static_cast<std::size_t>(s / 7) % rules.size()];
      const double green = c.Rule == 0 && one.Green == rules[0].Green && s % 2 == 0 ? 0.1 : 0.3;
      const double red = s % 3 == 0 ? 0.0 : 0.2;
      soups.push_back({one, RandomGrid(c.Size, random, green, red)});
    }
    TSoupCycleOptions options;
    options.Size = c.Size;
    options.MaxGenerations = c.Limit;
    options.Kernel = GetParam();
    TCycleLimits limits;
    limits.MaxGenerations = static_cast<std::uint64_t>(c.Limit);
    std::vector<std::optional<TCycle>> expected;
    for (const TSoup& soup : soups) expected.push_back(FindCycle({soup.Rules, soup.Start}, limits, {GetParam(), 1}));
    // All soups in one run on one thread and on two; and some in runs of
    // their own, where the search goes on alone from the start.
    for (const int way : {1, 2, 0}) {
      options.Threads = std::max(1, way);
      std::vector<std::optional<TSoupCycle>> found;
      if (way > 0) {
        found = RunLanes(soups, options);
      } else {
        found.resize(soups.size());
        for (std::size_t s = 0; s < soups.size(); s += 5) found[s] = RunLanes({soups[s]}, options)[0];
      }
      for (std::size_t s = 0; s < soups.size(); ++s) {
        if (way == 0 && s % 5 != 0) continue;
        SCOPED_TRACE(::testing::Message() << "size " << c.Size << " limit " << c.Limit << " soup " << s << " way "
                                          << way);
        ASSERT_TRUE(found[s].has_value()) << "never handed over";
        ASSERT_EQ(found[s]->Found, expected[s].has_value());
        if (!expected[s]) {
          noCycles += way == 1 ? 1 : 0;
          continue;
        }
        EXPECT_EQ(found[s]->Start, expected[s]->Start);
        EXPECT_EQ(found[s]->Period, expected[s]->Period);
        if (way == 1) {
          redStarts += !soups[s].Rules.UseRedRule && soups[s].Start.RedCount() > 0 ? 1 : 0;
          longPeriods += 6 % expected[s]->Period != 0 ? 1 : 0;
        }
        TGridStep step(c.Size, {GetParam(), 1});
        step.SetRules(soups[s].Rules);
        step.Load(soups[s].Start);
        step.Advance(expected[s]->Start);
        EXPECT_EQ(found[s]->State, step.State());
      }
    }
  }
  // The ways in were all taken.
  EXPECT_GT(longPeriods, UnderSanitizers ? 2 : 20);
  EXPECT_GT(noCycles, UnderSanitizers ? 2 : 40);
  EXPECT_GT(redStarts, UnderSanitizers ? 2 : 40);
}

INSTANTIATE_TEST_SUITE_P(Kernels, SoupCyclesTest,
                         ::testing::Values(TLaneKernel::Portable, TLaneKernel::Avx2, TLaneKernel::Avx512),
                         [](const auto& anInfo) { return KernelTestName(anInfo.param); });

// A soup that stays chaotic long, so a run is still going when stopped.
TSoupWork LongWork(std::uint64_t aCount, std::function<void(int, std::uint64_t, TSoupCycle&&)> aFinished) {
  TSoupWork work;
  work.Count = aCount;
  work.Rules = [](std::uint64_t) { return TCubeRules{RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false}; };
  work.Start = [](std::uint64_t aSoup) {
    std::mt19937_64 random(aSoup);
    return RandomGrid(16, random, 0.3, 0);
  };
  work.Finished = std::move(aFinished);
  return work;
}

TEST(SoupCyclesRunTest, ACancelledRunStopsAndSaysSo) {
  std::atomic<bool> cancel{false};
  std::atomic<int> handed{0};
  const TSoupWork work = LongWork(100000, [&](int, std::uint64_t, TSoupCycle&&) {
    if (++handed == 50) cancel = true;
  });
  TSoupCycleOptions options;
  options.Threads = 2;
  options.Cancel = &cancel;
  EXPECT_FALSE(FindSoupCycles(work, options));
  EXPECT_LT(handed.load(), 100000);
}

TEST(SoupCyclesRunTest, WhatTheCallbackThrowsComesOut) {
  const TSoupWork work = LongWork(2000, [](int, std::uint64_t aSoup, TSoupCycle&&) {
    if (aSoup == 7) throw std::runtime_error("soup 7");
  });
  TSoupCycleOptions options;
  options.Threads = 2;
  EXPECT_THROW((void)FindSoupCycles(work, options), std::runtime_error);
}

}  // namespace
}  // namespace tevix::testing
