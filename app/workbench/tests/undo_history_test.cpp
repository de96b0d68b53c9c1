// The undo history on its own, with snapshots that differ only in their
// counter.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

#include "app/workbench/undo_history.h"

namespace tevix {
namespace {

class UndoHistoryTest : public ::testing::Test {
 protected:
  TCubeSnapshot Take() const {
    TCubeSnapshot snapshot;
    snapshot.Generations = FValue;
    return snapshot;
  }
  void Set(std::uint64_t aValue) {
    FValue = aValue;
    ++FRestores;
  }

  std::uint64_t FValue = 0;
  int FRestores = 0;
  TUndoHistory FHistory{[this] { return Take(); }, [this](const TCubeSnapshot& s) { Set(s.Generations); }};
};

TEST(UndoDepth, FollowsTheByteBudget) {
  struct TCase {
    const char* Name;
    std::size_t SnapshotBytes;
    std::size_t Budget;
    int Depth;
  };
  const TCase cases[] = {
      {"small snapshots keep the full depth", 500, TUndoHistory::DefaultByteBudget, TUndoHistory::Depth},
      {"two snapshots a step", 1000, 20000, 10},
      {"a budget below one step still keeps one", 1000, 10, 1},
      {"snapshots of nothing count a byte a step", 0, 100, 100},
  };
  for (const TCase& c : cases) EXPECT_EQ(TUndoHistory::DepthFor(c.SnapshotBytes, c.Budget), c.Depth) << c.Name;

  // A cube of size 4 keeps the full depth under the default budget.
  EXPECT_EQ(TUndoHistory::DepthFor(TCubeSnapshot().Bytes(), TUndoHistory::DefaultByteBudget), TUndoHistory::Depth);
}

TEST(UndoDepth, ABudgetForThreeStepsKeepsTheNewestThreeAndCountsTheirBytes) {
  std::uint64_t value = 0;
  const auto take = [&value] {
    TCubeSnapshot snapshot;
    snapshot.Grid = TCubeGrid(64);  // a larger cube: 6 KiB of cells
    snapshot.Generations = value;
    return snapshot;
  };
  const std::size_t bytes = take().Bytes();
  TUndoHistory history(take, [&value](const TCubeSnapshot& s) { value = s.Generations; }, 6 * bytes + 1);
  for (int i = 0; i < 5; ++i) history.Record(QStringLiteral("step"), [&value] { ++value; });
  EXPECT_EQ(history.Count(), 3);
  EXPECT_EQ(history.Bytes(), 6 * bytes);
  while (history.CanUndo()) history.Undo();
  EXPECT_EQ(value, 2U);
  history.Clear();
  EXPECT_EQ(history.Bytes(), 0U);
}

TEST_F(UndoHistoryTest, KeepsTheNewestStepsAndDropsTheOldestFirst) {
  const int steps = TUndoHistory::Depth + 5;
  for (int i = 0; i < steps; ++i) FHistory.Record(QStringLiteral("step"), [this] { ++FValue; });
  EXPECT_EQ(FRestores, 0) << "recording does not put anything back";
  while (FHistory.CanUndo()) FHistory.Undo();
  EXPECT_EQ(FValue, 5u);
  FHistory.Redo();
  EXPECT_EQ(FValue, 6u);
}

TEST_F(UndoHistoryTest, KeepsOnlyChangesAndOneStepForNestedOnes) {
  FHistory.Record(QStringLiteral("nothing"), [] {});
  EXPECT_EQ(FHistory.Count(), 0);
  FHistory.Record(QStringLiteral("outer"), [this] {
    ++FValue;
    FHistory.Record(QStringLiteral("inner"), [this] { ++FValue; });
  });
  EXPECT_EQ(FHistory.Count(), 1);
  FHistory.Undo();
  EXPECT_EQ(FValue, 0u);
}

TEST_F(UndoHistoryTest, AChangeThatThrowsKeepsWhatItDid) {
  EXPECT_THROW(FHistory.Record(QStringLiteral("half"),
                               [this] {
                                 FValue = 7;
                                 throw std::runtime_error("disk full");
                               }),
               std::runtime_error);
  ASSERT_EQ(FHistory.Count(), 1);
  FHistory.Undo();
  EXPECT_EQ(FValue, 0u);
  FHistory.Record(QStringLiteral("after"), [this] { FValue = 3; });
  EXPECT_EQ(FHistory.Count(), 1) << "recording works again after the throw";
}

// Steps of cubes of several sizes share one budget in bytes; the oldest go
// first, and a step that changes the size is one like any other.
TEST(UndoBytes, StepsOfEverySizeShareOneBudgetAndTheOldestGoFirst) {
  int size = 4;
  std::uint64_t value = 0;
  const auto take = [&] {
    TCubeSnapshot snapshot;
    snapshot.Grid = TCubeGrid(size);
    snapshot.Generations = value;
    return snapshot;
  };
  const auto bytes = [&](int aSize) {
    TCubeSnapshot snapshot;
    snapshot.Grid = TCubeGrid(aSize);
    return snapshot.Bytes();
  };
  const std::size_t small = bytes(4);
  const std::size_t large = bytes(64);
  TUndoHistory history(take, [&](const TCubeSnapshot& s) { size = s.Grid.Size(); value = s.Generations; },
                       3 * large + 3 * small);
  QSignalSpy canUndo(&history, &TUndoHistory::CanUndoChanged);
  history.Record(QStringLiteral("a"), [&] { ++value; });
  history.Record(QStringLiteral("b"), [&] { ++value; });
  history.Record(QStringLiteral("size"), [&] { size = 64; });
  history.Record(QStringLiteral("c"), [&] { ++value; });
  EXPECT_EQ(history.Count(), 3) << "the first step went";
  EXPECT_EQ(history.Bytes(), 3 * large + 3 * small);
  EXPECT_EQ(history.UndoText(), QStringLiteral("c"));
  while (history.CanUndo()) history.Undo();
  EXPECT_EQ(size, 4);
  EXPECT_EQ(value, 1U);
  while (history.CanRedo()) history.Redo();
  EXPECT_EQ(size, 64);
  EXPECT_EQ(value, 3U);
  EXPECT_EQ(canUndo.count(), 3) << "on, off when all was undone, on again";

  history.SetByteBudget(2 * large);
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(history.Bytes(), 2 * large);
  history.Undo();
  EXPECT_EQ(value, 2U);
  // With every step undone the step to redo stays, and a budget below one
  // step keeps that one.
  history.SetByteBudget(1);
  EXPECT_EQ(history.Count(), 1);
  history.Redo();
  EXPECT_EQ(value, 3U);
}

TEST_F(UndoHistoryTest, AStepMadeOverSeveralEventsIsOneStep) {
  FHistory.Begin(QStringLiteral("stroke"));
  EXPECT_TRUE(FHistory.Recording());
  FValue = 1;
  FHistory.Record(QStringLiteral("inner"), [this] { FValue = 2; });
  FHistory.Undo();
  EXPECT_EQ(FValue, 2U) << "nothing is undone in the middle of a step";
  FHistory.End();
  FHistory.End();  // one End too many changes nothing
  EXPECT_FALSE(FHistory.Recording());
  EXPECT_EQ(FHistory.Count(), 1);
  EXPECT_EQ(FHistory.UndoText(), QStringLiteral("stroke"));
  FHistory.Undo();
  EXPECT_EQ(FValue, 0U);
  FHistory.Begin(QStringLiteral("nothing"));
  FHistory.End();
  EXPECT_EQ(FHistory.Count(), 1) << "a step that changed nothing is not kept";
  EXPECT_TRUE(FHistory.CanRedo());
}

}  // namespace
}  // namespace tevix
