// The undo history on its own, with snapshots that differ only in their
// counter.

#include <gtest/gtest.h>

#include <stdexcept>

#include "undo_history.h"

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

}  // namespace
}  // namespace tevix
