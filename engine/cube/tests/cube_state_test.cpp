// The 24-byte state: both layers of every cell, read from and written to a cube.

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "engine/cube/cube_life.h"
#include "engine/cube/cube_state.h"
#include "engine/cube/start_up.h"

namespace tevix::testing {
namespace {

TEST(CubeState, RoundTripsBothLayersOfEveryCell) {
  std::mt19937 random(7);
  for (int run = 0; run < 50; ++run) {
    TCubeLife cube(2);
    for (int f = 0; f < FaceCountOfCube; ++f)
      for (int p = 0; p < PanelsPerFace; ++p)
        for (int c = 0; c < CellsPerPanel; ++c) cube.GetCell(f, p, c)->SetState(static_cast<int>(random() % 4));
    const std::string text = cube.State();
    const TCubeState state = StateOf(cube);

    TCubeLife other(2);
    ApplyState(other, state);
    EXPECT_EQ(other.State(), text);
    EXPECT_EQ(StateOf(other), state);
  }
}

TEST(CubeState, CellIndexFollowsTheAddressOrder) {
  TCubeLife cube(2);
  cube.SetPattern(std::string(StartUpPattern));
  cube.GetCell(5, 3, 3)->SetRed(true);
  cube.GetCell(0, 0, 1)->SetRed(true);
  const TCubeState state = StateOf(cube);
  EXPECT_EQ(state.GreenCount(), 18);
  EXPECT_EQ(state.RedCount(), 2);
  EXPECT_TRUE(state.Green(CellIndex(5, 1, 1)));
  EXPECT_TRUE(state.Red(95));
  EXPECT_TRUE(state.Red(1));
  EXPECT_FALSE(state.Green(95));
  EXPECT_FALSE(state.Empty());
  EXPECT_TRUE(TCubeState{}.Empty());
}

TEST(CubeState, SingleCellStatesHashApart) {
  std::unordered_set<std::size_t> hashes;
  for (int k = 0; k < 96; ++k) {
    TCubeState green;
    green.SetGreen(k, true);
    TCubeState red;
    red.SetRed(k, true);
    hashes.insert(TCubeStateHash{}(green));
    hashes.insert(TCubeStateHash{}(red));
  }
  EXPECT_EQ(hashes.size(), 192U);
}

TEST(CubeState, FromTextOnlyWhenEveryCellIsNamed) {
  TCubeLife cube(2);
  cube.SetPattern(std::string(StartUpPattern));
  cube.GetCell(4, 2, 1)->SetRed(true);
  const std::string text = cube.State();
  ASSERT_TRUE(StateFromText(text));
  EXPECT_EQ(*StateFromText(text), StateOf(cube));
  EXPECT_EQ(StateFromText(" 1 , 0,0,0 ;0,0,0,0;0,0,0,0;0,0,0,0:" + text.substr(32) + ":"), StateFromText("1,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0:" + text.substr(32)));

  const std::string face = "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0";
  const std::string cases[] = {
      "",
      face + ":" + face + ":" + face + ":" + face + ":" + face,                              // five faces
      face + ":" + face + ":" + face + ":" + face + ":" + face + ":" + face + ":" + face,  // seven
      face + ":" + face + ":" + face + ":" + face + ":" + face + ":0,0,0,0;0,0,0,0;0,0,0,0",
      face + ":" + face + ":" + face + ":" + face + ":" + face + ":0,0,0,0;0,0,0,0;0,0,0,0;0,0,0",
      face + ":" + face + ":" + face + ":" + face + ":" + face + ":0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,4",
      face + ":" + face + ":" + face + ":" + face + ":" + face + ":0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,x",
      face + ":" + face + ":" + face + ":" + face + ":" + face + ":0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,-1",
  };
  for (const std::string& bad : cases) EXPECT_FALSE(StateFromText(bad)) << bad;
}

}  // namespace
}  // namespace tevix::testing
