// The many-cubes engine against the plain step, lane by lane, for every
// kernel this processor runs; and its cycle finder against a plain one that
// keeps every state it has seen, and the engine's own cycle finder.

#include "engine/lanes/cube_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/cube/cube_life.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/lanes/lane_cycles.h"
#include "engine/testing/plain_cycle.h"
#include "engine/rules/rule_number.h"
#include "engine/testing/test_support.h"

namespace tevix {
namespace {

using testing::PlainCube;
using testing::PlainCycle;

TCubeState RandomLaneState(std::mt19937& aRandom) {
  // Densities from sparse to crowded, so counts of 7 and 8 come up too.
  std::bernoulli_distribution alive(std::uniform_real_distribution<double>(0.05, 0.95)(aRandom));
  std::bernoulli_distribution red(0.4);
  TCubeState state;
  for (int i = 0; i < CellCountOfCube; ++i) {
    state.SetGreen(i, alive(aRandom));
    state.SetRed(i, red(aRandom));
  }
  return state;
}

// Any action in any entry: the lanes take the rule's number, which must keep
// the whole effect.
TRule RandomRule(std::mt19937& aRandom) {
  std::uniform_int_distribution<int> action(0, 2);
  TRule rule{};
  for (TAction& entry : rule) entry = static_cast<TAction>(action(aRandom));
  return rule;
}

struct TLaneFlags {
  bool UseRed;
  bool Use1;
};
constexpr TLaneFlags FlagCases[] = {{true, false}, {true, true}, {false, false}, {false, true}};

class LaneKernelTest : public ::testing::TestWithParam<TLaneKernel> {
 protected:
  void SetUp() override {
    const auto available = AvailableLaneKernels();
    if (std::find(available.begin(), available.end(), GetParam()) == available.end())
      GTEST_SKIP() << LaneKernelName(GetParam()) << " is not supported by this processor";
  }
};

TEST_P(LaneKernelTest, EveryLaneStepsAsThePlainCube) {
  // More lanes than one block holds, so the second block is partly filled.
  constexpr int Lanes = 520;
  constexpr int Generations = testing::UnderSanitizers ? 8 : 30;
  std::mt19937 random(12345);
  for (const TLaneFlags flags : FlagCases) {
    SCOPED_TRACE(::testing::Message() << "red rule " << flags.UseRed << ", 1 for missing " << flags.Use1);
    TCubeLanes lanes(Lanes, flags.UseRed, flags.Use1, false, GetParam());
    std::vector<std::unique_ptr<TCubeLife>> cubes;
    for (int lane = 0; lane < Lanes; ++lane) {
      const TRule green = RandomRule(random);
      const TRule red = RandomRule(random);
      const TCubeState state = RandomLaneState(random);
      cubes.push_back(PlainCube(green, red, flags.UseRed, flags.Use1, state));
      lanes.SetLane(lane, state, RuleNumberOf(green), RuleNumberOf(red));
    }
    for (int generation = 1; generation <= Generations; ++generation) {
      lanes.Step();
      for (int lane = 0; lane < Lanes; ++lane) {
        cubes[static_cast<std::size_t>(lane)]->Process();
        ASSERT_EQ(lanes.State(lane), StateOf(*cubes[static_cast<std::size_t>(lane)]))
            << "lane " << lane << " generation " << generation;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, LaneKernelTest,
                         ::testing::Values(TLaneKernel::Portable, TLaneKernel::Avx2, TLaneKernel::Avx512),
                         [](const auto& anInfo) {
                           return std::string(anInfo.param == TLaneKernel::Portable ? "Portable"
                                              : anInfo.param == TLaneKernel::Avx2   ? "Avx2"
                                                                                    : "Avx512");
                         });

void ExpectSameCycles(const std::vector<TLaneJob>& aJobs, const TLaneCycleOptions& anOptions) {
  const auto found = FindCyclesInLanes(aJobs, anOptions);
  ASSERT_EQ(found.size(), aJobs.size());
  for (std::size_t i = 0; i < aJobs.size(); ++i) {
    const TLaneCycle plain =
        PlainCycle(aJobs[i], anOptions.UseRedRule, anOptions.Use1ForMissing, anOptions.MaxGenerations);
    SCOPED_TRACE(::testing::Message() << "job " << i << " green " << aJobs[i].Green << " red " << aJobs[i].Red);
    ASSERT_EQ(found[i].Verdict, plain.Verdict);
    EXPECT_EQ(found[i].Start, plain.Start);
    EXPECT_EQ(found[i].Period, plain.Period);
    EXPECT_EQ(found[i].State, plain.State);
  }
}

TEST(LaneCycles, StartAndPeriodAreThePlainFindersOnRandomCubes) {
  std::mt19937 random(777);
  std::uniform_int_distribution<int> number(0, RuleNumberCount - 1);
  TCubeLife startUp(1);
  startUp.SetPattern(testing::StartPattern);
  for (const TLaneFlags flags : FlagCases) {
    SCOPED_TRACE(::testing::Message() << "red rule " << flags.UseRed << ", 1 for missing " << flags.Use1);
    std::vector<TLaneJob> jobs;
    for (int i = 0; i < (testing::UnderSanitizers ? 100 : 300); ++i) {
      const TCubeState start = i % 2 == 0 ? StateOf(startUp) : RandomLaneState(random);
      jobs.push_back({start, static_cast<TRuleNumber>(number(random)), static_cast<TRuleNumber>(number(random))});
    }
    TLaneCycleOptions options;
    options.UseRedRule = flags.UseRed;
    options.Use1ForMissing = flags.Use1;
    options.MaxGenerations = 400;
    options.Threads = 2;
    ExpectSameCycles(jobs, options);
  }
}

TEST(LaneCycles, ACycleCountsOnlyWhenItShowsWithinTheLimit) {
  // Cycles of the start-up pattern that take a while to show, each run with
  // the limit at its first repeat, one below and far above.
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> number(0, RuleNumberCount - 1);
  TCubeLife startUp(1);
  startUp.SetPattern(testing::StartPattern);
  const TRuleNumber red = RuleNumberOf(RuleFromString(testing::StartRuleRed));
  std::vector<std::pair<TLaneJob, int>> late;  // job, first repeat
  while (late.size() < 12) {
    const TLaneJob job{StateOf(startUp), static_cast<TRuleNumber>(number(random)), red};
    const TLaneCycle plain = PlainCycle(job, true, false, 3000);
    if (plain.Verdict == TLaneVerdict::Cycle && plain.Start + plain.Period > 20)
      late.emplace_back(job, plain.Start + plain.Period);
  }
  for (const auto& [job, repeat] : late)
    for (const int limit : {repeat, repeat - 1, repeat + 1, 3 * repeat}) {
      TLaneCycleOptions options;
      options.MaxGenerations = limit;
      ExpectSameCycles({job}, options);
    }
}

TEST(LaneCycles, ACancelledRunLeavesItsJobsNotRun) {
  std::vector<TLaneJob> jobs(2000);
  std::mt19937 random(99);
  for (TLaneJob& job : jobs) job = {RandomLaneState(random), 0x18, 0x04};  // births at 3 and 4: busy
  std::atomic<bool> cancel{true};
  TLaneCycleOptions options;
  options.MaxGenerations = 1000000;
  options.Cancel = &cancel;
  const auto found = FindCyclesInLanes(jobs, options);
  for (const TLaneCycle& cycle : found) ASSERT_EQ(cycle.Verdict, TLaneVerdict::NotRun);
}

TEST(LaneCycles, StartAndPeriodAreFindCyclesOnRandomRulesAndStates) {
  // Random crowded states, the start-up state and a few cells on one face
  // (which run longest before they settle), under random rule numbers.
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> number(0, RuleNumberCount - 1);
  TCubeLife startUp(1);
  startUp.SetPattern(testing::StartPattern);
  const auto fewCells = [&random] {
    TCubeState state;
    const int face = static_cast<int>(random() % 6);
    for (int i = 0, n = 3 + static_cast<int>(random() % 5); i < n; ++i)
      state.SetGreen(face * 16 + static_cast<int>(random() % 16), true);
    return state;
  };
  constexpr int Limit = 2000;
  int longRunIns = 0;
  int longPeriods = 0;
  for (const TLaneFlags flags : FlagCases) {
    SCOPED_TRACE(::testing::Message() << "red rule " << flags.UseRed << ", 1 for missing " << flags.Use1);
    std::vector<TLaneJob> jobs;
    for (int i = 0; i < (testing::UnderSanitizers ? 150 : 400); ++i) {
      const TCubeState start = i % 3 == 0 ? RandomLaneState(random) : i % 3 == 1 ? StateOf(startUp) : fewCells();
      jobs.push_back({start, static_cast<TRuleNumber>(number(random)), static_cast<TRuleNumber>(number(random))});
    }
    TLaneCycleOptions options;
    options.UseRedRule = flags.UseRed;
    options.Use1ForMissing = flags.Use1;
    options.MaxGenerations = Limit;
    options.Threads = 2;
    const auto found = FindCyclesInLanes(jobs, options);
    ASSERT_EQ(found.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "job " << i << " green " << jobs[i].Green << " red " << jobs[i].Red);
      const TCubeSetup setup{RuleFromNumber(jobs[i].Green), RuleFromNumber(jobs[i].Red), flags.UseRed, flags.Use1,
                             jobs[i].Start};
      const auto cycle = FindCycle(setup, {Limit});
      ASSERT_EQ(found[i].Verdict, cycle ? TLaneVerdict::Cycle : TLaneVerdict::NoCycle);
      if (!cycle) continue;
      EXPECT_EQ(static_cast<std::uint64_t>(found[i].Start), cycle->Start);
      EXPECT_EQ(static_cast<std::uint64_t>(found[i].Period), cycle->Period);
      longRunIns += cycle->Start > 50 ? 1 : 0;
      longPeriods += cycle->Period > 2 ? 1 : 0;
    }
  }
  EXPECT_GT(longRunIns, 0) << "no case ran in for long: the cross-check saw only quick deaths";
  EXPECT_GT(longPeriods, 0) << "no case had a period above 2";
}

}  // namespace
}  // namespace tevix
