// Cycles of cubes of any size: at size 4 the size-4 finders' answers, at
// size 6 those of plain stepping that keeps every state it has seen, with
// the table, with Brent's algorithm alone and at the edge of the limit; at
// sizes of several words a row, Life patterns that settle across edges.

#include "engine/cycles/grid_cycles.h"

#include <gtest/gtest.h>

#include <vector>

#include <map>
#include <random>
#include <unordered_map>

#include "engine/testing/grid_support.h"
#include "engine/cycles/grid_symmetry.h"
#include "engine/grid/plain_grid_step.h"
#include "engine/testing/random_setup.h"
#include "engine/rules/rule_number.h"

namespace tevix::testing {
namespace {

TCycleLimits Limits(std::uint64_t aGenerations, std::size_t aTableSize) {
  TCycleLimits limits;
  limits.MaxGenerations = aGenerations;
  limits.TableSize = aTableSize;
  return limits;
}

TEST(GridCyclesTest, AtSizeFourTheyAreTheCubesOwn) {
  std::mt19937 random(61);
  for (int run = 0; run < Cases(50); ++run) {
    const TCubeSetup setup = MixedSetup(random, run);
    const TGridSetup grid{{RuleNumberOf(setup.Green), RuleNumberOf(setup.Red), setup.UseRedRule, setup.Use1ForMissing},
                          GridFromState(setup.State)};
    for (const std::size_t table : {std::size_t{1} << 22, std::size_t{0}}) {
      const TCycleLimits limits = Limits(1000, table);
      const auto expected = FindCycle(setup, limits);
      const auto found = FindCycle(grid, limits);
      ASSERT_EQ(found.has_value(), expected.has_value()) << "run " << run;
      const auto expectedTurned = FindSymmetricCycle(setup, limits);
      const auto foundTurned = FindSymmetricCycle(grid, limits);
      ASSERT_EQ(foundTurned.has_value(), expectedTurned.has_value()) << "run " << run;
      for (const auto& [got, want] : {std::pair(found, expected), std::pair(foundTurned, expectedTurned)}) {
        if (!want) continue;
        EXPECT_EQ(got->Start, want->Start) << "run " << run;
        EXPECT_EQ(got->Period, want->Period) << "run " << run;
        EXPECT_EQ(got->Empty, want->Empty) << "run " << run;
        EXPECT_EQ(got->Symmetry, want->Symmetry) << "run " << run;
      }
    }
  }
}

// Plain stepping that keeps every state (or its canonical image) with the
// generation it first came at.
std::optional<TCycle> PlainCycle(const TGridSetup& aSetup, std::uint64_t aLimit, bool aTurned) {
  const TPlainGridStep plain(aSetup.Grid.Size());
  std::unordered_map<TCubeGrid, std::uint64_t, TCubeGridHash> seen;
  std::vector<TCubeGrid> states;
  TCubeGrid state = aSetup.Grid;
  for (std::uint64_t g = 0; g <= aLimit; ++g) {
    const auto [at, added] = seen.emplace(aTurned ? CanonicalGrid(state) : state, g);
    if (!added) {
      const TCubeGrid& from = states[at->second];
      return TCycle{at->second, g - at->second, from.Empty(), aTurned ? SymmetryBetween(from, state) : 0};
    }
    states.push_back(state);
    state = plain(state, aSetup.Rules);
  }
  return std::nullopt;
}

TEST(GridCyclesTest, AtSizeSixTheyArePlainSteppingsFirstRepeat) {
  std::mt19937_64 random(62);
  constexpr std::uint64_t Limit = 400;
  int cycles = 0;
  for (int run = 0; run < Cases(60); ++run) {
    TGridSetup setup{RandomRules(random), RandomGrid(6, random, 0.3, 0.2)};
    if (run % 3 == 0) {
      // Conway's rule from a few cells: gliders, blinkers and what comes back turned.
      setup.Rules = {RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false, run % 2 == 0, false};
      setup.Grid = RandomGrid(6, random, 0.08, 0.0);
    }
    for (const bool turned : {false, true}) {
      const auto expected = PlainCycle(setup, Limit, turned);
      cycles += expected ? 1 : 0;
      // With the table, with Brent's algorithm alone, and with the limit at
      // the repeat's generation and just before it.
      std::vector<std::pair<TCycleLimits, bool>> cases{{Limits(Limit, 1 << 20), true}, {Limits(Limit, 0), true}};
      if (expected) {
        const std::uint64_t repeat = expected->Start + expected->Period;
        cases.emplace_back(Limits(repeat, 0), true);
        if (repeat > 1) cases.emplace_back(Limits(repeat - 1, 1 << 20), false);
      }
      for (const auto& [limits, shows] : cases) {
        const auto found = turned ? FindSymmetricCycle(setup, limits) : FindCycle(setup, limits);
        SCOPED_TRACE(::testing::Message() << "run " << run << (turned ? " turned" : "") << " limit "
                                          << limits.MaxGenerations << " table " << limits.TableSize);
        ASSERT_EQ(found.has_value(), expected.has_value() && shows);
        if (!found) continue;
        EXPECT_EQ(found->Start, expected->Start);
        EXPECT_EQ(found->Period, expected->Period);
        EXPECT_EQ(found->Empty, expected->Empty);
        EXPECT_EQ(found->Symmetry, expected->Symmetry);
      }
    }
  }
  EXPECT_GT(cycles, Cases(60) / 2);
}

// Rows of more than one word (and of a whole number of words at 64, where
// the padding takes a word of its own), stepped where they lie by Brent's
// walk: the exact and the turned answer agree with plain stepping.
TEST(GridCyclesTest, LifePatternsSettleAsPlainSteppingSaysAtSizesOfSeveralWords) {
  struct TCase {
    const char* Name;
    int Size;
    std::vector<const char*> Rows;  // "o" living, from the top-left cell At
    TCellAddress At;
  };
  const TCase cases[] = {
      {"a T that becomes traffic lights, at size 64", 64, {"ooo", ".o."}, {0, 30, 30}},
      {"a T across a corner, at size 130", 130, {"ooo", ".o."}, {0, 0, 0}},
      {"a pi-heptomino across an edge, at size 130", 130, {"ooo", "o.o", "o.o"}, {2, 60, 126}},
  };
  const TCubeRules life{RuleNumberFromBirthSurvival("B3/S23")->Number, 0, false, false, true};
  for (const TCase& row : cases) {
    if (UnderSanitizers && row.Size > 64) continue;
    SCOPED_TRACE(row.Name);
    TGridSetup setup{life, TCubeGrid(row.Size)};
    for (std::size_t r = 0; r < row.Rows.size(); ++r)
      for (std::size_t c = 0; row.Rows[r][c] != '\0'; ++c)
        if (row.Rows[r][c] == 'o')
          setup.Grid.SetGreen({row.At.Face, row.At.Row + static_cast<int>(r), row.At.Column + static_cast<int>(c)}, true);
    const auto exact = PlainCycle(setup, 400, false);
    const auto turned = PlainCycle(setup, 400, true);
    ASSERT_TRUE(exact && turned);
    for (const std::size_t table : {std::size_t{1} << 20, std::size_t{0}}) {
      const TGridCycles found = FindCycles(setup, Limits(400, table));
      ASSERT_TRUE(found.Exact && found.Symmetric);
      for (const auto& [got, want] : {std::pair(*found.Exact, *exact), std::pair(*found.Symmetric, *turned)}) {
        EXPECT_EQ(got.Start, want.Start);
        EXPECT_EQ(got.Period, want.Period);
        EXPECT_EQ(got.Empty, want.Empty);
        EXPECT_EQ(got.Symmetry, want.Symmetry);
      }
    }
  }
}

// What a caller that stops a search keeps: each state reported is that of
// its generation, and the generations reported never go back.
TEST(GridCyclesTest, TheFurthestStateReachedIsThatOfItsGeneration) {
  std::mt19937_64 random(63);
  for (int run = 0; run < Cases(20); ++run) {
    const TGridSetup setup{RandomRules(random), RandomGrid(6, random, 0.3, 0.2)};
    const TPlainGridStep plain(setup.Grid.Size());
    for (const std::size_t table : {std::size_t{1} << 20, std::size_t{0}}) {
      SCOPED_TRACE(::testing::Message() << "run " << run << " table " << table);
      std::vector<TCubeGrid> states{setup.Grid};
      std::uint64_t furthest = 0;
      int reports = 0;
      const auto reached = [&](const TCubeGrid& aGrid, std::uint64_t aGeneration) {
        while (states.size() <= aGeneration) states.push_back(plain(states.back(), setup.Rules));
        ASSERT_EQ(aGrid, states[aGeneration]) << "generation " << aGeneration;
        ASSERT_GE(aGeneration, furthest);
        furthest = aGeneration;
        ++reports;
      };
      const auto found = FindCycle(setup, Limits(300, table), {}, {}, reached);
      if (found) {
        EXPECT_GE(furthest + 1, found->Start + found->Period);
      }
      EXPECT_GT(reports, 0);
    }
  }
}

}  // namespace
}  // namespace tevix::testing
