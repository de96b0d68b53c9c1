// The undo history on its own, with a snapshot that is just a counter.

#include <gtest/gtest.h>

#include <stdexcept>

#include "undo_history.h"

namespace tevix {
namespace {

class UndoHistoryTest : public ::testing::Test {
 protected:
  TWindowSnapshot Take() const {
    TWindowSnapshot snapshot;
    snapshot.Generations = FValue;
    return snapshot;
  }
  void Set(std::uint64_t aValue) {
    FValue = aValue;
    ++FRestores;
  }

  std::uint64_t FValue = 0;
  int FRestores = 0;
  TUndoHistory FHistory{[this] { return Take(); }, [this](const TWindowSnapshot& s) { Set(s.Generations); }};
};

TEST_F(UndoHistoryTest, KeepsTheNewestStepsAndDropsTheOldestFirst) {
  const int steps = TUndoHistory::Depth + 5;
  for (int i = 0; i < steps; ++i) FHistory.Record(QStringLiteral("step"), [this] { ++FValue; });
  EXPECT_EQ(FRestores, 0) << "recording does not put anything back";
  while (FHistory.Stack().canUndo()) FHistory.Undo();
  EXPECT_EQ(FValue, 5u);
  FHistory.Redo();
  EXPECT_EQ(FValue, 6u);
}

TEST_F(UndoHistoryTest, KeepsOnlyChangesAndOneStepForNestedOnes) {
  FHistory.Record(QStringLiteral("nothing"), [] {});
  EXPECT_EQ(FHistory.Stack().count(), 0);
  FHistory.Record(QStringLiteral("outer"), [this] {
    ++FValue;
    FHistory.Record(QStringLiteral("inner"), [this] { ++FValue; });
  });
  EXPECT_EQ(FHistory.Stack().count(), 1);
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
  ASSERT_EQ(FHistory.Stack().count(), 1);
  FHistory.Undo();
  EXPECT_EQ(FValue, 0u);
  FHistory.Record(QStringLiteral("after"), [this] { FValue = 3; });
  EXPECT_EQ(FHistory.Stack().count(), 1) << "recording works again after the throw";
}

}  // namespace
}  // namespace tevix
