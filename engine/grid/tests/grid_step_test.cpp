// The bit-packed step of cubes of any size against the cell tree at size 4
// and against the plain step at other sizes, for every kernel this processor
// runs, on random soups, rules and options.

#include "engine/grid/grid_step.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "engine/cube/cube_life.h"
#include "engine/testing/grid_support.h"
#include "engine/grid/plain_grid_step.h"
#include "engine/rules/rule_number.h"
#include "engine/testing/random_setup.h"

namespace tevix::testing {
namespace {

class GridStepKernelTest : public ::testing::TestWithParam<TLaneKernel> {
 protected:
  void SetUp() override {
    if (!KernelRuns(GetParam())) GTEST_SKIP() << LaneKernelName(GetParam()) << " is not supported here";
  }
};

TEST_P(GridStepKernelTest, StepsAsTheCellTreeAtSizeFour) {
  std::mt19937 random(404);
  TGridStep step(4, {GetParam(), 1});
  for (int run = 0; run < Cases(300); ++run) {
    const TCubeSetup setup = MixedSetup(random, run);
    TCubeLife cube(1);
    Load(cube, setup);
    step.SetRules({RuleNumberOf(setup.Green), RuleNumberOf(setup.Red), setup.UseRedRule, setup.Use1ForMissing});
    step.Load(GridFromState(setup.State));
    for (int generation = 1; generation <= 8; ++generation) {
      cube.Process();
      step.Step();
      ASSERT_EQ(StateFromGrid(step.State()), StateOf(cube)) << "run " << run << " generation " << generation;
    }
  }
}

struct TSizeCase {
  int Size;
  int Soups;
  int Generations;
};

// Sizes whose rows take one word, several, and a word more for the padding.
constexpr TSizeCase SizeCases[] = {{6, 120, 6}, {8, 120, 6},  {16, 80, 5},  {62, 20, 4},
                                   {64, 20, 4}, {66, 10, 3},  {128, 6, 3},  {130, 6, 3}};

TEST_P(GridStepKernelTest, StepsAsThePlainStepAtOtherSizes) {
  std::mt19937_64 random(2025);
  for (const TSizeCase& size : SizeCases) {
    const TPlainGridStep plain(size.Size);
    TGridStep step(size.Size, {GetParam(), 1});
    for (int soup = 0; soup < Cases(size.Soups); ++soup) {
      const TCubeRules rules = RandomRules(random);
      const double density = std::uniform_real_distribution<double>(0.02, 0.98)(random);
      TCubeGrid grid = RandomGrid(size.Size, random, density, 0.4);
      step.SetRules(rules);
      step.Load(grid);
      for (int generation = 1; generation <= size.Generations; ++generation) {
        grid = plain(grid, rules);
        step.Step();
        ASSERT_EQ(step.State(), grid) << "size " << size.Size << " soup " << soup << " generation " << generation;
        ASSERT_EQ(step.GreenCount(), grid.GreenCount());
        ASSERT_EQ(step.RedCount(), grid.RedCount());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, GridStepKernelTest,
                         ::testing::Values(TLaneKernel::Portable, TLaneKernel::Avx2, TLaneKernel::Avx512),
                         [](const auto& anInfo) { return KernelTestName(anInfo.param); });

TEST(GridStepTest, AllThreadsStepAsOne) {
  std::mt19937_64 random(31);
  const TCubeRules rules{RuleNumberFromBirthSurvival("B3/S23")->Number, 0x0404, true, true, false};
  TCubeGrid grid = RandomGrid(256, random, 0.35, 0.3);
  TGridStep one(256, {BestLaneKernel(), 1});
  TGridStep all(256, {BestLaneKernel(), 2});
  for (TGridStep* step : {&one, &all}) {
    step->SetRules(rules);
    step->Load(grid);
  }
  for (int generation = 0; generation < Cases(20); ++generation) {
    one.Step();
    all.Step();
    ASSERT_TRUE(all.SameState(one)) << "generation " << generation;
  }
  const TPlainGridStep plain(256);
  const TCubeGrid before = one.State();
  one.Step();
  EXPECT_EQ(one.State(), plain(before, rules));
}

TEST(GridStepTest, GlidersCrossEdgesUnchanged) {
  // Conway's rule at size 16; a glider on face 2 heads for the face beside
  // it in the cross net (3, to the right; 0, above), where rows and columns
  // run on the same way. After 16 generations it has moved 4 cells
  // diagonally, over the edge.
  struct TCase {
    const char* Name;
    std::array<TCellAddress, 5> Start;
    std::array<TCellAddress, 5> After16;
  };
  const TCase cases[] = {
      {"right, onto face 3",
       {{{2, 5, 13}, {2, 6, 14}, {2, 7, 12}, {2, 7, 13}, {2, 7, 14}}},
       {{{3, 9, 1}, {3, 10, 2}, {3, 11, 0}, {3, 11, 1}, {3, 11, 2}}}},
      {"up, onto face 0",
       {{{2, 1, 5}, {2, 1, 6}, {2, 1, 7}, {2, 2, 5}, {2, 3, 6}}},
       {{{0, 13, 1}, {0, 13, 2}, {0, 13, 3}, {0, 14, 1}, {0, 15, 2}}}},
  };
  for (const TCase& c : cases) {
    TCubeGrid grid(16);
    for (const TCellAddress& cell : c.Start) grid.SetGreen(cell, true);
    TGridStep step(16);
    step.SetRules({RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false, false, false});
    step.Load(grid);
    for (int generation = 1; generation <= 16; ++generation) {
      step.Step();
      ASSERT_EQ(step.GreenCount(), 5) << c.Name << ", generation " << generation;
    }
    TCubeGrid expected(16);
    for (const TCellAddress& cell : c.After16) expected.SetGreen(cell, true);
    EXPECT_EQ(step.State(), expected) << c.Name;
  }
}

TEST(GridStepTest, ComputeLeavesTheStateUntilProceed) {
  std::mt19937_64 random(8);
  const TCubeGrid grid = RandomGrid(10, random, 0.5, 0.5);
  TGridStep step(10);
  step.SetRules({RuleNumberFromBirthSurvival("B3/S23")->Number, 0x0404, true, false, false});
  step.Load(grid);
  step.Compute();
  EXPECT_EQ(step.State(), grid);
  step.Proceed();
  const TCubeGrid next = step.State();
  EXPECT_NE(next, grid);
  step.Proceed();  // nothing computed: nothing changes
  EXPECT_EQ(step.State(), next);
}

}  // namespace
}  // namespace tevix::testing
