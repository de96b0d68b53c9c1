// The watch fed one generation at a time, as the window feeds it, against
// the finders that step ahead on their own; and the texts it gives.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cycle_finder.h"
#include "cycle_watch.h"
#include "random_setup.h"
#include "symmetry.h"
#include "text_utils.h"

namespace tevix::testing {
namespace {

TEST(CycleWatch, KnowsTheVerdictAtTheGenerationTheFinderNames) {
  std::mt19937 random(21);
  int turned = 0;
  for (int run = 0; run < 100; ++run) {
    const TCubeSetup setup = MixedSetup(random, run);
    const auto expected = FindSymmetricCycle(setup, {300});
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
  EXPECT_EQ(FWatch.Text(), "period 1, a reflection, since generation 10");
  FWatch.Reset();
  EXPECT_EQ(FWatch.Text(), "");
  EXPECT_FALSE(FWatch.Verdict());

  // An undo takes the counter back: a new watch starts there.
  Run(20, 1);
  Run(19, 1);
  EXPECT_EQ(FWatch.Text(), "");
  Run(20, 1);
  EXPECT_EQ(FWatch.Text(), "period 1, a reflection, since generation 19");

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

  const auto quarter = [] {
    for (std::size_t i = 0; i < CubeSymmetries().size(); ++i)
      if (CubeSymmetries()[i].Kind == "a quarter turn") return static_cast<int>(i);
    return -1;
  }();
  struct TVerdictCase {
    TCycleVerdict Verdict;
    std::string_view Text;
  };
  const TVerdictCase verdicts[] = {
      {{42321, 1, 0, false}, "still life since generation 42,321"},
      {{12, 1, 0, true}, "empty since generation 12"},
      {{118, 2, 0, false}, "period 2 since generation 118"},
      {{7, 4, quarter, false}, "period 4, a quarter turn, since generation 7"},
      {{1000, 1, quarter, false}, "period 1, a quarter turn, since generation 1,000"},
  };
  for (const TVerdictCase& c : verdicts) EXPECT_EQ(VerdictText(c.Verdict), c.Text);
}

}  // namespace
}  // namespace tevix::testing
