// The soup lanes against the plain step, lane by lane, for every kernel
// this processor runs: sizes with one word a row and the largest, rules of
// every kind, both options, the red rule on and off; and the comparisons a
// step makes on the way.

#include "engine/soups/soup_lanes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/testing/grid_support.h"
#include "engine/grid/plain_grid_step.h"
#include "engine/rules/rule_number.h"

namespace tevix::testing {
namespace {

class SoupLaneKernelTest : public ::testing::TestWithParam<TLaneKernel> {
 protected:
  void SetUp() override {
    if (!KernelRuns(GetParam())) GTEST_SKIP() << LaneKernelName(GetParam()) << " is not supported here";
  }
};

// The lanes at the edges of the 64-bit words, and a few between.
std::vector<int> CheckedLanes(int aLanes, std::mt19937_64& aRandom) {
  std::vector<int> lanes;
  for (int w = 0; w < aLanes; w += 64) lanes.insert(lanes.end(), {w, w + 63});
  for (int i = 0; i < 4; ++i) lanes.push_back(static_cast<int>(aRandom() % static_cast<std::uint64_t>(aLanes)));
  return lanes;
}

// Conway's rule now and then: soups that live long and hold gliders.
TCubeRules SomeRules(std::mt19937_64& aRandom, int aRun) {
  TCubeRules rules = RandomRules(aRandom);
  if (aRun % 3 == 0) {
    rules.Green = RuleNumberFromBirthSurvival("B3/S23")->Number;
    rules.UseCount8 = true;
  }
  return rules;
}

struct TSoupSizeCase {
  int Size;
  int Runs;
  int Generations;
};
constexpr TSoupSizeCase SoupSizeCases[] = {{4, 8, 6}, {6, 8, 6}, {8, 6, 5}, {14, 4, 4}, {16, 4, 4}, {62, 2, 3}, {64, 2, 3}};

TEST_P(SoupLaneKernelTest, EveryLaneStepsAsThePlainStep) {
  std::mt19937_64 random(4096);
  for (const TSoupSizeCase& size : SoupSizeCases) {
    const TPlainGridStep plain(size.Size);
    for (int run = 0; run < Cases(size.Runs); ++run) {
      const TCubeRules rules = SomeRules(random, run);
      SCOPED_TRACE(::testing::Message() << "size " << size.Size << " run " << run << " rules " << rules.Green << "/"
                                        << rules.Red << " red " << rules.UseRedRule << " use1 "
                                        << rules.Use1ForMissing << " count8 " << rules.UseCount8);
      TSoupLanes lanes(size.Size, rules, GetParam());
      const std::vector<int> checked = CheckedLanes(lanes.LaneCount(), random);
      std::vector<TCubeGrid> expected;
      // Every lane its own density, so that counts of 7 and 8 come up too.
      for (int lane = 0; lane < lanes.LaneCount(); ++lane)
        lanes.SetLane(lane, RandomGrid(size.Size, random, 0.05 + 0.9 * (lane % 16) / 15.0, 0.3));
      for (const int lane : checked) expected.push_back(lanes.State(lane));
      for (int generation = 1; generation <= size.Generations; ++generation) {
        lanes.Step();
        for (std::size_t i = 0; i < checked.size(); ++i) {
          expected[i] = plain(expected[i], rules);
          ASSERT_EQ(lanes.State(checked[i]), expected[i]) << "lane " << checked[i] << " generation " << generation;
        }
      }
    }
  }
}

// A block holding the next states, some lanes with one layer of one cell
// changed: just those lanes differ, and a block compared twice says so
// twice.
TEST_P(SoupLaneKernelTest, ComparisonsFindTheLanesThatDiffer) {
  std::mt19937_64 random(77);
  for (const bool red : {false, true}) {
    constexpr int Size = 10;
    const TCubeRules rules{RuleNumberFromBirthSurvival("B3/S23")->Number, 0x1234, red, true, false};
    const TSoupLayout layout(Size, GetParam());
    TSoupBlock from(layout, red, true), to(layout, red, true), same(layout, red, true), other(layout, red, true);
    TSoupLanes reference(Size, rules, GetParam());
    TLaneMask changed{};
    for (int lane = 0; lane < layout.Lanes(); ++lane) {
      const TCubeGrid grid = RandomGrid(Size, random, 0.3, red ? 0.3 : 0);
      from.SetLane(lane, grid);
      reference.SetLane(lane, grid);
    }
    from.Pad();
    reference.Step();
    for (int lane = 0; lane < layout.Lanes(); ++lane) {
      TCubeGrid next = reference.State(lane);
      same.SetLane(lane, next);
      if (lane % 3 == 1) {
        const auto cell = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(next.CellCount()));
        if (red && lane % 2 == 0)
          next.SetRed(cell, !next.Red(cell));
        else
          next.SetGreen(cell, !next.Green(cell));
        changed[static_cast<std::size_t>(lane / 64)] |= std::uint64_t{1} << (lane % 64);
      }
      other.SetLane(lane, next);
    }
    TLaneMask differsSame{}, differsOther{}, differsAgain{};
    const TSoupComparison comparisons[] = {
        {&same, &differsSame}, {&other, &differsOther}, {&other, &differsAgain}};
    StepSoupLanes(GridLeavesOf(rules), red, from, to, comparisons);
    EXPECT_EQ(differsSame, TLaneMask{}) << "red " << red;
    EXPECT_EQ(differsOther, changed) << "red " << red;
    EXPECT_EQ(differsAgain, changed) << "red " << red;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, SoupLaneKernelTest,
                         ::testing::Values(TLaneKernel::Portable, TLaneKernel::Avx2, TLaneKernel::Avx512),
                         [](const auto& anInfo) { return KernelTestName(anInfo.param); });

TEST(SoupLanesTest, SizesAboveSixtyFourAreRefused) {
  EXPECT_THROW(TSoupLayout(66, TLaneKernel::Portable), std::invalid_argument);
  EXPECT_THROW(TSoupLayout(5, TLaneKernel::Portable), std::invalid_argument);
  EXPECT_NO_THROW(TSoupLayout(64, TLaneKernel::Portable));
}

}  // namespace
}  // namespace tevix::testing
