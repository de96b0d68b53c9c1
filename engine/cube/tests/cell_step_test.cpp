// One cell's step under the start-up rules, the corner option, and the
// synchronous step of the whole cube against a model built from the
// neighbour table.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <random>
#include <sstream>

#include "engine/cube/cube_life.h"
#include "engine/testing/neighbour_table.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

// A cube under the start-up rules with the red rule on, and helpers to give
// one cell a chosen number of living neighbours.
class CellStepTest : public ::testing::Test {
 protected:
  CellStepTest() {
    FCube.SetRuleStrGreen(std::string(StartRuleGreen));
    FCube.SetRuleStrRed(std::string(StartRuleRed));
    FCube.SetUseRedRule(true);
  }

  void SetLivingNeighbours(TCubeCell& aCell, int aCount) {
    for (int i = 0; i < aCell.NeighbourCount(); ++i) aCell.Neighbour(i)->SetAlive(i < aCount);
  }

  // The cell's state after its own Process and Proceed, starting from aState.
  int StepCell(TCubeCell& aCell, int aState, bool aUseRed = true) {
    aCell.SetState(aState);
    aCell.Process(aUseRed);
    aCell.Proceed();
    return aCell.State();
  }

  TCubeLife FCube{2};
};

TEST_F(CellStepTest, StartUpRulesForEveryCount) {
  struct TRow {
    int Count;
    bool DeadBecomesAlive;
    bool AliveStaysAlive;
    bool NotRedBecomesRed;
    bool RedStaysRed;
  };
  const TRow rows[] = {
      {0, false, false, false, false}, {1, false, false, false, false}, {2, false, true, true, true},
      {3, true, true, false, false},   {4, false, false, false, true},  {5, false, true, false, true},
      {6, false, false, false, true},  {7, false, false, false, true},  {8, false, true, false, true},
  };
  TCubeCell& cell = *FCube.Cell(0, 0, 3);  // eight neighbours, none of them a corner
  for (const TRow& row : rows) {
    SetLivingNeighbours(cell, row.Count);
    ASSERT_EQ(cell.CountLivingNeighbours(), row.Count);
    // All four start states: the green outcome must not depend on red and
    // the red outcome must not depend on green.
    for (int state = 0; state < 4; ++state) {
      const bool alive = (state & 1) != 0;
      const bool red = (state & 2) != 0;
      const int after = StepCell(cell, state);
      EXPECT_EQ((after & 1) != 0, alive ? row.AliveStaysAlive : row.DeadBecomesAlive)
          << "green, n=" << row.Count << ", state " << state;
      EXPECT_EQ((after & 2) != 0, red ? row.RedStaysRed : row.NotRedBecomesRed)
          << "red, n=" << row.Count << ", state " << state;
    }
  }
}

TEST_F(CellStepTest, NextValueWaitsForProceed) {
  TCubeCell& cell = *FCube.Cell(0, 0, 3);
  SetLivingNeighbours(cell, 3);
  cell.Process(true);
  EXPECT_FALSE(cell.Alive());
  cell.Proceed();
  EXPECT_TRUE(cell.Alive());
}

TEST_F(CellStepTest, RedRuleOffClearsRed) {
  TCubeCell& cell = *FCube.Cell(0, 0, 3);
  SetLivingNeighbours(cell, 4);  // a count at which red stays red
  EXPECT_EQ(StepCell(cell, 2, true), 2);
  EXPECT_EQ(StepCell(cell, 2, false), 0);
  EXPECT_EQ(StepCell(cell, 3, false), 0);  // 4 living neighbours kill a living cell
}

TEST_F(CellStepTest, CornerCountsMissingNeighbourOnlyWithUse1ForMissing) {
  struct TCase {
    bool Use1;
    int LivingNeighbours;
    int StartState;
    int Count;
    int EndState;
  };
  const TCase cases[] = {
      {false, 2, 0, 2, 2},  // stays dead; 2 switches red on
      {true, 2, 0, 3, 1},   // the missing neighbour makes 3: a birth
      {false, 7, 3, 7, 2},  // 7 kills green, keeps red
      {true, 7, 3, 8, 3},   // a count of 8 has no rule entry: both layers stay
      {true, 7, 0, 8, 0},
  };
  TCubeCell& corner = *FCube.Cell(0, 0, 0);
  ASSERT_EQ(corner.NeighbourCount(), 7);
  for (const TCase& c : cases) {
    FCube.SetUse1ForMissing(c.Use1);
    SetLivingNeighbours(corner, c.LivingNeighbours);
    EXPECT_EQ(corner.CountLivingNeighbours(), c.Count) << "use1 " << c.Use1 << ", n " << c.LivingNeighbours;
    EXPECT_EQ(StepCell(corner, c.StartState), c.EndState) << "use1 " << c.Use1 << ", n " << c.LivingNeighbours;
  }
  // The option never touches a cell with eight neighbours.
  TCubeCell& edge = *FCube.Cell(0, 0, 1);
  SetLivingNeighbours(edge, 2);
  EXPECT_EQ(edge.CountLivingNeighbours(), 2);
}

// With "count 8" on, the start-up green rule's "1,8,0" kills a living cell
// with 8 living neighbours, a corner with 7 and "1 for missing" included; the
// start-up red rule has no count-8 entry, so red keeps its value.
TEST_F(CellStepTest, Count8EntriesTakeEffectOnlyWithCount8On) {
  struct TCase {
    const char* Cell;
    bool UseCount8;
    bool Use1;
    int LivingNeighbours;
    int StartState;
    int EndState;
  };
  const TCase cases[] = {
      {"0,0,3", false, false, 8, 3, 3}, {"0,0,3", true, false, 8, 3, 2}, {"0,0,3", true, false, 8, 0, 0},
      {"0,0,3", true, false, 8, 2, 2},  {"0,0,3", true, false, 7, 1, 0}, {"0,0,0", false, true, 7, 1, 1},
      {"0,0,0", true, true, 7, 1, 0},   {"0,0,0", true, true, 7, 3, 2},  {"0,0,0", true, false, 7, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Cell << ", count 8 " << c.UseCount8 << ", 1 for missing " << c.Use1
                                      << ", " << c.LivingNeighbours << " living");
    FCube.SetUseCount8(c.UseCount8);
    FCube.SetUse1ForMissing(c.Use1);
    TCubeCell& cell = *CellAt(FCube, c.Cell);
    SetLivingNeighbours(cell, c.LivingNeighbours);
    EXPECT_EQ(StepCell(cell, c.StartState), c.EndState) << "the cell's own step";
    // The cube's step, on the same cells.
    cell.SetState(c.StartState);
    FCube.Process();
    EXPECT_EQ(cell.State(), c.EndState) << "the cube's step";
  }
  // A birth at 8 where the rule string has one.
  FCube.SetRuleStrGreen("0,8,1");
  FCube.SetUseCount8(true);
  FCube.SetUse1ForMissing(false);
  TCubeCell& cell = *FCube.Cell(0, 0, 3);
  SetLivingNeighbours(cell, 8);
  EXPECT_EQ(StepCell(cell, 0), 1);
}

TEST(CellConnect, IsOneWayAndNullSafe) {
  TCubeCell a(0, 0, 0);
  TCubeCell b(0, 0, 1);
  Connect(&a, nullptr);
  Connect(nullptr, &a);
  EXPECT_EQ(a.NeighbourCount(), 0);
  Connect(&a, &b);
  EXPECT_EQ(a.NeighbourCount(), 1);
  EXPECT_EQ(a.Neighbour(0), &b);
  EXPECT_EQ(b.NeighbourCount(), 0);
  EXPECT_EQ(a.Neighbour(-1), nullptr);
  EXPECT_EQ(a.Neighbour(1), nullptr);
}

TEST(CellState, UsesBitZeroForGreenAndBitOneForRed) {
  struct TCase {
    int Written;
    bool Alive;
    bool Red;
  };
  const TCase cases[] = {{0, false, false}, {1, true, false}, {2, false, true},
                         {3, true, true},   {6, false, true},  {-1, true, true}};
  TCubeCell cell(0, 0, 0);
  for (const TCase& c : cases) {
    cell.SetState(c.Written);
    EXPECT_EQ(cell.Alive(), c.Alive) << c.Written;
    EXPECT_EQ(cell.Red(), c.Red) << c.Written;
    EXPECT_EQ(cell.State(), (c.Alive ? 1 : 0) + (c.Red ? 2 : 0)) << c.Written;
  }
}

// The whole cube's step must equal a step worked out from a snapshot of the
// current values, with the neighbours taken from the table: any cell that
// saw a neighbour's new value would break this.
class CubeStepModel {
 public:
  explicit CubeStepModel(bool aUse1) : FUse1(aUse1) {
    for (std::size_t i = 0; i < NeighbourTable.size(); ++i) {
      std::istringstream items{std::string(NeighbourTable[i].Neighbours)};
      std::string item;
      while (items >> item) FLinks[i].push_back(Index(item));
    }
  }

  [[nodiscard]] std::array<int, CellCountOfCube> Step(const std::array<int, CellCountOfCube>& aStates,
                                                      const TRule& aGreen, const TRule& aRed) const {
    std::array<int, CellCountOfCube> next{};
    for (std::size_t i = 0; i < next.size(); ++i) {
      int count = 0;
      for (const std::size_t j : FLinks[i]) count += aStates[j] & 1;
      if (FUse1 && FLinks[i].size() == 7) ++count;
      const bool alive = (aStates[i] & 1) != 0;
      const bool red = (aStates[i] & 2) != 0;
      next[i] = (Next(aGreen, alive, count) ? 1 : 0) + (Next(aRed, red, count) ? 2 : 0);
    }
    return next;
  }

 private:
  static std::size_t Index(std::string_view anAddress) {
    return static_cast<std::size_t>((anAddress[0] - '0') * 16 + (anAddress[2] - '0') * 4 + (anAddress[4] - '0'));
  }
  static bool Next(const TRule& aRule, bool aValue, int aCount) {
    if (aCount > 7) return aValue;
    const TAction action = aRule[static_cast<std::size_t>((aValue ? 8 : 0) + aCount)];
    return action == TAction::acNothing ? aValue : action == TAction::acLive;
  }

  bool FUse1;
  std::array<std::vector<std::size_t>, CellCountOfCube> FLinks;
};

std::array<int, CellCountOfCube> StatesOf(const TCubeLife& aCube) {
  std::array<int, CellCountOfCube> states{};
  std::size_t i = 0;
  ForEachCell(aCube, [&](const TCubeCell& aCell) { states[i++] = aCell.State(); });
  return states;
}

TEST_F(CellStepTest, CubeStepIsSynchronous) {
  for (const bool use1 : {false, true}) {
    FCube.SetUse1ForMissing(use1);
    FCube.SetPattern(StartPattern);
    const CubeStepModel model(use1);
    auto expected = StatesOf(FCube);
    for (int generation = 1; generation <= 12; ++generation) {
      expected = model.Step(expected, FCube.RuleGreen(), FCube.RuleRed());
      FCube.Process();
      ASSERT_EQ(StatesOf(FCube), expected) << "use1 " << use1 << ", generation " << generation;
    }
  }
}

// The cube's step works on its own tables; it must agree with every cell
// stepping through its own rules, also when the rules, the red rule and the
// corner option differ from panel to panel and rules hold any action.
TEST(CubeStep, AgreesWithTheCellsOwnStepForMixedRules) {
  std::mt19937 random(20261215);
  const auto randomRule = [&random] {
    TRule rule{};
    for (TAction& action : rule) action = static_cast<TAction>(random() % 3);
    return rule;
  };
  for (int trial = 0; trial < 200; ++trial) {
    TCubeLife fast(2);
    TCubeLife slow(2);
    const bool useRed = trial % 2 == 0;
    fast.SetUseRedRule(useRed);
    for (int f = 0; f < 6; ++f)
      for (int p = 0; p < 4; ++p) {
        const TRule green = randomRule();
        const TRule red = randomRule();
        const bool use1 = random() % 2 == 0;
        for (TCubeLife* cube : {&fast, &slow}) {
          cube->Panel(f, p)->SetRuleGreen(green);
          cube->Panel(f, p)->SetRuleRed(red);
          cube->Panel(f, p)->SetUse1ForMissing(use1);
        }
        for (int c = 0; c < 4; ++c) {
          const int state = static_cast<int>(random() % 4);
          fast.Cell(f, p, c)->SetState(state);
          slow.Cell(f, p, c)->SetState(state);
        }
      }
    for (int generation = 0; generation < 3; ++generation) {
      const std::string before = slow.Pattern();
      fast.Process();
      for (int f = 0; f < 6; ++f) slow.Face(f)->Process(useRed);
      for (int f = 0; f < 6; ++f) slow.Face(f)->Proceed();
      ASSERT_EQ(fast.State(), slow.State()) << "trial " << trial << ", generation " << generation;
      fast.Unprocess();
      ASSERT_EQ(fast.Pattern(), before) << "the history holds the pattern from before the step";
      fast.SetState(slow.State());
    }
  }
}

// After the cube's step every cell's next values equal its current ones, so a
// Proceed at any level, right after the step, changes nothing.
TEST_F(CellStepTest, ProceedAfterTheCubeStepChangesNothing) {
  using TProceed = std::function<void(TCubeLife&, int, int, int)>;
  const std::array<std::pair<const char*, TProceed>, 3> levels{{
      {"cell", [](TCubeLife& aCube, int f, int p, int c) { aCube.Cell(f, p, c)->Proceed(); }},
      {"panel", [](TCubeLife& aCube, int f, int p, int) { aCube.Panel(f, p)->Proceed(); }},
      {"face", [](TCubeLife& aCube, int f, int, int) { aCube.Face(f)->Proceed(); }},
  }};
  for (const auto& [level, proceed] : levels) {
    FCube.SetPattern(StartPattern);
    for (int generation = 1; generation <= 6; ++generation) {
      FCube.Process();
      const std::string after = FCube.State();
      for (int f = 0; f < 6; ++f)
        for (int p = 0; p < 4; ++p)
          for (int c = 0; c < 4; ++c) proceed(FCube, f, p, c);
      ASSERT_EQ(FCube.State(), after) << level << ", generation " << generation;
    }
  }
}

TEST_F(CellStepTest, EmptyCubeStaysEmpty) {
  FCube.Process();
  EXPECT_EQ(FCube.State(), TCubeLife(1).State());
}

}  // namespace
}  // namespace tevix::testing
