// The watch fed one generation at a time, as the window feeds it, against
// the finders that step ahead on their own; and the texts it gives.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/grid/cube_world.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/cycles/cycle_watch.h"
#include "engine/cycles/grid_cycles.h"
#include "engine/testing/grid_support.h"
#include "engine/testing/random_setup.h"
#include "engine/rules/rule_number.h"
#include "engine/cycles/symmetry.h"
#include "engine/support/text_utils.h"

namespace tevix::testing {
namespace {

TEST(CycleWatch, KnowsTheVerdictAtTheGenerationTheFinderNames) {
  std::mt19937 random(21);
  int turned = 0;
  for (int run = 0; run < 100; ++run) {
    const TCubeSetup setup = MixedSetup(random, run);
    const auto expected = FindSymmetricCycle(setup, {300});
    const auto exact = FindCycle(setup, {300 * 6});  // a symmetry of the cube comes back within 6 times
    const std::uint64_t first = random() % 1000;  // the counter the user sees
    TCubeLife cube(1);
    Load(cube, setup);
    TCycleWatch watch;
    std::uint64_t knownAt = 0;
    for (std::uint64_t g = 0; g <= 300; ++g, cube.Process())
      if (watch.Observe(first + g, StateOf(cube))) {
        ASSERT_EQ(knownAt, 0U) << "run " << run << ": told twice";
        knownAt = g;
      }
    ASSERT_EQ(watch.Verdict().has_value(), expected.has_value()) << "run " << run;
    if (!expected) continue;
    EXPECT_EQ(knownAt, expected->Start + expected->Period) << "run " << run;
    EXPECT_EQ(watch.Verdict()->Since, first + expected->Start) << "run " << run;
    EXPECT_EQ(watch.Verdict()->Period, expected->Period) << "run " << run;
    EXPECT_EQ(watch.Verdict()->Symmetry, expected->Symmetry) << "run " << run;
    EXPECT_EQ(watch.Verdict()->Empty, expected->Empty) << "run " << run;
    ASSERT_TRUE(exact) << "run " << run;
    EXPECT_EQ(watch.Verdict()->FullPeriod, exact->Period) << "run " << run;
    EXPECT_EQ(exact->Start, expected->Start) << "run " << run;
    EXPECT_EQ(watch.Text(), VerdictText(*watch.Verdict()));
    turned += expected->Symmetry != 0 ? 1 : 0;
  }
  EXPECT_GT(turned, 0);
}

// The blinker on face 0 under the start-up green rule, red off.
class BlinkerWatch : public ::testing::Test {
 protected:
  BlinkerWatch() {
    FCube.SetRuleStrGreen("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,1; 1,6,0; 1,7,0; 1,8,0");
    FCube.SetPattern("0,0,2;0,0,3;0,1,2");
  }
  // Observes the cube, then steps it, aCount times from generation aFrom.
  void Run(std::uint64_t aFrom, int aCount) {
    for (int i = 0; i < aCount; ++i, FCube.Process()) FWatch.Observe(aFrom + static_cast<std::uint64_t>(i), StateOf(FCube));
  }
  TCubeLife FCube{1};
  TCycleWatch FWatch;
};

TEST_F(BlinkerWatch, ForgetsOnResetAndOnAGapInTheGenerations) {
  Run(10, 2);
  EXPECT_EQ(FWatch.Text(), "period 2, each generation the one before reflected, since generation 10");
  FWatch.Reset();
  EXPECT_EQ(FWatch.Text(), "");
  EXPECT_FALSE(FWatch.Verdict());

  // An undo takes the counter back: a new watch starts there.
  Run(20, 1);
  Run(19, 1);
  EXPECT_EQ(FWatch.Text(), "");
  Run(20, 1);
  EXPECT_EQ(FWatch.Text(), "period 2, each generation the one before reflected, since generation 19");

  // The same state shown again at the same generation changes nothing; an
  // edit shown at the same generation starts anew.
  FWatch.Reset();
  Run(5, 1);
  FWatch.Observe(5, StateOf(FCube));
  EXPECT_FALSE(FWatch.Verdict());
  FCube.SetPattern("0,0,3;0,1,2;0,2,1;0,3,0");
  FWatch.Observe(6, StateOf(FCube));
  FWatch.Observe(6, StateOf(FCube));
  EXPECT_FALSE(FWatch.Verdict());
  FCube.Cell(5, 0, 0)->SetAlive(true);
  Run(6, 1);
  EXPECT_FALSE(FWatch.Verdict());
  Run(7, 2);
  EXPECT_EQ(FWatch.Text(), "still life since generation 7");
}

TEST_F(BlinkerWatch, GivesUpWhenItsMemoryIsFull) {
  // A bent line becomes a block: a still life from generation 1 on, which
  // a watch that remembers one generation never sees.
  FCube.SetPattern("0,0,3;0,1,2;0,2,1");
  TCycleWatch small(1);
  small.Observe(0, StateOf(FCube));
  FCube.Process();
  small.Observe(1, StateOf(FCube));
  EXPECT_TRUE(small.GaveUp());
  EXPECT_FALSE(small.Verdict());
  EXPECT_EQ(small.Text(), "no repeat within the first 1 generations watched");
}

TEST(CycleWatch, Texts) {
  struct TCase {
    std::uint64_t Value;
    std::string_view Text;
  };
  const TCase digits[] = {{0, "0"},         {7, "7"},          {999, "999"},
                          {1000, "1,000"},  {42321, "42,321"}, {1234567, "1,234,567"},
                          {100000, "100,000"}, {18446744073709551615ULL, "18,446,744,073,709,551,615"}};
  for (const TCase& c : digits) EXPECT_EQ(GroupedDigits(c.Value), c.Text);

  const auto first = [](std::string_view aKind) {
    for (std::size_t i = 0; i < CubeSymmetries().size(); ++i)
      if (CubeSymmetries()[i].Kind == aKind) return static_cast<int>(i);
    return -1;
  };
  const int quarter = first("a quarter turn");
  const int mirror = first("a reflection");
  const int point = first("the point reflection");
  const int turnedMirror = first("a quarter turn and a reflection");
  struct TVerdictCase {
    TCycleVerdict Verdict;
    std::string_view Text;
  };
  const TVerdictCase verdicts[] = {
      {{42321, 1, 0, false, 1}, "still life since generation 42,321"},
      {{12, 1, 0, true, 1}, "empty since generation 12"},
      {{118, 2, 0, false, 2}, "period 2 since generation 118"},
      {{10, 1, mirror, false, 2}, "period 2, each generation the one before reflected, since generation 10"},
      {{7, 4, quarter, false, 16},
       "period 16, every 4 generations the one 4 before turned by a quarter turn, since generation 7"},
      {{1000, 1, quarter, false, 4},
       "period 4, each generation the one before turned by a quarter turn, since generation 1,000"},
      {{3, 1, point, false, 2}, "period 2, each generation the one before reflected through the centre, since generation 3"},
      {{3, 5, turnedMirror, false, 20},
       "period 20, every 5 generations the one 5 before turned by a quarter turn and reflected, since generation 3"},
      {{1398, 53, 0, false, 53, true}, "period 53, began at or before generation 1,398"},
      {{9, 1, 0, true, 1, true}, "empty, began at or before generation 9"},
  };
  for (const TVerdictCase& c : verdicts) EXPECT_EQ(VerdictText(c.Verdict), c.Text);

  // The full period: how often the symmetry must be applied to give the state back.
  TCubeState state;
  state.SetGreen(0, true);
  EXPECT_EQ(FullPeriodOf(state, 3, 0), 3U);
  EXPECT_EQ(FullPeriodOf(state, 3, quarter) % 3, 0U);
  EXPECT_EQ(FullPeriodOf(TCubeState(), 5, quarter), 5U) << "a state the symmetry keeps";
  for (int s = 0; s < SymmetryCount; ++s) {
    const std::uint64_t full = FullPeriodOf(state, 1, s);
    TCubeState moved = state;
    for (std::uint64_t i = 0; i < full; ++i) moved = Apply(CubeSymmetries()[static_cast<std::size_t>(s)], moved);
    EXPECT_EQ(moved, state) << CubeSymmetries()[static_cast<std::size_t>(s)].Name;
    EXPECT_LE(full, 6U);
  }
}

}  // namespace
}  // namespace tevix::testing

namespace tevix::testing {
namespace {

// The watch of cubes of any size fed one generation at a time knows, at the
// generation of the first repeat, what the grid cycle finder finds ahead.
TEST(GridCycleWatch, KnowsTheVerdictAtTheGenerationTheFinderNames) {
  std::mt19937_64 random(23);
  int cycles = 0;
  for (int run = 0; run < Cases(40); ++run) {
    TGridSetup setup{RandomRules(random), RandomGrid(6, random, 0.3, 0.1)};
    if (run % 2 == 0) {
      setup.Rules = {RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false, run % 4 == 0, false};
      setup.Grid = RandomGrid(6, random, 0.1, 0.0);
    }
    const auto expected = FindCycle(setup, {200});
    const std::uint64_t first = random() % 1000;
    TCubeWorld world(6);
    world.SetRules(setup.Rules);
    world.SetGrid(setup.Grid);
    TGridCycleWatch watch;
    std::uint64_t knownAt = 0;
    for (std::uint64_t g = 0; g <= 200; ++g, world.Process()) {
      // Shown twice, as the window may: the second showing changes nothing.
      if (watch.Observe(first + g, world.Grid())) knownAt = g;
      EXPECT_FALSE(watch.Observe(first + g, world.Grid()));
    }
    ASSERT_EQ(watch.Verdict().has_value(), expected.has_value()) << "run " << run;
    if (!expected) continue;
    ++cycles;
    EXPECT_EQ(knownAt, expected->Start + expected->Period) << "run " << run;
    EXPECT_EQ(watch.Verdict()->Since, first + expected->Start) << "run " << run;
    EXPECT_EQ(watch.Verdict()->Period, expected->Period) << "run " << run;
    EXPECT_EQ(watch.Verdict()->FullPeriod, expected->Period) << "run " << run;
    EXPECT_EQ(watch.Verdict()->Empty, expected->Empty) << "run " << run;
    EXPECT_EQ(watch.Text(), VerdictText(*watch.Verdict()));
  }
  EXPECT_GT(cycles, 0);
}

TEST(GridCycleWatch, StartsAnewOffTheRunAndGivesUpPastItsMemory) {
  TCubeGrid still(8);
  TCubeGrid other(8);
  other.SetGreen(TCellAddress{1, 2, 3}, true);
  TGridCycleWatch watch(3);
  watch.Observe(10, still);
  watch.Observe(12, still);  // not the next generation: a new watch
  EXPECT_FALSE(watch.Verdict());
  EXPECT_TRUE(watch.Observe(13, still));
  EXPECT_EQ(watch.Text(), "empty since generation 12");

  TGridCycleWatch small(2);
  TCubeGrid grid(8);
  for (std::uint64_t g = 0; g < 4; ++g) {
    grid.SetGreen(TCellAddress{0, 0, static_cast<int>(g)}, true);
    small.Observe(g, grid);
  }
  EXPECT_TRUE(small.GaveUp());
  EXPECT_EQ(small.Text(), "no repeat within the first 2 generations watched");
  // Telling states apart needs both layers.
  EXPECT_NE(GridStateHash(still), GridStateHash(other));
  TCubeGrid red(8);
  red.SetRed(TCellAddress{1, 2, 3}, true);
  EXPECT_NE(GridStateHash(red), GridStateHash(other));
}

}  // namespace
}  // namespace tevix::testing
