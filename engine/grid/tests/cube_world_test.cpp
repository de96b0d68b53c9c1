// A cube of any size as the window and the runner hold it: at size 4 it
// steps and undoes as the cell tree does; at other sizes edits, undo, its
// bounds, Advance and the two phases of a step.

#include "engine/grid/cube_world.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/cube/cube_life.h"
#include "engine/testing/grid_support.h"
#include "engine/grid/plain_grid_step.h"
#include "engine/testing/random_setup.h"
#include "engine/rules/rule_number.h"

namespace tevix::testing {
namespace {

TEST(CubeWorldTest, StepsAndUndoesAsTheCellTreeAtSizeFour) {
  // Steps and undos in one random order, on both, from random setups.
  std::mt19937 random(55);
  for (int run = 0; run < Cases(60); ++run) {
    const TCubeSetup setup = MixedSetup(random, run);
    TCubeLife cube(2);
    Load(cube, setup);
    TCubeWorld world(4);
    world.SetRules({RuleNumberOf(setup.Green), RuleNumberOf(setup.Red), setup.UseRedRule, setup.Use1ForMissing});
    world.SetGrid(GridFromState(setup.State));
    for (int action = 0; action < 12; ++action) {
      if (random() % 3 == 0) {
        cube.Unprocess();
        world.Unprocess();
      } else {
        cube.Process();
        world.Process();
      }
      ASSERT_EQ(StateFromGrid(world.Grid()), StateOf(cube)) << "run " << run << " action " << action;
      ASSERT_EQ(world.HistoryCount(), cube.HistoryCount());
      ASSERT_EQ(world.GreenCount(), StateOf(cube).GreenCount());
      ASSERT_EQ(world.RedCount(), StateOf(cube).RedCount());
    }
  }
}

// The tree's rules as the world takes them, count-8 entries and all three
// options included.
TEST(CubeWorldTest, RulesOfTheCellTreeStepTheWorldAsTheTree) {
  std::mt19937 random(56);
  for (int run = 0; run < Cases(40); ++run) {
    TCubeLife cube(1);
    Load(cube, MixedSetup(random, run));
    cube.SetCount8Green(static_cast<TRuleNumber>(random() % 4) << BirthAt8Bit);
    cube.SetCount8Red(static_cast<TRuleNumber>(random() % 4) << BirthAt8Bit);
    cube.SetUseCount8(random() % 2 == 0);
    TCubeWorld world(4);
    world.SetRules(RulesOf(cube));
    world.SetGrid(GridFromState(StateOf(cube)));
    for (int step = 0; step < 8; ++step) {
      cube.Process();
      world.Process();
      ASSERT_EQ(StateFromGrid(world.Grid()), StateOf(cube)) << "run " << run << " step " << step;
    }
  }
}

TCubeWorldOptions KeepingSteps(int aHistorySize) {
  TCubeWorldOptions options;
  options.HistorySize = aHistorySize;
  return options;
}

TCubeRules BusyRules() {
  return {RuleNumberFromBirthSurvival("B3/S23")->Number, RuleNumberFromBirthSurvival("B2/S")->Number, true, true, false};
}

TEST(CubeWorldTest, EditsBetweenStepsAreStepped) {
  std::mt19937_64 random(3);
  TCubeWorld world(12);
  world.SetRules(BusyRules());
  world.SetGrid(RandomGrid(12, random, 0.3, 0.2));
  const TPlainGridStep plain(12);
  for (int round = 0; round < 6; ++round) {
    world.SetGreen({round % 6, round, 11 - round}, true);
    world.SetRed({5 - round % 6, 0, round}, true);
    const TCubeGrid before = world.Grid();
    world.Process();
    ASSERT_EQ(world.Grid(), plain(before, world.Rules())) << "round " << round;
  }
  world.Clear();
  EXPECT_EQ(world.GreenCount() + world.RedCount(), 0);
  EXPECT_EQ(world.HistoryCount(), 2);
}

TEST(CubeWorldTest, AdvanceIsProcessRepeated) {
  std::mt19937_64 random(4);
  const TCubeGrid start = RandomGrid(10, random, 0.4, 0.3);
  TCubeWorld stepped(10, KeepingSteps(3));
  TCubeWorld advanced(10, KeepingSteps(3));
  for (TCubeWorld* world : {&stepped, &advanced}) {
    world->SetRules(BusyRules());
    world->SetGrid(start);
  }
  for (int i = 0; i < 7; ++i) stepped.Process();
  advanced.Advance(7);
  ASSERT_EQ(advanced.Grid(), stepped.Grid());
  ASSERT_EQ(advanced.HistoryCount(), 3);
  for (int i = 0; i < 4; ++i) {
    stepped.Unprocess();
    advanced.Unprocess();
    ASSERT_EQ(advanced.Grid(), stepped.Grid()) << "undo " << i;
  }
}

TEST(CubeWorldTest, UndoBringsBackGreenAndClearsRed) {
  std::mt19937_64 random(5);
  TCubeWorld world(8);
  world.SetRules(BusyRules());
  const TCubeGrid start = RandomGrid(8, random, 0.4, 0.5);
  world.SetGrid(start);
  world.Process();
  world.Unprocess();
  TCubeGrid expected = start;
  for (std::uint64_t& word : expected.RedWords()) word = 0;
  EXPECT_EQ(world.Grid(), expected);
  EXPECT_EQ(world.HistoryCount(), 0);
  world.Unprocess();  // nothing recorded: nothing changes
  EXPECT_EQ(world.Grid(), expected);
}

TEST(CubeWorldTest, UndoKeepsAFewStatesOfTheLargestCube) {
  TCubeWorld world(1024, KeepingSteps(100));
  world.SetRules(BusyRules());
  world.SetGreen({0, 0, 0}, true);
  for (int i = 0; i < 12; ++i) world.Process();
  const std::size_t plane = world.Grid().GreenWords().size_bytes();
  EXPECT_GE(world.HistoryCount(), 2);
  EXPECT_LE(static_cast<std::size_t>(world.HistoryCount()) * plane, TCubeWorldOptions{}.HistoryBytes);
  world.ResetHistory();
  EXPECT_EQ(world.HistoryCount(), 0);
}

TEST(CubeWorldTest, ComputeThenProceedIsAStep) {
  std::mt19937_64 random(6);
  TCubeWorld world(6);
  world.SetRules(BusyRules());
  const TCubeGrid start = RandomGrid(6, random, 0.4, 0.4);
  world.SetGrid(start);
  world.Compute();
  EXPECT_EQ(world.Grid(), start);
  world.Proceed();
  EXPECT_EQ(world.Grid(), TPlainGridStep(6)(start, world.Rules()));
  EXPECT_EQ(world.HistoryCount(), 0);
  // A cell set between the phases drops the values worked out before.
  world.Compute();
  world.SetGreen({1, 2, 3}, true);
  const TCubeGrid edited = world.Grid();
  world.Proceed();
  EXPECT_EQ(world.Grid(), edited);
}

TEST(CubeWorldTest, ANewSizeTakesOverAndForgetsTheHistory) {
  TCubeWorld world(4);
  world.SetRules(BusyRules());
  world.Process();
  TCubeGrid grid(20);
  grid.SetGreen({2, 5, 5}, true);
  world.SetGrid(grid);
  EXPECT_EQ(world.Size(), 20);
  EXPECT_EQ(world.HistoryCount(), 0);
  EXPECT_EQ(world.Rules(), BusyRules());
  EXPECT_EQ(world.GreenCount(), 1);
}

}  // namespace
}  // namespace tevix::testing
