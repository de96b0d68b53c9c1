// "Count 8" in every engine: the tree's step (the cube's and cell by cell),
// the state step, each lane kernel and the cycle finders, each held against
// a plain step that counts every cell's neighbours from NeighboursOf and
// takes its next values from NextValue, on random rules of all 18 bits,
// sparse to crowded states, both layers, "1 for missing" and "count 8" on
// and off (off, the count-8 bits must do nothing).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/lanes/cube_lanes.h"
#include "engine/rules/cube_rules.h"
#include "engine/cycles/cycle_finder.h"
#include "engine/lanes/lane_cycles.h"
#include "engine/testing/plain_cycle.h"
#include "engine/cycles/symmetry.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

struct TFlags {
  bool UseRed;
  bool Use1;
  bool UseCount8;
};

std::vector<TFlags> AllFlags() {
  std::vector<TFlags> all;
  for (int i = 0; i < 8; ++i) all.push_back({(i & 1) != 0, (i & 2) != 0, (i & 4) != 0});
  return all;
}

struct TCase {
  TRuleNumber Green = 0;
  TRuleNumber Red = 0;
  TFlags Flags{};
  TCubeState State;
};

TCubeState RandomState(std::mt19937& aRandom) {
  // Crowded states too, so that counts of 8 come up often.
  std::bernoulli_distribution alive(std::uniform_real_distribution<double>(0.05, 0.98)(aRandom));
  std::bernoulli_distribution red(0.4);
  TCubeState state;
  for (int k = 0; k < CellCountOfCube; ++k) {
    state.SetGreen(k, alive(aRandom));
    state.SetRed(k, red(aRandom));
  }
  return state;
}

TCase RandomCase(std::mt19937& aRandom, const TFlags& aFlags) {
  std::uniform_int_distribution<TRuleNumber> rule(0, RuleNumberCountWithCount8 - 1);
  return {rule(aRandom), rule(aRandom), aFlags, RandomState(aRandom)};
}

// The plain step. Counts how often a count of 8 met an entry in effect.
class TPlainStep {
 public:
  TPlainStep() {
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) {
          const TNeighbours found = NeighboursOf(4, AddressOfCell(f, p, c));
          auto& list = FLists[static_cast<std::size_t>(CellIndex(f, p, c))];
          for (int i = 0; i < found.Count; ++i) list.push_back(CellIndex(found.Cells[static_cast<std::size_t>(i)]));
        }
  }

  TCubeState operator()(const TCase& aCase, const TCubeState& aState) {
    const std::uint32_t green = NextValueTable(aCase.Green, aCase.Flags.UseCount8);
    const std::uint32_t red = NextValueTable(aCase.Red, aCase.Flags.UseCount8);
    TCubeState next;
    for (int k = 0; k < CellCountOfCube; ++k) {
      const auto& list = FLists[static_cast<std::size_t>(k)];
      int count = 0;
      for (const int other : list) count += aState.Green(other) ? 1 : 0;
      if (list.size() == 7 && aCase.Flags.Use1) ++count;
      next.SetGreen(k, NextValue(green, aState.Green(k), count));
      next.SetRed(k, aCase.Flags.UseRed && NextValue(red, aState.Red(k), count));
      if (count == 8 && aCase.Flags.UseCount8) {
        const bool greenAt8 = NextValue(green, aState.Green(k), 8) != aState.Green(k);
        const bool redAt8 = aCase.Flags.UseRed && NextValue(red, aState.Red(k), 8) != aState.Red(k);
        Count8Changes += (greenAt8 ? 1 : 0) + (redAt8 ? 1 : 0);
      }
    }
    return next;
  }

  long Count8Changes = 0;

 private:
  std::array<std::vector<int>, CellCountOfCube> FLists;
};

// A cube loaded through its rule strings, as the window loads one.
std::unique_ptr<TCubeLife> CubeOf(const TCase& aCase) {
  auto cube = std::make_unique<TCubeLife>(1);
  cube->SetRuleStrGreen(CanonicalRuleString(aCase.Green));
  cube->SetRuleStrRed(CanonicalRuleString(aCase.Red));
  cube->SetUseRedRule(aCase.Flags.UseRed);
  cube->SetUse1ForMissing(aCase.Flags.Use1);
  cube->SetUseCount8(aCase.Flags.UseCount8);
  ApplyState(*cube, aCase.State);
  return cube;
}

TEST(Count8, TheTreeAndTheStateStepFollowThePlainStep) {
  std::mt19937 random(8);
  TPlainStep plain;
  const int cases = UnderSanitizers ? 10 : 40;
  for (const TFlags& flags : AllFlags()) {
    SCOPED_TRACE(::testing::Message() << "red rule " << flags.UseRed << ", 1 for missing " << flags.Use1
                                      << ", count 8 " << flags.UseCount8);
    for (int run = 0; run < cases; ++run) {
      const TCase c = RandomCase(random, flags);
      const auto cube = CubeOf(c);
      const auto cellByCell = CubeOf(c);
      const TCubeSetup setup = SetupOf(*cube);
      ASSERT_EQ(setup.UseCount8, flags.UseCount8);
      const TCubeStep step(setup);
      TCubeState expected = c.State;
      TCubeState stepped = c.State;
      for (int generation = 1; generation <= 12; ++generation) {
        SCOPED_TRACE(::testing::Message() << "green " << c.Green << ", red " << c.Red << ", run " << run
                                          << ", generation " << generation);
        expected = plain(c, expected);
        cube->Process();
        ASSERT_EQ(StateOf(*cube), expected) << "TCubeLife::Process";
        for (int f = 0; f < FaceCountOfCube; ++f) cellByCell->Face(f)->Process(flags.UseRed);
        for (int f = 0; f < FaceCountOfCube; ++f) cellByCell->Face(f)->Proceed();
        ASSERT_EQ(StateOf(*cellByCell), expected) << "cell by cell";
        stepped = step(stepped);
        ASSERT_EQ(stepped, expected) << "TCubeStep";
      }
    }
  }
  EXPECT_GT(plain.Count8Changes, 100) << "a count of 8 seldom met an entry in effect: the check saw little";
}

class Count8Lanes : public ::testing::TestWithParam<TLaneKernel> {
 protected:
  void SetUp() override {
    const auto available = AvailableLaneKernels();
    if (std::find(available.begin(), available.end(), GetParam()) == available.end())
      GTEST_SKIP() << LaneKernelName(GetParam()) << " is not supported by this processor";
  }
};

TEST_P(Count8Lanes, EveryLaneFollowsThePlainStep) {
  // More lanes than one block holds, so the second block is partly filled;
  // the lanes of the last block have no count-8 bits at all.
  const int lanes = UnderSanitizers ? 540 : 1100;
  const int generations = UnderSanitizers ? 6 : 12;
  std::mt19937 random(88);
  TPlainStep plain;
  for (const TFlags& flags : AllFlags()) {
    SCOPED_TRACE(::testing::Message() << "red rule " << flags.UseRed << ", 1 for missing " << flags.Use1
                                      << ", count 8 " << flags.UseCount8);
    TCubeLanes engine(lanes, flags.UseRed, flags.Use1, flags.UseCount8, GetParam());
    std::vector<TCase> cases;
    std::vector<TCubeState> expected;
    for (int lane = 0; lane < lanes; ++lane) {
      TCase c = RandomCase(random, flags);
      if (lane >= lanes / LanesPerBlock * LanesPerBlock) {
        c.Green %= RuleNumberCount;
        c.Red %= RuleNumberCount;
      }
      engine.SetLane(lane, c.State, c.Green, c.Red);
      cases.push_back(c);
      expected.push_back(c.State);
    }
    for (int generation = 1; generation <= generations; ++generation) {
      engine.Step();
      for (int lane = 0; lane < lanes; ++lane) {
        const auto i = static_cast<std::size_t>(lane);
        expected[i] = plain(cases[i], expected[i]);
        ASSERT_EQ(engine.State(lane), expected[i]) << "lane " << lane << ", green " << cases[i].Green << ", red "
                                                   << cases[i].Red << ", generation " << generation;
      }
    }
  }
  EXPECT_GT(plain.Count8Changes, 100);
}

INSTANTIATE_TEST_SUITE_P(Kernels, Count8Lanes,
                         ::testing::Values(TLaneKernel::Portable, TLaneKernel::Avx2, TLaneKernel::Avx512),
                         [](const auto& anInfo) {
                           return std::string(anInfo.param == TLaneKernel::Portable ? "Portable"
                                              : anInfo.param == TLaneKernel::Avx2   ? "Avx2"
                                                                                    : "Avx512");
                         });

// The first repeat of the plain step, exact and up to the cube's symmetries.
struct TPlainRepeats {
  std::optional<TCycle> Exact;
  std::optional<TCycle> Symmetric;
};

TPlainRepeats PlainRepeats(TPlainStep& aStep, const TCase& aCase, std::uint64_t aLimit) {
  std::unordered_map<TCubeState, std::uint64_t, TCubeStateHash> seen;
  TPlainRepeats found;
  TCubeState x = aCase.State;
  for (std::uint64_t j = 0; j <= aLimit && !found.Exact; ++j, x = aStep(aCase, x)) {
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

TEST(Count8, CycleFindersFollowThePlainStep) {
  std::mt19937 random(808);
  TPlainStep plain;
  constexpr std::uint64_t Limit = 300;
  const int cases = UnderSanitizers ? 2 : 8;
  // The table of seen states, then Brent's algorithm (under the sanitizers only Brent's).
  const std::vector<std::size_t> tableSizes =
      UnderSanitizers ? std::vector<std::size_t>{8} : std::vector<std::size_t>{std::size_t{1} << 16, 8};
  for (const TFlags& flags : AllFlags()) {
    SCOPED_TRACE(::testing::Message() << "red rule " << flags.UseRed << ", 1 for missing " << flags.Use1
                                      << ", count 8 " << flags.UseCount8);
    for (int run = 0; run < cases; ++run) {
      TCase c = RandomCase(random, flags);
      if (run % 2 == 0) {  // a few cells on one face, which run longer
        c.State = {};
        const int face = static_cast<int>(random() % 6);
        for (int i = 0; i < 7; ++i) c.State.SetGreen(face * 16 + static_cast<int>(random() % 16), true);
      }
      SCOPED_TRACE(::testing::Message() << "green " << c.Green << ", red " << c.Red << ", run " << run);
      const TPlainRepeats expected = PlainRepeats(plain, c, Limit);
      const TCubeSetup setup = SetupOf(*CubeOf(c));
      for (const std::size_t tableSize : tableSizes) {
        SCOPED_TRACE(::testing::Message() << "table " << tableSize);
        const auto exact = FindCycle(setup, {Limit, tableSize});
        ASSERT_EQ(exact.has_value(), expected.Exact.has_value());
        if (exact) {
          EXPECT_EQ(exact->Start, expected.Exact->Start);
          EXPECT_EQ(exact->Period, expected.Exact->Period);
        }
        const auto symmetric = FindSymmetricCycle(setup, {Limit, tableSize});
        ASSERT_EQ(symmetric.has_value(), expected.Symmetric.has_value());
        if (symmetric) {
          EXPECT_EQ(symmetric->Start, expected.Symmetric->Start);
          EXPECT_EQ(symmetric->Period, expected.Symmetric->Period);
        }
      }
    }
  }
}

TEST(Count8, LaneCyclesAreThePlainFinders) {
  std::mt19937 random(8080);
  TCubeLife startUp(1);
  startUp.SetPattern(StartPattern);
  const int jobCount = UnderSanitizers ? 30 : 150;
  for (const TFlags& flags : AllFlags()) {
    if (!flags.UseCount8) continue;  // the lane tests run the rest
    SCOPED_TRACE(::testing::Message() << "red rule " << flags.UseRed << ", 1 for missing " << flags.Use1);
    std::vector<TLaneJob> jobs;
    for (int i = 0; i < jobCount; ++i) {
      const TCase c = RandomCase(random, flags);
      jobs.push_back({i % 2 == 0 ? StateOf(startUp) : c.State, c.Green, c.Red});
    }
    TLaneCycleOptions options;
    options.UseRedRule = flags.UseRed;
    options.Use1ForMissing = flags.Use1;
    options.UseCount8 = true;
    options.MaxGenerations = 400;
    options.Threads = 2;
    const auto found = FindCyclesInLanes(jobs, options);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "job " << i << " green " << jobs[i].Green << " red " << jobs[i].Red);
      const TLaneCycle expected = PlainCycle(jobs[i], flags.UseRed, flags.Use1, options.MaxGenerations, true);
      ASSERT_EQ(found[i].Verdict, expected.Verdict);
      EXPECT_EQ(found[i].Start, expected.Start);
      EXPECT_EQ(found[i].Period, expected.Period);
      EXPECT_EQ(found[i].State, expected.State);
    }
  }
}

}  // namespace
}  // namespace tevix::testing
