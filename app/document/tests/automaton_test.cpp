// The automaton behind one door: the cell tree at size 4, a world of cells at
// every other size, generations in the worker and the results a change
// makes stale; and the model's batches that tell each change once.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <functional>

#include "app/document/cube_automaton.h"
#include "engine/cube/cube_life.h"
#include "app/document/cube_model.h"
#include "engine/cube/cube_state.h"
#include "engine/grid/cube_world.h"
#include "engine/grid/grid_encoding.h"
#include "engine/rules/rule_number.h"

namespace tevix {
namespace {

const TCubeRules Conway{RuleNumberFromBirthSurvival("B3/S23")->Number, RuleNumberFromBirthSurvival("B2/S")->Number,
                        true, true, false};

bool AwaitSignal(QSignalSpy& aSpy) {
  QElapsedTimer clock;
  clock.start();
  while (aSpy.isEmpty() && clock.elapsed() < 5000) aSpy.wait(20);
  return !aSpy.isEmpty();
}

class AutomatonTest : public ::testing::Test {
 protected:
  TCubeLife FTree{2};
  TCubeAutomaton FAutomaton{FTree};
};

TEST_F(AutomatonTest, AtSize4ItIsTheCellTree) {
  FTree.SetPattern("0,2,0;0,2,2;1,0,0");
  EXPECT_TRUE(FAutomaton.IsTree());
  FAutomaton.Flip({5, 3, 3});
  EXPECT_TRUE(FTree.Cell(5, 3, 3)->Alive());
  EXPECT_EQ(FAutomaton.Grid(), GridFromState(StateOf(FTree)));
  TCubeLife twin(2);
  ApplyState(twin, StateOf(FTree));
  const std::uint64_t version = FAutomaton.Version();
  FAutomaton.Process();
  twin.Process();
  EXPECT_EQ(StateOf(FTree), StateOf(twin));
  EXPECT_GT(FAutomaton.Version(), version);
  EXPECT_FALSE(FAutomaton.ComputeNext()) << "the tree steps on the window's thread";
}

TEST_F(AutomatonTest, OtherSizesAreAWorldAndSize4IsTheTreeAgain) {
  FAutomaton.SetRules(Conway);
  const TCubeGrid soup = RandomSoup(16, 7, 0, 0.3);
  FAutomaton.SetGrid(soup);
  EXPECT_FALSE(FAutomaton.IsTree());
  EXPECT_EQ(FAutomaton.Size(), 16);
  TCubeWorld world(16);
  world.SetRules(Conway);
  world.SetGrid(soup);
  for (int i = 0; i < 3; ++i) {
    FAutomaton.Process();
    world.Process();
  }
  EXPECT_EQ(FAutomaton.Grid(), world.Grid());
  FAutomaton.SetGreen({4, 15, 15}, true);
  EXPECT_TRUE(FAutomaton.Green({4, 15, 15}));
  EXPECT_FALSE(FAutomaton.Green({4, 16, 15})) << "outside the cube";

  const TCubeGrid small = RandomSoup(4, 3, 0, 0.5);
  FAutomaton.SetGrid(small);
  EXPECT_TRUE(FAutomaton.IsTree());
  EXPECT_EQ(GridFromState(StateOf(FTree)), small);
}

TEST_F(AutomatonTest, TheWorkerComputesWhatProcessWouldAndAChangeMakesItStale) {
  FAutomaton.SetRules(Conway);
  const TCubeGrid soup = RandomSoup(64, 11, 0, 0.3);
  TCubeWorld world(64);
  world.SetRules(Conway);
  world.SetGrid(soup);
  world.Process();

  FAutomaton.SetGrid(soup);
  QSignalSpy computed(&FAutomaton, &TCubeAutomaton::NextComputed);
  ASSERT_TRUE(FAutomaton.ComputeNext());
  EXPECT_FALSE(FAutomaton.ComputeNext()) << "one at a time";
  ASSERT_TRUE(AwaitSignal(computed));
  EXPECT_TRUE(FAutomaton.NextReady());
  EXPECT_EQ(FAutomaton.Grid(), soup) << "not taken yet";
  ASSERT_TRUE(FAutomaton.TakeNext());
  EXPECT_EQ(FAutomaton.Grid(), world.Grid());
  EXPECT_FALSE(FAutomaton.TakeNext());

  // Changes while it computes: an edit, new rules, another grid.
  TCubeRules rules = Conway;
  const std::function<void()> changes[] = {
      [&] { FAutomaton.Flip({0, 1, 1}); },
      [&] {
        rules.UseRedRule = false;
        FAutomaton.SetRules(rules);
      },
      [&] { FAutomaton.SetGrid(soup); },
  };
  for (const auto& change : changes) {
    computed.clear();
    ASSERT_TRUE(FAutomaton.ComputeNext());
    change();
    EXPECT_FALSE(FAutomaton.TakeNext());
    EXPECT_FALSE(computed.wait(50)) << "a dropped result is not reported";
    // The next generation comes from the changed cells and rules.
    TCubeWorld expected(64);
    expected.SetRules(rules);
    expected.SetGrid(FAutomaton.Grid());
    expected.Process();
    ASSERT_TRUE(FAutomaton.ComputeNext());
    ASSERT_TRUE(AwaitSignal(computed));
    ASSERT_TRUE(FAutomaton.TakeNext());
    EXPECT_EQ(FAutomaton.Grid(), expected.Grid());
  }
  // Process takes a generation the worker computed for the same cells.
  const TCubeGrid now = FAutomaton.Grid();
  ASSERT_TRUE(FAutomaton.ComputeNext());
  FAutomaton.Process();
  EXPECT_FALSE(FAutomaton.NextReady());
  world.SetRules(rules);
  world.SetGrid(now);
  world.Process();
  EXPECT_EQ(FAutomaton.Grid(), world.Grid());
}

TEST_F(AutomatonTest, AFrameOfManyGenerationsIsTheirLastAndAChangeStopsIt) {
  FAutomaton.SetRules(Conway);
  const TCubeGrid soup = RandomSoup(64, 5, 0, 0.3);
  TCubeWorld world(64);
  world.SetRules(Conway);
  world.SetGrid(soup);
  world.Advance(8);

  FAutomaton.SetGrid(soup);
  QSignalSpy computed(&FAutomaton, &TCubeAutomaton::NextComputed);
  ASSERT_TRUE(FAutomaton.ComputeNext(8));
  EXPECT_EQ(FAutomaton.Grid(), soup) << "the cells shown meanwhile are the current ones";
  ASSERT_TRUE(AwaitSignal(computed));
  EXPECT_EQ(FAutomaton.Grid(), soup);
  EXPECT_EQ(FAutomaton.TakeNext(), 8u);
  EXPECT_EQ(FAutomaton.Grid(), world.Grid());

  // A frame too long to wait for: an edit stops it within a generation, and
  // lands on the generation shown.
  const TCubeGrid shown = FAutomaton.Grid();
  QElapsedTimer clock;
  ASSERT_TRUE(FAutomaton.ComputeNext(1'000'000));
  clock.start();
  FAutomaton.Flip({2, 10, 10});
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(FAutomaton.TakeNext(), 0u);
  TCubeGrid edited = shown;
  edited.SetGreen({2, 10, 10}, !shown.Green({2, 10, 10}));
  EXPECT_EQ(FAutomaton.Grid(), edited);

  // One generation asked for on this thread while a frame is under way.
  ASSERT_TRUE(FAutomaton.ComputeNext(3));
  FAutomaton.Process(2);
  world.SetGrid(edited);
  world.Advance(2);
  EXPECT_EQ(FAutomaton.Grid(), world.Grid());
  EXPECT_FALSE(FAutomaton.NextReady());
}

TEST(CubeModelBatch, TellsEachKindOfChangeOnceWithEverythingInPlace) {
  TCubeModel model;
  QSignalSpy size(&model, &TCubeModel::SizeChanged);
  QSignalSpy cube(&model, &TCubeModel::CubeChanged);
  QSignalSpy generations(&model, &TCubeModel::GenerationsChanged);
  std::vector<std::pair<int, std::uint64_t>> seen;
  QObject::connect(&model, &TCubeModel::CubeChanged,
                   [&] { seen.emplace_back(model.Size(), model.Generations()); });
  {
    const TCubeModel::TBatch outer(model);
    {
      const TCubeModel::TBatch inner(model);
      model.SetCells(TCubeGrid(8));
      model.SetGenerations(5);
    }
    EXPECT_TRUE(cube.isEmpty()) << "held until the outer batch ends";
    model.SetCells(TCubeGrid(16));
  }
  EXPECT_EQ(size.count(), 1);
  EXPECT_EQ(size.front().front().toInt(), 16);
  EXPECT_EQ(cube.count(), 1);
  EXPECT_EQ(generations.count(), 1);
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::uint64_t>>{{16, 5}}));
  // A batch that ends at the size it began with tells no change of size.
  {
    const TCubeModel::TBatch batch(model);
    model.SetCells(TCubeGrid(4));
    model.SetCells(TCubeGrid(16));
  }
  EXPECT_EQ(size.count(), 1);
  EXPECT_EQ(cube.count(), 2);
  // Without a batch each change tells at once.
  model.SetCells(TCubeGrid(6));
  EXPECT_EQ(size.count(), 2);
}

}  // namespace
}  // namespace tevix
