// The state step and the cycle finders, held against the plain step
// (TCubeLife::Process) and a table of every state it passes through.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/cycles/cycle_finder.h"
#include "engine/testing/random_setup.h"
#include "engine/cube/start_up.h"
#include "engine/cycles/symmetry.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

// The first repeat found by the plain step: every state kept, exact and up
// to a symmetry (x_j is an image of x_i when some image of x_j is x_i).
struct TReference {
  std::optional<TCycle> Exact;
  std::optional<TCycle> Symmetric;
};

TReference PlainRepeats(const TCubeSetup& aSetup, std::uint64_t aLimit) {
  TCubeLife cube(1);
  Load(cube, aSetup);
  std::unordered_map<TCubeState, std::uint64_t, TCubeStateHash> seen;
  TReference found;
  for (std::uint64_t j = 0; j <= aLimit && !found.Exact; ++j, cube.Process()) {
    const TCubeState x = StateOf(cube);
    for (const TSymmetry& symmetry : CubeSymmetries()) {
      const auto i = seen.find(Apply(symmetry, x));
      if (i == seen.end()) continue;
      const TCycle cycle{i->second, j - i->second, i->first.Empty(), 0};
      if (!found.Symmetric) found.Symmetric = cycle;
      if (&symmetry == &CubeSymmetries()[0]) found.Exact = cycle;
    }
    seen.emplace(x, j);
  }
  return found;
}

TEST(CubeStep, AgreesWithThePlainStep) {
  std::mt19937 random(11);
  for (int run = 0; run < 150; ++run) {
    const TCubeSetup setup = RandomSetup(random, static_cast<int>(random() % 100));
    TCubeLife cube(1);
    Load(cube, setup);
    const TCubeStep step(setup);
    TCubeState state = setup.State;
    for (int generation = 1; generation <= 20; ++generation) {
      cube.Process();
      state = step(state);
      ASSERT_EQ(state, StateOf(cube)) << "run " << run << ", generation " << generation;
    }
  }
}

TEST(CubeStep, SetupOfReadsRulesOptionsAndBothLayers) {
  TCubeLife cube(1);
  cube.SetRuleStrGreen("0,3,1; 1,2,0");
  cube.SetRuleStrRed("0,1,1");
  cube.SetUseRedRule(true);
  cube.SetUse1ForMissing(true);
  cube.SetState("1,2,3,0;0,0,0,0;0,0,0,0;0,0,0,0:-:-:-:-:3,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0");
  const TCubeSetup setup = SetupOf(cube);
  EXPECT_EQ(setup.Green, RuleFromString("0,3,1; 1,2,0"));
  EXPECT_EQ(setup.Red, RuleFromString("0,1,1"));
  EXPECT_TRUE(setup.UseRedRule);
  EXPECT_TRUE(setup.Use1ForMissing);
  EXPECT_EQ(setup.State, StateOf(cube));
  EXPECT_EQ(setup.State.GreenCount(), 3);
  EXPECT_EQ(setup.State.RedCount(), 3);
}

// Random rules cycle within a few hundred generations or run long; the
// table of seen states and Brent's algorithm (a table of a few states) must
// both find the least start and period, or both give up, as the plain step.
TEST(CycleFinder, FindsTheFirstRepeatOfThePlainStep) {
  std::mt19937 random(5);
  constexpr std::uint64_t limit = 300;
  constexpr int runs = 100;
  int cycles = 0;
  int symmetric = 0;
  for (int run = 0; run < runs; ++run) {
    const TCubeSetup setup = MixedSetup(random, run);
    const TReference expected = PlainRepeats(setup, limit);
    cycles += expected.Exact ? 1 : 0;
    symmetric += expected.Symmetric && expected.Exact && expected.Symmetric->Period < expected.Exact->Period;
    const std::size_t tableSizes[] = {std::size_t{1} << 20, std::size_t{1}, std::size_t{50}};
    for (std::size_t t = 0; t < std::size(tableSizes); ++t) {
      // Under the sanitizers each run tries one of the tables in turn.
      if (testing::UnderSanitizers && t != static_cast<std::size_t>(run) % std::size(tableSizes)) continue;
      const std::size_t tableSize = tableSizes[t];
      const TCycleLimits limits{limit, tableSize};
      const std::string where = "run " + std::to_string(run) + ", table " + std::to_string(tableSize);
      const auto exact = FindCycle(setup, limits);
      ASSERT_EQ(exact.has_value(), expected.Exact.has_value()) << where;
      if (exact) {
        EXPECT_EQ(exact->Start, expected.Exact->Start) << where;
        EXPECT_EQ(exact->Period, expected.Exact->Period) << where;
        EXPECT_EQ(exact->Empty, expected.Exact->Empty) << where;
        EXPECT_EQ(exact->Symmetry, 0) << where;
      }
      const auto turned = FindSymmetricCycle(setup, limits);
      ASSERT_EQ(turned.has_value(), expected.Symmetric.has_value()) << where;
      if (!turned) continue;
      EXPECT_EQ(turned->Start, expected.Symmetric->Start) << where;
      EXPECT_EQ(turned->Period, expected.Symmetric->Period) << where;
      if (exact) {
        EXPECT_EQ(turned->Start, exact->Start) << where;
      }
      const TCubeStep step(setup);
      const TCubeState from = step.Advance(setup.State, turned->Start);
      ASSERT_GE(turned->Symmetry, 0) << where;
      EXPECT_EQ(Apply(CubeSymmetries()[static_cast<std::size_t>(turned->Symmetry)], from),
                step.Advance(from, turned->Period))
          << where;
    }
  }
  // The random cases must reach the interesting paths: cycles, runs that
  // find none within the limit, and returns turned or mirrored.
  EXPECT_GT(cycles, runs * 3 / 10);
  EXPECT_LT(cycles, runs);
  EXPECT_GT(symmetric, 0);
}

TEST(CycleFinder, GivesUpExactlyAtTheLimit) {
  // The blinker on face 0 repeats first at generation 2.
  TCubeLife cube(1);
  cube.SetRuleStrGreen(std::string(StartUpRuleGreen));
  cube.SetPattern("0,0,2;0,0,3;0,1,2");
  const TCubeSetup setup = SetupOf(cube);
  for (const std::size_t tableSize : {std::size_t{1}, std::size_t{1} << 20}) {
    EXPECT_FALSE(FindCycle(setup, {1, tableSize})) << tableSize;
    EXPECT_TRUE(FindCycle(setup, {2, tableSize})) << tableSize;
    // Up to its mirror image it repeats at generation 1.
    EXPECT_FALSE(FindSymmetricCycle(setup, {0, tableSize})) << tableSize;
    EXPECT_TRUE(FindSymmetricCycle(setup, {1, tableSize})) << tableSize;
  }
}

TEST(CycleFinder, EmptyCubeIsAStillLifeCalledEmpty) {
  TCubeSetup setup;
  setup.Green = RuleFromString(std::string(StartUpRuleGreen));
  const auto cycle = FindCycle(setup);
  ASSERT_TRUE(cycle);
  EXPECT_EQ(cycle->Start, 0U);
  EXPECT_EQ(cycle->Period, 1U);
  EXPECT_TRUE(cycle->Empty);

  // A single living cell dies at once: empty from generation 1.
  setup.State.SetGreen(CellIndex(2, 1, 3), true);
  const auto dying = FindSymmetricCycle(setup);
  ASSERT_TRUE(dying);
  EXPECT_EQ(dying->Start, 1U);
  EXPECT_TRUE(dying->Empty);

  // Births at no neighbours fill the empty cube: no longer empty.
  setup.State = {};
  setup.Green = RuleFromString("0,0,1");
  EXPECT_FALSE(FindCycle(setup)->Empty);
}

TEST(CycleFinder, StartUpPatternSettlesAtGeneration42321) {
  TCubeLife cube(1);
  cube.SetRuleStrGreen(std::string(StartUpRuleGreen));
  cube.SetRuleStrRed(std::string(StartUpRuleRed));
  cube.SetUseRedRule(true);
  cube.SetPattern(StartUpPattern);
  const auto cycle = FindCycle(SetupOf(cube));
  ASSERT_TRUE(cycle);
  EXPECT_EQ(cycle->Start, 42'321U);
  EXPECT_EQ(cycle->Period, 1U);
  EXPECT_FALSE(cycle->Empty);
  EXPECT_FALSE(FindCycle(SetupOf(cube), {42'321, 1 << 20}));
}

// A pattern and every turned or mirrored copy of it run alike: the finders
// give the same start and period, and a symmetry that takes the copy's
// start state to its state a period later.
TEST(SymmetricFinder, TurnedCopiesOfHandMadePatterns) {
  struct TCase {
    std::string_view Name;
    std::string_view Pattern;
    bool UseRed;
    std::uint64_t Start, Period, ExactPeriod;
  };
  const TCase cases[] = {
      // Flips between a row and a column of face 0: mirrored in the plane
      // through face 0's diagonal.
      {"blinker", "0,0,2;0,0,3;0,1,2", false, 0, 1, 2},
      {"block", "0,0,3;0,1,2;0,2,1;0,3,0", false, 0, 1, 1},
      {"bent line", "0,0,3;0,1,2;0,2,1", false, 1, 1, 1},
      {"start-up pattern", StartUpPattern, true, 42'321, 1, 1},
  };
  for (const TCase& c : cases) {
    TCubeLife cube(1);
    cube.SetRuleStrGreen(std::string(StartUpRuleGreen));
    cube.SetRuleStrRed(std::string(StartUpRuleRed));
    cube.SetPattern(c.Pattern);
    cube.SetUseRedRule(c.UseRed);
    const TCubeSetup placed = SetupOf(cube);
    for (const TSymmetry& symmetry : CubeSymmetries()) {
      if (c.Start > 0 && &symmetry != &CubeSymmetries()[5]) continue;  // the long run once
      TCubeSetup turned = placed;
      turned.State = Apply(symmetry, placed.State);
      const std::string where = std::string(c.Name) + ", " + symmetry.Name;
      const auto cycle = FindSymmetricCycle(turned);
      ASSERT_TRUE(cycle) << where;
      EXPECT_EQ(cycle->Start, c.Start) << where;
      EXPECT_EQ(cycle->Period, c.Period) << where;
      EXPECT_EQ(FindCycle(turned)->Period, c.ExactPeriod) << where;
      const TCubeStep step(turned);
      const TCubeState from = step.Advance(turned.State, cycle->Start);
      EXPECT_EQ(Apply(CubeSymmetries()[static_cast<std::size_t>(cycle->Symmetry)], from), step.Advance(from, c.Period))
          << where;
      EXPECT_EQ(cycle->Symmetry == 0, c.Period == c.ExactPeriod) << where;
    }
  }
}

}  // namespace
}  // namespace tevix::testing
