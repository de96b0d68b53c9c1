// The history ring on its own, and the cube's use of it for undo.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cube/cube_history.h"
#include "engine/cube/cube_life.h"
#include "engine/testing/test_support.h"

namespace tevix::testing {
namespace {

TEST(CubeHistory, RingKeepsTheNewestEntries) {
  // Script steps: "+X" pushes X ("+" the empty text), "-X" pops and expects
  // X ("-" the empty text), "#n" expects FillCount n, "c" clears.
  struct TCase {
    std::string_view Name;
    int Capacity;
    std::vector<std::string_view> Script;
  };
  const TCase cases[] = {
      {"overflow drops the oldest", 2, {"+A", "+B", "+C", "#2", "-C", "-B", "-", "#0"}},
      {"push after pop", 2, {"+A", "-A", "+B", "+C", "-C", "#1"}},
      {"capacity one", 1, {"+A", "+B", "#1", "-B", "-"}},
      {"capacity three", 3, {"+A", "+B", "+C", "+D", "+E", "-E", "-D", "-C", "-", "#0"}},
      {"empty text is an entry", 2, {"+A", "+", "#2", "-", "#1", "-A"}},
      {"clear forgets all", 3, {"+A", "+B", "c", "#0", "-", "+C", "-C", "-"}},
      {"wraps many times", 2, {"+A", "+B", "+C", "+D", "+E", "-E", "+F", "+G", "-G", "-F", "-"}},
  };
  for (const TCase& c : cases) {
    TCubeHistory history(c.Capacity);
    EXPECT_EQ(history.FillCount(), 0) << c.Name;
    for (std::size_t i = 0; i < c.Script.size(); ++i) {
      const std::string_view step = c.Script[i];
      const std::string arg(step.substr(1));
      switch (step[0]) {
        case '+':
          history.Push(arg);
          break;
        case '-':
          EXPECT_EQ(history.Pop(), arg) << c.Name << ", step " << i;
          break;
        case '#':
          EXPECT_EQ(history.FillCount(), std::stoi(arg)) << c.Name << ", step " << i;
          break;
        case 'c':
          history.Clear();
          break;
        default:
          FAIL() << "bad script step " << step;
      }
    }
  }
}

class CubeUndoTest : public ::testing::Test {
 protected:
  CubeUndoTest() {
    FCube.SetRuleStrGreen(std::string(StartRuleGreen));
    FCube.SetRuleStrRed(std::string(StartRuleRed));
    FCube.SetUseRedRule(true);
  }
  TCubeLife FCube{2};
};

TEST_F(CubeUndoTest, FreshCubeHasNothingToUndo) {
  EXPECT_EQ(FCube.HistoryCount(), 0);
  FCube.SetState(FCube.State().replace(0, 1, "3"));  // cell 0,0,0 alive and red
  const std::string before = FCube.State();
  FCube.Unprocess();
  EXPECT_EQ(FCube.State(), before);
}

TEST_F(CubeUndoTest, StepOnEmptyCubeRecordsTheEmptyText) {
  FCube.Process();
  EXPECT_EQ(FCube.HistoryCount(), 1);
  FCube.SetPattern("1,1,1");
  FCube.Unprocess();
  EXPECT_EQ(FCube.Pattern(), "");
  EXPECT_EQ(FCube.HistoryCount(), 0);
}

TEST_F(CubeUndoTest, UndoRestoresGreenAndClearsRed) {
  FCube.SetPattern(StartPattern);
  FCube.Cell(0, 2, 0)->SetRed(true);
  FCube.Cell(4, 0, 0)->SetRed(true);
  const std::string before = FCube.Pattern();
  FCube.Process();
  ASSERT_NE(FCube.Pattern(), before);
  FCube.Unprocess();
  EXPECT_EQ(FCube.Pattern(), before);
  ForEachCell(FCube, [](const TCubeCell& aCell) { EXPECT_FALSE(aCell.Red()) << AddressOf(aCell); });
}

TEST_F(CubeUndoTest, UndoGoesBackAsFarAsTheCapacity) {
  FCube.SetPattern(StartPattern);
  std::vector<std::string> patterns{FCube.Pattern()};
  for (int i = 0; i < 3; ++i) {
    FCube.Process();
    patterns.push_back(FCube.Pattern());
  }
  EXPECT_EQ(FCube.HistoryCount(), 2);
  FCube.Unprocess();
  EXPECT_EQ(FCube.Pattern(), patterns[2]);
  FCube.Unprocess();
  EXPECT_EQ(FCube.Pattern(), patterns[1]);
  EXPECT_EQ(FCube.HistoryCount(), 0);
  FCube.Unprocess();
  EXPECT_EQ(FCube.Pattern(), patterns[1]);
}

TEST_F(CubeUndoTest, ResetHistoryForgetsStepsAndKeepsCells) {
  FCube.SetPattern(StartPattern);
  FCube.Process();
  FCube.Process();
  const std::string state = FCube.State();
  FCube.ResetHistory();
  EXPECT_EQ(FCube.HistoryCount(), 0);
  EXPECT_EQ(FCube.State(), state);
  FCube.Unprocess();
  EXPECT_EQ(FCube.State(), state);
}

TEST(CubeHistorySize, FollowsTheConstructorArgument) {
  TCubeLife cube(3);
  for (int i = 0; i < 5; ++i) cube.Process();
  EXPECT_EQ(cube.HistoryCount(), 3);
}

}  // namespace
}  // namespace tevix::testing
